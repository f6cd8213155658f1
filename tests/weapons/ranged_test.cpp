// Ranged and melee weapons on their own, and the weapon save record.

#include <gtest/gtest.h>

#include <cmath>

#include "WeaponTestSupport.h"
#include "damage/Bullet.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/core/Template.h"
#include "weapons/MeleeWeapon.h"
#include "weapons/RangedWeaponKinds.h"

namespace game::weapon_test {
namespace {

using RangedTest = WeaponWorld;

// Halves go to the even neighbour: 5 x 1.3 = 6.5 becomes 6, while 5 x 1.5 = 7.5 becomes 8. Plain
// rounding up would give 7 for the first.
TEST_F(RangedTest, CapacityRoundsHalvesToEvenAndALowerMultiplierCutsTheRoundsLeft) {
    auto* g = Make<NormalRangedWeapon>([](NormalRangedWeapon& g) { g.magazineCapacity = 5; });
    // The last multiplier is 1, so the capacity is back at 5 before the cut below is measured.
    for (auto [mul, cap] : {std::pair{1.3f, 6.f}, std::pair{1.5f, 8.f}, std::pair{1.f, 5.f}}) {
        g->SetMagazineCapacityMultiply(mul);
        EXPECT_EQ(g->MagazineCapacity(), cap) << mul;
    }
    EXPECT_EQ(g->bulletRemains, 5) << "a higher multiplier adds no rounds";
    g->SetMagazineCapacityMultiply(0.5f);
    // 5 x 0.5 = 2.5 rounds to 2, and the rounds left may not exceed the new capacity, so three are
    // lost.
    EXPECT_EQ(g->bulletRemains, 2);
}

TEST_F(RangedTest, ReloadIsRefusedTooSoonFullOrOnEnergyAndPuttingAwayKeepsTheCount) {
    auto* g = Make<NormalRangedWeapon>([](NormalRangedWeapon& g) {
        g.SetAttackInterval(0.1f);
        g.reloadTime = 1;
    });
    Frames(1);
    EXPECT_FALSE(g->Reload({})) << "a full magazine";
    g->Attack(AttackInfo{});
    EXPECT_FALSE(g->Reload({})) << "right after a shot";
    // Six frames of 1/60 s cover the 0.1 s attack interval, after which the reload is no longer
    // too soon.
    Frames(6, 1.0 / 60);  // 0.1 s
    int finished = 0;
    ASSERT_TRUE(g->Reload([&] { ++finished; }));
    EXPECT_FALSE(g->CanAttack());
    Frames(30);
    // Half of the 1 s reload has run here. The 60 frames that follow would be enough to finish it,
    // so a callback count of 0 shows that stopping really dropped the reload.
    g->StopReload();  // put away mid-reload
    Frames(60);
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(g->bulletRemains, 5);

    auto* energy = Make<NormalRangedWeapon>([](NormalRangedWeapon& g) { g.isEnergyAmmo = true; });
    Frames(1);
    energy->Attack(AttackInfo{});
    Frames(30);
    // A shot has been fired and half a second has passed, so neither a full magazine nor a recent
    // shot explains the refusal; only the energy setting does.
    EXPECT_FALSE(energy->Reload({}));
}

// The cooldown starts at the release and ends when the refill reaches 2 rounds. Capacity 10 over a
// reload time of 5 gives 2 rounds a second: 1.5 grows to 1.9 after 12 frames, still cooling, and
// to about 2.1 after 6 more.
TEST_F(RangedTest, EnergyCoolsDownAtTheReleaseUntilTheRefillBringsItToTwo) {
    auto* g = Make<NormalRangedWeapon>([](NormalRangedWeapon& g) {
        g.isEnergyAmmo = true;
        g.magazineCapacity = 10;
        g.reloadTime = 5;  // 2 rounds a second once refilling
        g.SetAttackInterval(0.05f);
    });
    Frames(1);
    g->Attack(AttackInfo{});
    // The count is written by hand just before the release, so the test does not depend on what
    // the shot used up.
    g->bulletRemains = 1.5f;
    g->AttackEnd();
    EXPECT_TRUE(g->IsCoolDown);
    Frames(60);  // 1 s: the refill starts
    EXPECT_FALSE(g->CanAttack());
    // The margin leaves room for one frame of refill, 2 / 60 = 0.033 rounds.
    EXPECT_NEAR(g->bulletRemains, 1.5f, 0.05f);
    Frames(12);  // 0.2 s of refill: 1.9
    EXPECT_TRUE(g->IsCoolDown);
    Frames(6);
    EXPECT_FALSE(g->IsCoolDown);
    EXPECT_TRUE(g->CanAttack());
}

TEST_F(RangedTest, SpreadNeverGoesBelowZeroAndShotsLeaveAlongTheAim) {
    auto* g = Make<NormalRangedWeapon>([](NormalRangedWeapon& g) {
        g.accuracy = 10;
        g.accuracyAdd = -20;
        g.firePosition = {0.5f, 0, 0};
    });
    // 10 - 20 would be -10; the sum is held at 0.
    EXPECT_EQ(g->Accuracy(), 0);
    engine::GameObject* shot = world.CreateGameObject("Shot");
    g->SetDamageDirection(*shot, {0, 1});
    // An aim of (0, 1) points straight up, which is a turn of 90 degrees about z.
    EXPECT_NEAR(shot->transform().eulerAngles().z, 90, 1e-3);
    EXPECT_NEAR(shot->transform().position().x, 0.5f, 1e-5);
}

// Pauses of 18 frames (0.3 s) and 12 frames (0.2 s) keep the alternation going. The pause of 36
// frames (0.6 s) breaks it, so the fourth swing is down again although the third was down too.
TEST_F(RangedTest, MeleeSwingsAlternateWithinHalfASecondAndEndDelayAlwaysSwingsDown) {
    auto* s = Make<MeleeWeapon>([](MeleeWeapon& s) { s.type = Weapon::Type::melee; });
    Frames(40);  // more than half a second since anything
    std::vector<std::string> got;
    auto swing = [&] {
        // The name is asked for before the attack, once per swing, because it describes the swing
        // about to start.
        got.push_back(s->AttackAnimation());
        s->Attack(AttackInfo{});
    };
    swing();
    Frames(18);
    swing();
    Frames(18);
    swing();
    Frames(36);
    swing();
    Frames(12);
    swing();
    EXPECT_EQ(got, (std::vector<std::string>{"melee_onehand_attack_down", "melee_onehand_attack_up",
                                             "melee_onehand_attack_down", "melee_onehand_attack_down",
                                             "melee_onehand_attack_up"}));
    s->attackTime = Weapon::AttackTime::endDelay;
    const int combo = s->combo;
    EXPECT_EQ(s->AttackAnimation(), "melee_onehand_attack_down");
    // With endDelay, asking for the name must leave the combo count alone.
    EXPECT_EQ(s->combo, combo);
}

TEST_F(RangedTest, ASwingSitsAtTheEndOfItsReachTurnedToTheAim) {
    auto* s = Make<MeleeWeapon>([](MeleeWeapon& s) { s.SetRange(2); });
    AttackInfo info;
    info.aimPivot = {1, 1, 0};
    info.direction = {0, 1};
    // The reach is added to the pivot along the aim: (1, 1) + 2 x (0, 1) = (1, 3).
    const engine::Vector3 at = s->GetAttackPosition(info);
    EXPECT_NEAR(at.x, 1, 1e-5);
    EXPECT_NEAR(at.y, 3, 1e-5);
    EXPECT_NEAR(MeleeWeapon::GetAttackRotation(info).eulerAngles().z, 90, 1e-3);
}

TEST_F(RangedTest, TheSaveRecordKeepsTheMadeStarAndAnUnknownKeyIsSkipped) {
    // Deserialize makes the weapon anew from its key, so the template must be registered first.
    // Its damage of 10 becomes the 11 expected below at star 1.
    world.templates().Register("Weapon/test_pistol", [](engine::GameObject& go) {
        auto* w = go.AddComponent<NormalRangedWeapon>();
        w->keyName = "weapon_test_pistol";
        w->SetDamage(10);
    });
    auto* g = Make<NormalRangedWeapon>([](NormalRangedWeapon& g) { g.SetDamage(10); });
    g->SetInitalStarRate(1);
    // The current star is now 3 but the made star is still 1. The record must hold 1, or a buff's
    // stars would become permanent on loading.
    g->SetStarRate(3);  // two stars from a buff
    const Json saved = g->Serialize();
    EXPECT_EQ(saved, Json::parse(R"({"KeyName":"weapon_test_pistol","StarRate":1,"IsLoot":false,"IsSale":false})"));
    Weapon* back = Weapon::Deserialize(saved);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->StarRate(), 1);
    EXPECT_FLOAT_EQ(back->damage(), 11);

