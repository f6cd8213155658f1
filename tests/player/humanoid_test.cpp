// The armed humanoid and its attacker, in one world without a session: the
// weapon list, the aim, dropped weapons' depth, attack timing and reloads.

#include <gtest/gtest.h>

#include <cmath>

#include "../weapons/WeaponTestSupport.h"
#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/render/Renderer.h"
#include "frame/depth/StaticY.h"
#include "player/HumanoidObject.h"
#include "weapons/MeleeWeapon.h"
#include "weapons/RangedWeaponKinds.h"

namespace game {
namespace {

using weapon_test::WeaponWorld;

// The aim pivot 1 up, the one-hand point 0.5 ahead of it; a reload of 2 s.
constexpr const char* kSkeleton = R"({
  "bones": [
    {"name": "root"},
    {"name": "MAIN_CTRL", "parent": "root"},
    {"name": "AimPivot", "parent": "MAIN_CTRL", "position": [0, 1]},
    {"name": "OneHand", "parent": "AimPivot", "position": [0.5, 0]},
    {"name": "TwoHand", "parent": "AimPivot", "position": [0.4, 0]},
    {"name": "Mask", "parent": "MAIN_CTRL", "position": [0, 1.5]},
    {"name": "Body", "parent": "MAIN_CTRL", "position": [0, 0.5]}
  ],
  "animations": {
    "idle": {"duration": 1},
    "ranged_onehand_idle": {"duration": 1},
    "ranged_onehand_attack": {"duration": 0.2},
    "ranged_onehand_reload": {"duration": 2},
    "melee_onehand_idle": {"duration": 1},
    "melee_onehand_attack_down": {"duration": 0.4, "events": [{"time": 0.2, "name": "melee_attack"}]},
    "melee_onehand_attack_up": {"duration": 0.4, "events": [{"time": 0.2, "name": "melee_attack"}]}
  }})";

struct HumanoidTest : WeaponWorld {
    HumanoidObject* Humanoid(engine::Vector3 at = {}) {
        engine::GameObject* go = world.CreateGameObject("Humanoid");
        go->SetActive(false);
        go->transform().SetPosition(at);
        go->AddComponent<engine::LookRenderer>();
        auto* sk = go->AddComponent<engine::SkeletonAnimation>();
        sk->SetData(engine::SkeletonData::Parse(kSkeleton, "humanoid"));
        auto* h = go->AddComponent<HumanoidObject>();
        h->faction = Faction::Player;
        go->SetActive(true);
        h->Init(7);
        return h;
    }
    NormalRangedWeapon* Gun(float interval = 0.2f, float reload = 1, float magazine = 6) {
        return Make<NormalRangedWeapon>([&](NormalRangedWeapon& g) {
            g.gameObject().AddComponent<engine::LookRenderer>();
            g.SetAttackInterval(interval);
            g.reloadTime = reload;
            g.magazineCapacity = magazine;
        });
    }
    static std::vector<Weapon*> List(const HumanoidObject& h) {
        std::vector<Weapon*> out;
        for (const auto& w : h.weaponList) out.push_back(w.get());
        return out;
    }
};

TEST_F(HumanoidTest, TwoSlotsTheNewestFirstTheThirdDroppingTheCurrent) {
    HumanoidObject* h = Humanoid({3, 1, 0});
    NormalRangedWeapon *a = Gun(), *b = Gun(), *c = Gun();
    h->AddWeapon(a);
    EXPECT_FALSE(h->SwitchWeapon()) << "one weapon";
    h->AddWeapon(b);
    EXPECT_EQ(List(*h), (std::vector<Weapon*>{b, a}));
    EXPECT_FALSE(a->IsSetup);
    EXPECT_FALSE(a->IsShown());
    EXPECT_TRUE(b->IsSetup && b->IsShown());
    EXPECT_EQ(b->transform().parent(), &h->oneHand->transform());

    h->SetCanNotSwitch("WeaponInfoShow");
    h->Switch();
    EXPECT_EQ(h->CurrentWeapon(), b);
    h->SetCanSwitch("WeaponInfoShow");
    h->Switch();
    EXPECT_EQ(List(*h), (std::vector<Weapon*>{a, b}));
    h->Switch();

    EXPECT_FALSE(h->GetLoot(&a->gameObject())) << "a held weapon is never in two lists";
    h->AddWeapon(c);
    EXPECT_EQ(List(*h), (std::vector<Weapon*>{c, a}));
    EXPECT_FALSE(b->IsTake);
    EXPECT_EQ(b->owner.get(), nullptr);
    EXPECT_EQ(b->transform().parent(), nullptr);
    EXPECT_EQ(b->transform().position(), (engine::Vector3{3, 1, 0}));
    EXPECT_TRUE(h->GetLoot(&b->gameObject()));
    EXPECT_EQ(List(*h), (std::vector<Weapon*>{b, a})) << "picked up with both hands full: the current one drops";
    EXPECT_FALSE(c->IsTake);
}

TEST_F(HumanoidTest, ADroppedWeaponSortsByItsHeight) {
    for (auto [y, order] : {std::pair{2.357f, -235}, std::pair{-1.5f, 150}}) {
        HumanoidObject* h = Humanoid({0, y, 0});
        NormalRangedWeapon* g = Gun();
        h->AddWeapon(g);
        h->DropCurrentWeapon();
        EXPECT_EQ(g->render->sortingOrder(), order) << y;
        Frames(1);
        EXPECT_EQ(g->GetComponentInChildren<DynamicY>(true), nullptr) << "no longer follows its holder";
    }
}

