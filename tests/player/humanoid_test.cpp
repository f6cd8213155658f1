// The armed humanoid and its attacker, in one world without a session: the
// weapon list, the aim, dropped weapons' depth, attack timing and reloads.

#include <gtest/gtest.h>

#include <cmath>

#include "../weapons/WeaponTestSupport.h"
#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/render/Renderer.h"
#include "FrameFakes.h"
#include "engine/core/Log.h"
#include "frame/depth/StaticY.h"
#include "frame/ports/ServiceSlot.h"
#include "ui/UIManager.h"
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
        // Kept inactive until the renderer, the skeleton data and the faction are in place, so
        // that the components wake up with everything they look for.
        go->SetActive(false);
        go->transform().SetPosition(at);
        go->AddComponent<engine::LookRenderer>();
        auto* sk = go->AddComponent<engine::SkeletonAnimation>();
        sk->SetData(engine::SkeletonData::Parse(kSkeleton, "humanoid"));
        auto* h = go->AddComponent<HumanoidObject>();
        h->faction = Faction::Player;
        go->SetActive(true);
        // The id comes back as ownerID in the attack records, where a later test expects 7. Init
        // runs after the object is active.
        h->Init(7);
        return h;
    }
    // By default a shot every 0.2 s, a reload of 1 s and six rounds. The tests that count rounds
    // or time pass their own numbers.
    NormalRangedWeapon* Gun(float interval = 0.2f, float reload = 1, float magazine = 6) {
        return Make<NormalRangedWeapon>([&](NormalRangedWeapon& g) {
            g.gameObject().AddComponent<engine::LookRenderer>();
            g.SetAttackInterval(interval);
            g.reloadTime = reload;
            g.magazineCapacity = magazine;
        });
    }
    // Raw pointers in slot order, so the lists compare by identity. The first entry is the weapon
    // in hand.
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
    // The weapon that moves to the second slot stays in the list and stays owned, but it is no
    // longer set up or shown.
    EXPECT_FALSE(a->IsSetup);
    EXPECT_FALSE(a->IsShown());
    EXPECT_TRUE(b->IsSetup && b->IsShown());
    EXPECT_EQ(b->transform().parent(), &h->oneHand->transform());

    // The lock goes by name: switching does nothing until the same name is released again.
    h->SetCanNotSwitch("WeaponInfoShow");
    h->Switch();
    EXPECT_EQ(h->CurrentWeapon(), b);
    h->SetCanSwitch("WeaponInfoShow");
    h->Switch();
    EXPECT_EQ(List(*h), (std::vector<Weapon*>{a, b}));
    // Back to b in front, since the next pickup pushes out whichever weapon is in hand.
    h->Switch();

    EXPECT_FALSE(h->GetLoot(&a->gameObject())) << "a held weapon is never in two lists";
    h->AddWeapon(c);
    // The newcomer takes the front slot of the dropped b, and the weapon in the second slot keeps
    // its place.
    EXPECT_EQ(List(*h), (std::vector<Weapon*>{c, a}));
    EXPECT_FALSE(b->IsTake);
    EXPECT_EQ(b->owner.get(), nullptr);
    EXPECT_EQ(b->transform().parent(), nullptr);
    // A dropped weapon is cut loose from the hand and left at its holder's position, with its
    // owner cleared, which is what lets it be picked up again below.
    EXPECT_EQ(b->transform().position(), (engine::Vector3{3, 1, 0}));
    EXPECT_TRUE(h->GetLoot(&b->gameObject()));
    EXPECT_EQ(List(*h), (std::vector<Weapon*>{b, a})) << "picked up with both hands full: the current one drops";
    EXPECT_FALSE(c->IsTake);
}

