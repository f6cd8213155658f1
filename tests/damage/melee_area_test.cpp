// Swings, rebounds, explosions, periodic and contact areas.
#include <gmock/gmock.h>

#include "DamageFixture.h"
#include "creatures/BuffStunByMelee.h"

namespace damage_test {
namespace {

using MeleeTest = DamageTest;

// The stun goes to creatures that survive the hit and lasts 0.2 s whether or not the hit was
// critical.
TEST_F(MeleeTest, ASwingHitsInItsWindowAndStunsTheLivingForAFifthOfASecond) {
    Target* normal = MakeTarget({0, 0}, Faction::Monster, 100);
    Target* crit = MakeTarget({0, 0}, Faction::Monster, 101);
    Target* killed = MakeTarget({0, 0}, Faction::Monster, 102);
    killed->dieOnHit = true;
    auto* swing = MakeDamage<MeleeDamage>({0, 0});
    swing->Init(1, Faction::Player, 1.0f, 0, 0, 2);
    swing->OnTriggerEnter2D(HurtBox(normal));
    // Raised after the first contact, so the first target takes an ordinary hit and the next two
    // take critical ones.
    swing->critRate = 1;
    swing->OnTriggerEnter2D(HurtBox(crit));
    swing->OnTriggerEnter2D(HurtBox(killed));
    EXPECT_TRUE(crit->hits.at(0).isCrit);
    EXPECT_EQ(normal->hits.at(0).category, DamageCategory::Melee);
    for (Target* t : {normal, crit}) {
        auto* stun = t->GetBuff<BuffStunByMelee>();
        ASSERT_NE(stun, nullptr) << t->id;
        EXPECT_FLOAT_EQ(stun->effectDuration, 0.2f);
        EXPECT_TRUE(t->IsStun());
    }
    EXPECT_EQ(killed->GetBuff<BuffStunByMelee>(), nullptr);

    Frames(5);  // under 0.1 s
    EXPECT_TRUE(swing->dmgArea->enabled());
    // Seven frames at 60 a second are about 0.117 s. The window of 0.1 s is over, and the swing
    // has switched its own collider off.
    Frames(2);
    EXPECT_FALSE(swing->dmgArea->enabled());
    // Pooled swings are reused by switching them off and on, so enabling has to open the collider
    // again or a reused swing would hit nothing.
    swing->gameObject().SetActive(false);
    swing->gameObject().SetActive(true);  // a new swing opens it again
    EXPECT_TRUE(swing->dmgArea->enabled());
}

// The buff outlives its stun: 0.2 s of stun and 0.3 s of cool-down. While it is held, another one
// of its kind does not stun.
TEST_F(MeleeTest, TheMeleeStunEndsAfterItsTimeAndItsCoolDownKeepsTheNextOneOff) {
    Target* t = MakeTarget({0, 0});
    t->Init(100);
    auto stun = [&](float time, float coolDown) { t->AddBuff(std::make_shared<BuffStunByMelee>(time, coolDown)); };
    stun(0.2f, 0.3f);
    EXPECT_TRUE(t->IsStun());
    Seconds(0.25f);
    EXPECT_FALSE(t->IsStun());  // released, the buff still held through its cool-down
    ASSERT_NE(t->GetBuff<BuffStunByMelee>(), nullptr);
    stun(0.2f, 0.3f);  // during the cool-down: only restarts it
    EXPECT_FALSE(t->IsStun());
    // Longer than stun and cool-down together, so the restarted buff is gone and the next one
    // stuns at once.
    Seconds(0.6f);
    EXPECT_EQ(t->GetBuff<BuffStunByMelee>(), nullptr);
    stun(0.2f, 0);
    EXPECT_TRUE(t->IsStun());
    // The saved text holds the name without the times, although this buff was made with its own
    // values.
    EXPECT_EQ(t->buffList.front()->Serialize(), Json("BuffStunByMelee()"));
}

// What one rebound level should do to an enemy bullet. The number of offsets is also the number of
// new bullets expected, and endEvent tells whether the enemy bullet reports its end.
struct LevelCase {
    int level;
    bool endEvent;
    std::vector<float> offsets;
    float speed;
    bool homing;
};

// The enemy bullet goes away at all five levels. Level 0 lets it end with its event, levels 1 to 3
// replace it without one, and level 4 removes it with neither event nor replacement.
TEST_F(MeleeTest, ReboundLevelsTurnEnemyBulletsIntoOurs) {
    const LevelCase cases[] = {
        {0, true, {}, 0, false},
        {1, false, {0}, 15, false},
        {2, false, {-0.5f, 0.5f}, 30, false},
        {3, false, {-0.5f, 0.5f}, 20, true},
        {4, false, {}, 0, false},
    };
    for (const LevelCase& c : cases) {
        SCOPED_TRACE(c.level);
        auto* swing = MakeDamage<MeleeDamage>({0, 0}, Faction::Player, 1, 9);
        swing->transform().SetRotation(engine::Quaternion::AngleAxis(90, {0, 0, 1}));  // faces up: offsets run along -x
        swing->SetReboundBulletLevel(c.level);
        Bullet* enemy = MakeBullet({2, 0}, 180, Faction::Monster, 50);
        // Speed 8 and range 30 differ from what the new bullets get, 15 to 30 for the speed and 20
        // for the range, so a plain copy of the enemy bullet would fail below.
        enemy->Setup(8, 30, true);
        enemy->force = 4;
        int ends = 0;
        enemy->OnDamageEnd.Connect([&](Vector3) { ++ends; });
        // New bullets are recognised by not being in this list, so it must be taken before the
        // contact.
        const auto before = world.FindObjectsOfType<Bullet>();
        swing->OnTriggerEnter2D(*enemy->GetComponent<engine::Collider2D>());
        EXPECT_FALSE(enemy->gameObject().activeSelf());
        EXPECT_EQ(ends, c.endEvent ? 1 : 0);
        std::vector<Bullet*> made;
        for (Bullet* b : world.FindObjectsOfType<Bullet>())
            if (std::find(before.begin(), before.end(), b) == before.end()) made.push_back(b);
        ASSERT_EQ(made.size(), c.offsets.size());
        for (size_t i = 0; i < made.size(); ++i) {
            Bullet* b = made[i];
            EXPECT_EQ(b->ID(), 1);
            EXPECT_EQ(b->GetFaction(), Faction::Player);
            EXPECT_FLOAT_EQ(b->damage, 3);
            EXPECT_FLOAT_EQ(b->speed.Get(), c.speed);
            EXPECT_EQ(b->range, 20);
            EXPECT_TRUE(b->isPenetration);
            EXPECT_EQ(b->force, 4);
            // The swing faces up, so the side offset runs along -x from the enemy bullet at x = 2:
            // an offset of -0.5 gives 2.5 and 0.5 gives 1.5.
            EXPECT_NEAR(b->transform().position().x, 2 - c.offsets[i], 1e-4);
            // The new bullets follow the swing's facing of 90, not the reverse of the enemy's 180.
            EXPECT_NEAR(b->transform().rotation().PlanarAngle(), 90, 1e-3);
            EXPECT_EQ(b->GetComponent<BulletMovementTrack>() != nullptr, c.homing);
        }
        // Inactive bullets are included, because the enemy bullet is switched off by now and would
        // otherwise remain for the next level.
        for (Bullet* b : world.FindObjectsOfType<Bullet>(true)) world.Destroy(&b->gameObject());
        world.Destroy(&swing->gameObject());
        Steps(1);
    }
}

// The 25 targets stand within a quarter of a unit, so all of them are in reach and the limit of 20
// decides. Nine steps are 0.18 s, past one interval of 0.15 s but short of the second at 0.30 s.
TEST_F(MeleeTest, APeriodicAreaHitsAtMostTwentyPerInterval) {
    std::vector<Target*> crowd;
    for (int i = 0; i < 25; ++i) crowd.push_back(MakeTarget({0.01f * i, 0}, Faction::Monster, 100 + i, {0.5f, 0.5f}));
    auto* area = MakeDamage<MeleePeriodDamage>({0, 0});
    Steps(9);  // past one interval of 0.15 s
    size_t hit = 0;
    for (Target* t : crowd) hit += t->hits.size();
    EXPECT_EQ(hit, 20u);
    EXPECT_EQ(area->damageDuration, 0);  // the window stays open
}

// The returned bullet keeps the enemy's damage of 2, range of 12 and penetration, although the
// shield itself has a damage of 0. Owner side and speed are new, and the heading turns from 180 to
// 0.
TEST_F(MeleeTest, AReboundAreaSendsABulletStraightBackAsItsOwn) {
    GameObject* go = world.CreateGameObject("shield");
    go->AddComponent<engine::CircleCollider2D>()->SetIsTrigger(true);
    auto* shield = go->AddComponent<ReboundMeleePeriodDamage>();
    shield->Init(1, Faction::Player, 0.0f);
    Bullet* enemy = MakeBullet({0.3f, 0}, 180, Faction::Monster, 50);
    enemy->Init(50, Faction::Monster, 2.0f, 0, 0, 2);
    // Speed 0 keeps the bullet inside the shield until the area's next pass; the 20 read below
    // therefore cannot come from the bullet.
    enemy->Setup(0, 12, true);
    const auto before = world.FindObjectsOfType<Bullet>();
    // Twelve frames are 0.2 s, so the area has time to act at least once without the bullet
    // leaving it.
    Frames(12);
    Bullet* back = nullptr;
    for (Bullet* b : world.FindObjectsOfType<Bullet>())
        if (std::find(before.begin(), before.end(), b) == before.end()) back = b;
    ASSERT_NE(back, nullptr);
    EXPECT_FALSE(enemy->gameObject().activeSelf());
    EXPECT_EQ(back->GetFaction(), Faction::Player);
    EXPECT_EQ(back->damage, 2);
    EXPECT_EQ(back->speed.Get(), 20);
    EXPECT_EQ(back->range, 12);
    EXPECT_TRUE(back->isPenetration);
    EXPECT_NEAR(std::fabs(back->transform().rotation().PlanarAngle()), 0, 1e-3);
}

// Being neutral, the explosion hits both factions. Each push points from its centre to the target
// with the force of 5, so the player on the left gets (-5, 0) and the monster above gets (0, 5).
TEST_F(DamageTest, ANeutralExplosionHurtsBothSidesOncePushingOutThenGoes) {
    GameObject* go = world.CreateGameObject("boom");
    go->AddComponent<engine::CircleCollider2D>()->SetIsTrigger(true);
    auto* boom = go->AddComponent<AOEExplosion>();
    boom->Init(9, Faction::Neutral, 1.0f, 5, 0, 2);
    // The radius of 3 takes in the targets at distances 2 and 2.5 and leaves out the one at 5.
    boom->Setup(3);
    Target* player = MakeTarget({-2, 0}, Faction::Player, 1);
    Target* monster = MakeTarget({0, 2.5f}, Faction::Monster, 100);
    Target* away = MakeTarget({5, 0}, Faction::Monster, 101);
    // Several steps pass, yet each target in reach has one hit, and the object has switched itself
    // off by the end.
    Steps(6);
    ASSERT_EQ(player->hits.size(), 1u);
    ASSERT_EQ(monster->hits.size(), 1u);
    EXPECT_TRUE(away->hits.empty());
    EXPECT_NEAR(player->hits[0].forceVector.x, -5, 1e-4);
    EXPECT_NEAR(monster->hits[0].forceVector.y, 5, 1e-4);
    EXPECT_EQ(monster->hits[0].category, DamageCategory::AOE);
    EXPECT_FALSE(go->activeSelf());
}

// Four hits in two seconds fit an interval of about half a second. The time is kept for each
// target and survives its leaving the area; it is forgotten when the area is enabled again.
TEST_F(DamageTest, AContactAreaHitsEachTargetOncePerInterval) {
    Target* t = MakeTarget({0, 0}, Faction::Player, 1);
    auto* area = MakeDamage<CreatureContinuesDamage>({0, 0}, Faction::Monster, 50);
    Seconds(2);
    EXPECT_EQ(t->hits.size(), 4u);

    // Waits for the moment of a hit, so that the six steps of leaving and returning, 0.12 s, fall
    // well inside the interval.
    ASSERT_TRUE(StepUntil([&] { return t->hits.size() == 5; }, 40));  // just hit
    t->transform().SetPosition(Vector2{5, 0});  // out and back in
    Steps(1);
    t->transform().SetPosition(Vector2{0, 0});
    Steps(5);
    EXPECT_EQ(t->hits.size(), 5u);  // leaving does not reset the interval
    t->hits.clear();
    area->gameObject().SetActive(false);
    area->gameObject().SetActive(true);
    Steps(2);
    EXPECT_EQ(t->hits.size(), 1u);  // a new enable does
}

TEST_F(DamageTest, APeriodicAreaHitsEverySecondForItsDurationAndEndsItself) {
    Target* t = MakeTarget({0, 0}, Faction::Player, 1);
    auto* area = MakeDamage<PeriodDamage>({0, 0}, Faction::Monster, 50);
    area->duration = 3;
    int ends = 0;
    area->OnDamageEnd.Connect([&](Vector3) { ++ends; });
    // The area was already enabled when MakeDamage returned it, so it is switched off and on to
    // begin a run with the new duration. This raises no end event, as the count is still 1 at the
    // finish.
    area->gameObject().SetActive(false);
    area->gameObject().SetActive(true);
    // 179 frames are just under 3 s and the three further ones pass it, which places the end
    // between them.
    Frames(179);
    EXPECT_EQ(t->hits.size(), 2u);  // at 1 and 2 seconds
    EXPECT_TRUE(area->gameObject().activeSelf());
    Frames(3);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(area->gameObject().activeSelf());

    auto* instant = MakeDamage<PeriodDamage>({0, 0}, Faction::Monster, 51);
    Frames(1);
    EXPECT_FALSE(instant->gameObject().activeSelf());  // duration 0: ends in its first frame
}

// While off, the area ignores a target standing in it for more than two seconds. Opening it counts
// as a new contact and hits soon after, and the next hit follows a second later.
TEST_F(DamageTest, ASwitchedOffAreaHurtsNothingAndASwitchedOnOneHitsAtItsInterval) {
    Target* t = MakeTarget({0, 0}, Faction::Player, 1);
    auto* area = MakeDamage<SwitchDamage>({0, 0}, Faction::Monster, 50);
    Frames(130);
    EXPECT_TRUE(t->hits.empty());
    area->SwitchOn();
    Frames(2);
    EXPECT_EQ(t->hits.size(), 1u);  // its contact as it opens
    Frames(60);
    EXPECT_EQ(t->hits.size(), 2u);  // and its interval
}

// A death contact kills outright through the creature's death call, so no hit with an amount, a
// push or a category is recorded.
TEST_F(DamageTest, InstantDeathSparesItsOwnSide) {
    Target* own = MakeTarget({0, 0}, Faction::Monster, 100);
    Target* other = MakeTarget({0, 0}, Faction::Player, 1);
    auto* death = MakeDamage<DeathDamage>({0, 0}, Faction::Monster, 50);
    death->OnTriggerEnter2D(HurtBox(own));
    death->OnTriggerEnter2D(HurtBox(other));
    EXPECT_EQ(own->deaths, 0);
    EXPECT_EQ(other->deaths, 1);
    EXPECT_TRUE(other->hits.empty());  // no damage record
}

// When the bullet ends, it leaves an object made from the named template at its own place, with
// half its damage: 8 becomes 4.
TEST_F(DamageTest, AResidueGetsHalfTheDamageAndTheBulletsEffects) {
    world.templates().Register("test/Residue", [](GameObject& go) { go.AddComponent<PlainDamage>(); });
    world.templates().Register("test/ResidueBullet", [](GameObject& go) {
        go.AddComponent<engine::ShotCollider2D>();
        go.AddComponent<BulletResidue>()->residue = "test/Residue";
    });
    auto* b = world.Instantiate(*world.FindTemplate("test/ResidueBullet"))->GetComponent<BulletResidue>();
    b->transform().SetPosition(Vector2{2, 1});
    b->Init(1, Faction::Player, 8.0f, 0, 0, 2, {std::make_shared<Effect>()});
    b->EndDamage();
    auto residues = world.FindObjectsOfType<PlainDamage>();
    ASSERT_EQ(residues.size(), 1u);
    EXPECT_EQ(residues[0]->damage, 4);
    // The lists hold shared pointers, so this equality means that the residue carries the very
    // same effect objects and not equal copies.
    EXPECT_EQ(residues[0]->effectList, b->effectList);
    EXPECT_NEAR(residues[0]->transform().position().x, 2, 1e-5);
    EXPECT_FALSE(b->gameObject().activeSelf());
}

}  // namespace
}  // namespace damage_test