TEST_F(HumanoidTest, AimTurnsThePivotAndMeasuresTheAttackFromTheMuzzleFarAway) {
    HumanoidObject* h = Humanoid();
    NormalRangedWeapon* g = Gun();
    g->firePosition = {0.6f, 0, 0};
    h->AddWeapon(g);
    auto pivotZ = [&] { return h->aimPivot->transform().localEulerAngles().z; };
    // Only a player or a creature with a target turns its face to its aim.
    h->target = engine::MakeRef(world.CreateGameObject("Target"));

    h->Aim({1, 1}, true);
    EXPECT_NEAR(pivotZ(), 45, 1e-3);
    h->Aim({-1, 1}, true);
    ASSERT_TRUE(h->isFlipX);
    EXPECT_NEAR(pivotZ(), 45, 1e-3) << "180 - 135 on a flipped creature";
    h->Aim({0.05f, 0.05f}, true);
    EXPECT_NEAR(pivotZ(), 45, 1e-3) << "a face direction this short leaves the pivot";

    h->Aim({2.9f, 0}, false);  // near: the attack goes along the face direction
    const engine::Vector2 face = h->faceDirection.Get();
    EXPECT_NEAR(h->attackDirection.x, face.x, 1e-5);
    EXPECT_NEAR(h->attackDirection.y, face.y, 1e-5);
    h->Aim({0, 6}, false);  // far: from the muzzle
    const engine::Vector3 muzzle = g->FirePosition();
    const engine::Vector2 want = (engine::Vector2{0, 6} - muzzle.xy()).normalized();
    EXPECT_NEAR(h->attackDirection.x, want.x, 1e-4);
    EXPECT_NEAR(h->attackDirection.y, want.y, 1e-4);

    h->DropCurrentWeapon();  // without a weapon: from the pivot
    h->Aim({5, 1}, false);
    EXPECT_NEAR(h->attackDirection.x, 1, 1e-4);
    EXPECT_NEAR(h->attackDirection.y, 0, 1e-4);
    h->AttackStart();
    h->AttackEnd();
}

TEST_F(HumanoidTest, AGunFiresByItsIntervalAndAReloadBlocksEveryAttack) {
    HumanoidObject* h = Humanoid();
    NormalRangedWeapon* g = Gun(/*interval=*/0.25f, /*reload=*/1, /*magazine=*/3);
    h->AddWeapon(g);
    Frames(1);
    h->Attack();
    EXPECT_EQ(g->bulletRemains, 2);
    h->Attack();  // before the interval
    EXPECT_EQ(g->bulletRemains, 2);
    Frames(16);
    h->Attack();
    EXPECT_EQ(g->bulletRemains, 1);

    Frames(20);
    ASSERT_TRUE(h->Reload());
    engine::TrackEntryPtr e = h->skeleton->state()->GetCurrent(1);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->animationName(), "ranged_onehand_reload");
    EXPECT_NEAR(e->timeScale, 2.1f, 1e-5) << "a 2 s reload animation fit to 1 s";
    for (int i = 0; i < 30; ++i) {
        h->Attack();
        Frames(1);
    }
    EXPECT_EQ(g->bulletRemains, 1) << "no shot while reloading";
    Frames(40);
    EXPECT_EQ(g->bulletRemains, 3);
    EXPECT_FALSE(h->attacker->reloading);
    h->Attack();
    EXPECT_EQ(g->bulletRemains, 2) << "the first shot right after the reload";
}

TEST_F(HumanoidTest, AReloadTimeOfZeroPlaysNoReloadAndEndsNextFrame) {
    HumanoidObject* h = Humanoid();
    NormalRangedWeapon* g = Gun(0.1f, /*reload=*/0, 4);
    h->AddWeapon(g);
    int starts = 0, ends = 0;
    h->attacker->OnReloadStart.Connect([&] { ++starts; });
    h->attacker->OnReloadEnd.Connect([&] { ++ends; });
    Frames(1);
    h->Attack();
    Frames(10);
    ASSERT_TRUE(h->Reload());
    EXPECT_NE(h->skeleton->state()->GetCurrent(1)->animationName(), "ranged_onehand_reload");
    Frames(2);
    EXPECT_EQ(starts, 0);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(g->bulletRemains, 4);
}

TEST_F(HumanoidTest, ADelayWeaponSwingsOncePerAnimationAndRefusesAReloadMeanwhile) {
    HumanoidObject* h = Humanoid();
    auto* sword = Make<MeleeWeapon>([](MeleeWeapon& s) {
        s.type = Weapon::Type::melee;
        s.attackTime = Weapon::AttackTime::delay;
        s.SetAttackInterval(0.1f);
    });
    h->AddWeapon(sword);
    int blows = 0;
    h->attacker->OnAttack.Connect([&] { ++blows; });
    Frames(1);
    for (int i = 0; i < 20; ++i) {  // held for a third of a second
        h->Attack();
        EXPECT_FALSE(h->Reload());
        Frames(1);
    }
    EXPECT_EQ(blows, 1) << "one swing while its animation lasts";
    h->Prepair();  // a melee weapon is never reloaded
    Frames(10);
    h->Attack();
    Frames(15);
    EXPECT_EQ(blows, 2);
}

}  // namespace
}  // namespace game