TEST_F(HumanoidTest, ADroppedWeaponSortsByItsHeight) {
    // The order is the height times -100, cut towards zero: 2.357 gives -235.7 and so -235, and
    // -1.5 gives 150. The higher a weapon lies, the lower its order.
    for (auto [y, order] : {std::pair{2.357f, -235}, std::pair{-1.5f, 150}}) {
        HumanoidObject* h = Humanoid({0, y, 0});
        NormalRangedWeapon* g = Gun();
        h->AddWeapon(g);
        h->DropCurrentWeapon();
        EXPECT_EQ(g->render->sortingOrder(), order) << y;
        // The component that followed the holder is looked for a frame later, when its removal has
        // taken effect.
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

    // The distance chooses the rule: a point 2.9 away is near, one 6 away is far. Close to the
    // body the muzzle may lie beside or past the point, so its line would swing wildly.
    h->Aim({2.9f, 0}, false);  // near: the attack goes along the face direction
    const engine::Vector2 face = h->faceDirection.Get();
    EXPECT_NEAR(h->attackDirection.x, face.x, 1e-5);
    EXPECT_NEAR(h->attackDirection.y, face.y, 1e-5);
    h->Aim({0, 6}, false);  // far: from the muzzle
    // Read after the aim, because turning the pivot moves the muzzle along with the weapon.
    const engine::Vector3 muzzle = g->FirePosition();
    const engine::Vector2 want = (engine::Vector2{0, 6} - muzzle.xy()).normalized();
    EXPECT_NEAR(h->attackDirection.x, want.x, 1e-4);
    EXPECT_NEAR(h->attackDirection.y, want.y, 1e-4);

    h->DropCurrentWeapon();  // without a weapon: from the pivot
    // The pivot is 1 up, so the point (5, 1) lies level with it and the direction is (1, 0).
    // Measured from the feet it would tilt upwards, to about (0.98, 0.20).
    h->Aim({5, 1}, false);
    EXPECT_NEAR(h->attackDirection.x, 1, 1e-4);
    EXPECT_NEAR(h->attackDirection.y, 0, 1e-4);
    // With empty hands the pair has nothing to strike with; it just has to pass without failing.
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
    // 16 frames are 0.267 s, just past the interval of 0.25 s.
    Frames(16);
    h->Attack();
    EXPECT_EQ(g->bulletRemains, 1);

    // Leaves time for the 0.2 s attack animation and the interval to end, so the reload starts
    // from rest.
    Frames(20);
    ASSERT_TRUE(h->Reload());
    engine::TrackEntryPtr e = h->skeleton->state()->GetCurrent(1);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->animationName(), "ranged_onehand_reload");
    // An exact fit would be 2.0. At 2.1 the animation ends after about 0.95 s, shortly before the
    // reload itself does.
    EXPECT_NEAR(e->timeScale, 2.1f, 1e-5) << "a 2 s reload animation fit to 1 s";
    // Half a second of held attack, all of it inside the reload of 1 s. The interval alone would
    // have let a shot through here.
    for (int i = 0; i < 30; ++i) {
        h->Attack();
        Frames(1);
    }
    EXPECT_EQ(g->bulletRemains, 1) << "no shot while reloading";
    // 70 frames since the reload began, about 1.17 s. The magazine is then full at 3, without the
    // round left over being added on top.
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
    // The attack's entry must still be on track 1: it is read here without a check for null.
    EXPECT_NE(h->skeleton->state()->GetCurrent(1)->animationName(), "ranged_onehand_reload");
    Frames(2);
    EXPECT_EQ(starts, 0);
    // With no reload time the end is signalled without a start, so a listener cannot count on the
    // two coming in pairs. The magazine is filled all the same.
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(g->bulletRemains, 4);
}

