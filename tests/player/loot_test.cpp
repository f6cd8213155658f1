// Floor loot and the healing zone in one world without a session: taking,
// holding to sell, the double take, and the zone's pulses.

#include <gtest/gtest.h>

#include "PlayerTestSupport.h"
#include "engine/physics/Physics2D.h"
#include "frame/events/EventDispatcher.h"
#include "frame/events/GameEvents.h"
#include "loot/AreaHealItem.h"
#include "loot/LootObject.h"

namespace game::player_test {
namespace {

// These tests put a gun or a healing item near a player, step the world with Frames at 60 frames a
// second and check who ends up with what. After each FloorGun the tests run two frames before the
// press, so that the player can pick the gun as its target. InteractionStart then opens the press
// and InteractionEnd ends it. The time between them and the number of weapons held decide whether
// the gun is taken, sold or left.
struct DropCounter {
    int n = 0;
    void On(CoinDropEvent&) { ++n; }
};

struct LootTest : PlayerWorld {
    // A gun lying on the floor at `at`, usable.
    NormalRangedWeapon* FloorGun(engine::Vector3 at) {
        auto* g = Make<NormalRangedWeapon>([](NormalRangedWeapon& w) {
            w.gameObject().AddComponent<engine::LookRenderer>();
            w.gameObject().AddComponent<LootObject>();
        }, at);
        return g;
    }
    static LootObject* Loot(Weapon* w) { return w->GetComponent<LootObject>(); }
    static void Hold(PlayerObject& p, LootTest& t, int frames) {
        p.InteractionStart();
        t.Frames(frames);
        p.InteractionEnd();
    }
};

TEST_F(LootTest, ATapTakesAFloorWeaponAndAHoldWithTwoInHandSellsIt) {
    PlayerObject* p = Player();
    NormalRangedWeapon* floor = FloorGun({0.5f, 0, 0});
    Frames(2);
    ASSERT_EQ(p->CurrentInteraction(), Loot(floor));
    // A full second of holding still ends in a take, because a sale needs two weapons already
    // held.
    Hold(*p, *this, 60);
    EXPECT_EQ(p->CurrentWeapon(), floor) << "one weapon held: no sale, the release takes it";
    EXPECT_FALSE(Loot(floor)->enabled());

    // This brings the player to two weapons, so a long press can sell from here on. The tap below
    // swaps a weapon instead of adding a third, which is why the count at the end is still 2.
    p->AddWeapon(Make<NormalRangedWeapon>());
    NormalRangedWeapon* second = FloorGun({0.5f, 0, 0});
    Frames(2);
    Hold(*p, *this, 5);
    EXPECT_EQ(p->CurrentWeapon(), second) << "a tap under 0.2 s takes it";

    NormalRangedWeapon* third = FloorGun({0.5f, 0, 0});
    Frames(2);
    p->InteractionStart();
    Frames(60);
    // A sale lasts 2 s, so 60 frames are half of it: 1 - cos(0.5 * pi / 2) is about 0.293.
    EXPECT_NEAR(Loot(third)->SellProgress, 0.29f, 0.02f) << "ease-in-sine at half time";
    p->InteractionEnd();
    EXPECT_EQ(Loot(third)->SellProgress, 0);
    EXPECT_EQ(third->transform().localScale(), (engine::Vector3{1, 1, 1}));
    EXPECT_NE(p->CurrentWeapon(), third) << "a cut-short sale takes nothing";

    DropCounter drops;
    EventDispatcher::Subscription sub = EventDispatcher::Instance().AddListener(&drops, &DropCounter::On);
    p->InteractionStart();
    Frames(125);
    EXPECT_FALSE(third->gameObject().activeSelf()) << "sold";
    EXPECT_EQ(drops.n, 1);
    EXPECT_EQ(p->weaponList.size(), 2u);
    p->InteractionEnd();
}

TEST_F(LootTest, WalkingAwayStopsTheSale) {
    PlayerObject* p = Player();
    p->AddWeapon(Make<NormalRangedWeapon>());
    p->AddWeapon(Make<NormalRangedWeapon>());
    NormalRangedWeapon* floor = FloorGun({0.5f, 0, 0});
    Frames(2);
    // This press is never ended, so only the distance can stop the sale.
    p->InteractionStart();
    Frames(30);
    p->transform().SetPosition({5, 0, 0});
    engine::Physics2D::SyncTransforms();
    Frames(3);
    EXPECT_FALSE(Loot(floor)->sellingCoroutine.IsRunning());
    EXPECT_EQ(Loot(floor)->SellProgress, 0);
    // Another 2 s is a whole sale's length, so a sale still running unseen would have removed the
    // gun by now.
    Frames(120);
    EXPECT_TRUE(floor->gameObject().activeSelf());
}

TEST_F(LootTest, TwoPlayersReleasingInOneFrameTakeTheWeaponOnce) {
    PlayerObject* a = Player({0.3f, 0, 0});
    PlayerObject* b = Player({-0.3f, 0, 0});
    NormalRangedWeapon* floor = FloorGun({0, 0, 0});
    Frames(2);
    ASSERT_EQ(a->CurrentInteraction(), Loot(floor));
    ASSERT_EQ(b->CurrentInteraction(), Loot(floor));
    // No frame runs between these four calls, so both releases fall in one frame, with a's first.
    a->InteractionStart();
    b->InteractionStart();
    a->InteractionEnd();
    b->InteractionEnd();
    EXPECT_EQ(a->CurrentWeapon(), floor);
    EXPECT_EQ(b->CurrentWeapon(), nullptr) << "the ended object ignores the second release";
}

TEST_F(LootTest, AHealingZoneOfFiveSecondsHealsFourTimes) {
    engine::TemplateRegistry::Global().Register("test/HealZone", [](engine::GameObject& go) {
        auto* c = go.AddComponent<engine::CircleCollider2D>();
        c->SetIsTrigger(true);
        c->SetRadius(2);
        go.AddComponent<AreaHeal>()->interval = 1;
    });
    PlayerObject* p = Player({}, 20);
    p->SetCurrentHp(10);
    engine::GameObject* itemObject = world.CreateGameObject("HealItem");
    // The object stays inactive until the fields are set, so the item does not wake with default
    // values.
    itemObject->SetActive(false);
    auto* item = itemObject->AddComponent<AreaHealItem>();
    item->fxPrefab = "test/HealZone";
    item->healValue = 1;
    item->duration = 5;
    itemObject->SetActive(true);
    p->SetupActiveItemFunction(itemObject);
    Frames(2);
    p->UseActiveItem();
    // Seven seconds outlast the zone, so a fifth pulse would show as 15. The maximum of 20 keeps
    // the cap from hiding it.
    Frames(60 * 7);
    EXPECT_FLOAT_EQ(p->CurrentHp(), 14);
    engine::TemplateRegistry::Global().Remove("test/HealZone");
}

}  // namespace
}  // namespace game::player_test