    engine::LogCapture log;
    // An unknown key gives null and two log messages; the capture has to exist before this call to
    // see them.
    EXPECT_EQ(Weapon::Deserialize(Json::parse(R"({"KeyName":"weapon_gone","StarRate":2})")), nullptr);
    EXPECT_TRUE(log.Contains("未找到物体：weapon_gone"));
    EXPECT_TRUE(log.Contains("skipped"));
}

// The query count stays at 1 for shots in the same frame and 3 frames (0.05 s) later. After 6 more
// frames, 0.15 s since the query, the next shot makes a second one.
TEST_F(RangedTest, ShotsWithinATenthOfASecondShareOneMuzzleQuery) {
    world.templates().Register("test/Shot", [](engine::GameObject& go) {
        go.AddComponent<engine::ShotCollider2D>()->SetRadius(0.1f);
        go.AddComponent<Bullet>();
    });
    auto* g = Make<NormalRangedWeapon>([](NormalRangedWeapon& g) {
        g.damageEntity = "test/Shot";
        g.magazineCapacity = 10;
    });
    Frames(1);
    g->Fire(AttackInfo{});
    g->Fire(AttackInfo{});
    EXPECT_EQ(g->muzzleQueries, 1) << "two shots in one frame";
    Frames(3);
    g->Fire(AttackInfo{});
    EXPECT_EQ(g->muzzleQueries, 1);
    Frames(6);  // past 0.1 s since the query
    g->Fire(AttackInfo{});
    EXPECT_EQ(g->muzzleQueries, 2);
}

}  // namespace
}  // namespace game::weapon_test