TEST_F(HumanoidTest, ADelayWeaponSwingsOncePerAnimationAndRefusesAReloadMeanwhile) {
    HumanoidObject* h = Humanoid();
    auto* sword = Make<MeleeWeapon>([](MeleeWeapon& s) {
        s.type = Weapon::Type::melee;
        // The blow falls at the animation's event, not at the key. Both one-hand swings in the
        // skeleton last 0.4 s and strike at 0.2 s, so the timing is the same whichever is played.
        s.attackTime = Weapon::AttackTime::delay;
        s.SetAttackInterval(0.1f);
    });
    h->AddWeapon(sword);
    int blows = 0;
    h->attacker->OnAttack.Connect([&] { ++blows; });
    Frames(1);
    // 20 frames lie past the blow at 0.2 s and before the end at 0.4 s. The interval of 0.1 s
    // would allow further swings, but the running animation holds them back.
    for (int i = 0; i < 20; ++i) {  // held for a third of a second
        h->Attack();
        EXPECT_FALSE(h->Reload());
        Frames(1);
    }
    EXPECT_EQ(blows, 1) << "one swing while its animation lasts";
    h->Prepair();  // a melee weapon is never reloaded
    // Brings the total to 30 frames, 0.5 s, so the first swing is over. The 15 frames after the
    // next attack then reach past its blow at 0.2 s.
    Frames(10);
    h->Attack();
    Frames(15);
    EXPECT_EQ(blows, 2);
}

// A charge bar that counts: the level reached is the time held over the
// time of one level, at most the top level.
struct CountingBar : UIManager {
    double started = 0;
    float duration = 0;
    int levels = 0;
    void ShowAccumulatorBar(int, ICreature*, float d, int level, bool) override {
        started = engine::Time::time();
        duration = d;
        levels = level;
    }
    int EndAccumulatorBar(int) override {
        // The small addition keeps a hold of exactly one level from being rounded down to the
        // level below when the division comes out a hair short.
        const double held = engine::Time::time() - started;
        return std::min(levels, int(held / (duration / float(levels)) + 1e-4));
    }
};

// The recoil pushes a holder through the connection object: kept here.
struct Forces : fakes::Client {
    std::vector<engine::Vector3> pushes;
    void AddForce(ICreature*, engine::Vector3 f) override { pushes.push_back(f); }
};

// What each attack handed to the weapon's buffs; the first one spoils its own copy.
struct SeenBuff : WeaponBuff {
    // Points into the fixture's list and is not owned. It stays null in the buff that spoils,
    // which never reads it.
    std::vector<AttackInfo>* seen = nullptr;
    bool spoil = false;
    // The record arrives by value, so the change made here ends with the call unless the weapon
    // hands the same copy on.
    void OnAttack(AttackInfo info) override {
        if (spoil) info.critRateAdd = 5;
        else seen->push_back(info);
    }
};

struct BarFirst {
    fakes::ScopedManagerClass<UIManager> bar{"UIManager", [] { return std::make_unique<CountingBar>(); }};
};

// As with any C++ class the bases are built in this order: the counting bar is registered before
// the world exists.
struct AttackerTest : BarFirst, HumanoidTest {
    std::vector<AttackInfo> seen;
    template <class W>
    void Watch(W* w) {
        // The spoiler goes in before the recorder, so that a shared record would reach the
        // recorder with a crit bonus of 5.
        auto spoiler = std::make_unique<SeenBuff>();
        spoiler->spoil = true;
        w->AddBuff(std::move(spoiler));
        auto b = std::make_unique<SeenBuff>();
        b->seen = &seen;
        w->AddBuff(std::move(b));
    }
    // Seconds of frames at 60 a second.
    void Hold(double seconds) { Frames(int(seconds * 60 + 0.5)); }
};

TEST_F(AttackerTest, AChargeStrikesAtTheLevelReachedAtTheRelease) {
    HumanoidObject* h = Humanoid();
    auto* gun = Gun(0.05f);
    gun->attackTime = Weapon::AttackTime::end;
    gun->maxAccumulatedTime = 1.5f;
    // The rate shortens the charge: 1.5 s over 1.5 is 1 s for two levels, 0.5 s each. Holding for
    // 0.4 s gives level 0, 0.7 s gives level 1, and 1.2 s stays at the top level 2.
    gun->SetAttackRateMultiple(1.5f);
    gun->maxAccumulatedLevel = 2;
    h->AddWeapon(gun);
    Watch(gun);
    Frames(1);
    for (auto [held, level] : {std::pair{0.4, 0}, std::pair{0.7, 1}, std::pair{1.2, 2}}) {
        SCOPED_TRACE(held);
        seen.clear();
        h->AttackStart();
        for (int i = 0; i < int(held * 60 + 0.5); ++i) {
            h->Attack();
            Frames(1);
        }
        EXPECT_TRUE(seen.empty()) << "nothing before the release";
        h->AttackEnd();
        // One strike per charge, however many frames Attack() was called while the key was held.
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].accumulatedLevel, level);
        // Five frames are 0.083 s, past the interval of 0.05 s, so the next charge is not refused.
        Frames(5);
    }
}

TEST_F(AttackerTest, TheRecordCarriesNoCritBonusAndABuffsCopyChangesNothing) {
    HumanoidObject* h = Humanoid();
    auto* gun = Gun();
    h->AddWeapon(gun);
    Watch(gun);
    Frames(1);
    h->Attack();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].critRateAdd, 0);
    EXPECT_EQ(seen[0].ownerID, 7);
}

TEST_F(AttackerTest, RecoilPushesAlongTheUnitFacingOnPressAndTheStoredFacingOnRelease) {
    auto* client = world.CreateGameObject("Client")->AddComponent<Forces>();
    ServiceSlot<IClientManager>::Set(client);
    HumanoidObject* h = Humanoid();
    auto* gun = Gun(0.05f);
    gun->recoil = 0.5f;
    h->AddWeapon(gun);
    Frames(1);
    // A facing of length 2 is what tells the two rules apart; with a unit facing both pushes would
    // be equal.
    h->faceDirection = engine::Vector2{2, 0};
    // Pushes at once: 1 x 0.5 x 10 is 5. The later press only charges, and its release gives 2 x
    // 0.5 x 10, which is 10.
    h->Attack();
    gun->attackTime = Weapon::AttackTime::end;
    Frames(5);
    h->Attack();
    Frames(5);
    h->AttackEnd();
    // Emptied before the checks, since a failing ASSERT leaves the test at once and the slot would
    // go on pointing at an object of this world.
    ServiceSlot<IClientManager>::Set(nullptr);
    ASSERT_EQ(client->pushes.size(), 2u);
    EXPECT_NEAR(client->pushes[0].x, 5, 1e-4) << "begin: unit facing x recoil x 10";
    EXPECT_NEAR(client->pushes[1].x, 10, 1e-4) << "end: the facing as stored";
}

TEST_F(AttackerTest, AnEndDelaySwingStrikesAtItsEventOrAtTheReleaseWithoutAnAnimation) {
    struct Case {
        HoldMode hold;
        int atRelease, later;
        bool warned;
    };
    // The skeleton has one-hand swings but no two-hand ones. Without an animation there is no
    // event to wait for, so the two-hand sword strikes at the release and a warning is logged.
    for (Case c : {Case{HoldMode::onehand, 0, 1, false}, Case{HoldMode::twohands, 1, 1, true}}) {
        SCOPED_TRACE(int(c.hold));
        // Made anew for each case, so the warning of one cannot be found in the log of the other.
        engine::LogCapture log;
        HumanoidObject* h = Humanoid();
        auto* sword = Make<MeleeWeapon>([&](MeleeWeapon& s) {
            s.type = Weapon::Type::melee;
            s.holdMode = c.hold;
            s.attackTime = Weapon::AttackTime::endDelay;
            s.SetAttackInterval(0.1f);
        });
        h->AddWeapon(sword);
        int blows = 0;
        h->attacker->OnAttack.Connect([&] { ++blows; });
        Frames(1);
        h->Attack();
        Frames(3);  // released well before the swing's blow at 0.2 s
        h->AttackEnd();
        // The release came after 0.05 s. The one-hand sword has not struck yet, as its blow waits
        // for the event at 0.2 s.
        EXPECT_EQ(blows, c.atRelease);
        Frames(30);
        // Still one blow in both cases: the strike made at the release is not repeated afterwards.
        EXPECT_EQ(blows, c.later);
        EXPECT_EQ(log.Contains("no attack animation"), c.warned);
        h->Attack();  // no key left held: the next charge starts
        Frames(1);
        h->AttackEnd();
        Frames(30);
        EXPECT_EQ(blows, c.later + 1);
    }
}

}  // namespace
}  // namespace game
