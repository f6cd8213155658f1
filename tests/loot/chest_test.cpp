// Treasure chests: the fan their loot lands in, the drop events, opening by
// the animation's event, hurt chests' price, and the pool after a scene load.

#include <gtest/gtest.h>

#include "LootTestSupport.h"
#include "engine/animator/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Renderer.h"
#include "frame/depth/StaticY.h"
#include "frame/events/EventDispatcher.h"
#include "frame/ports/ServiceSlot.h"
#include "loot/CenterShow.h"
#include "loot/TreasureChest.h"
#include "loot/TreasureChestHurt.h"

namespace game::loot_test {
namespace {

struct DropEvents {
    std::vector<int> coins, cores;
    void OnCoin(CoinDropEvent& e) { coins.push_back(e.amount); }
    void OnCore(CoreDropEvent& e) { cores.push_back(e.amount); }
};

struct ChestTest : LootWorld {
    ChestTest() { world.scenes().Register("NextRoom", [](engine::World&, const engine::Scene&) {}); }
    // A shown chest of the type with nothing in it, at `at`.
    TreasureChest* Chest(ChestType type = ChestType::EndPro, engine::Vector3 at = {}) {
        engine::GameObject* go = loot->GenerateChest(type, 0, 0, 0, 0);
        loot->ShowChest(go, at);
        auto* chest = go->GetComponent<TreasureChest>();
        Frames(1);
        return chest;
    }
    // A bare object to hold.
    engine::GameObject* Thing(const std::string& name) {
        engine::GameObject* go = world.CreateGameObject(name);
        loot->AddLootObject(go);
        return go;
    }
    static engine::Animator& Anim(TreasureChest* c) { return *c->GetComponent<engine::Animator>(); }
};

TEST_F(ChestTest, LootFansOutInFrontOfTheChest) {
    // Offsets in steps of r (1.4 to 1.6) for 1 to 5 held objects, 0.3 below the display point.
    const std::vector<std::vector<int>> steps = {{0}, {-1, 1}, {0, 1, -1}, {-1, 1, -2, 2}, {0, 1, -1, 2, -2}};
    for (const std::vector<int>& expected : steps) {
        TreasureChest* chest = Chest(ChestType::EndPro, {0, 0, 0});
        const engine::Vector3 from = chest->DisplayPoint();
        std::vector<engine::GameObject*> held;
        for (size_t i = 0; i < expected.size(); ++i) held.push_back(Thing("held" + std::to_string(i)));
        chest->SetLoot(held, 0, 0);
        chest->DropLoot();
        Frames(80);  // the throws land
        for (size_t i = 0; i < held.size(); ++i) {
            const engine::Vector3 p = held[i]->transform().position();
            EXPECT_NEAR(p.y, from.y - 0.3f, 1e-4) << expected.size() << " objects, #" << i;
            if (expected[i] == 0) {
                EXPECT_NEAR(p.x, from.x, 1e-4);
            } else {
                const float r = (p.x - from.x) / float(expected[i]);
                EXPECT_GE(r, 1.4f - 1e-4) << expected.size() << " objects, #" << i;
                EXPECT_LE(r, 1.6f + 1e-4) << expected.size() << " objects, #" << i;
            }
            EXPECT_TRUE(held[i]->activeSelf());
            EXPECT_EQ(held[i]->transform().parent(), RoomHolder()) << "the room keeps what came out";
        }
        EXPECT_NE(chest->transform().parent(), RoomHolder()) << "an opened chest is no longer saved with the room";
    }
}

// A piece held while the chest stood elsewhere lands drawn at the depth of
// where it lies: the single piece of a fan falls just in front of the chest
// and must be drawn over it, not hidden behind it.
TEST_F(ChestTest, ThrownLootIsDrawnAtTheDepthWhereItLands) {
    engine::GameObject* piece = Thing("piece");
    auto* look = piece->AddComponent<engine::LookRenderer>();
    look->SetSortingOrder(-500);
    TreasureChest* chest = Chest(ChestType::EndPro, {0, 3, 0});
    chest->SetLoot({piece}, 0, 0);
    chest->DropLoot();
    Frames(80);
    EXPECT_EQ(look->sortingOrder(), StaticY::OrderOf(piece->transform().position().y));
    EXPECT_GT(look->sortingOrder(), chest->GetComponent<engine::Renderer>()->sortingOrder())
        << "it lies in front of the chest";
}

TEST_F(ChestTest, AnEmptyChestStillRaisesBothDropEvents) {
    DropEvents seen;
    EventDispatcher::Subscription a = EventDispatcher::Instance().AddListener(&seen, &DropEvents::OnCoin);
    EventDispatcher::Subscription b = EventDispatcher::Instance().AddListener(&seen, &DropEvents::OnCore);
    TreasureChest* chest = Chest();
    chest->DropLoot();
    chest->DropLoot();  // once only
    EXPECT_EQ(seen.coins, std::vector<int>{0});
    EXPECT_EQ(seen.cores, std::vector<int>{0});
    EXPECT_TRUE(CoinList::Current().coins.empty());
}

TEST_F(ChestTest, OpeningRunsFromTheAnimationEventAndOnce) {
    PlayerObject* a = JoinPlayer({0.3f, 0, 0});
    PlayerObject* b = JoinPlayer({-0.3f, 0, 0});
    TreasureChest* chest = Chest();
    Frames(2);
    ASSERT_TRUE(chest->CanInteractive(*a));
    chest->OnInteraction(*a);
    EXPECT_FALSE(chest->CanInteractive(*b)) << "no second use while it opens";
    chest->OnInteraction(*b);
    Frames(2);
    EXPECT_TRUE(Anim(chest).IsInState("open"));
    EXPECT_FALSE(chest->hadOpen) << "nothing comes out before the event";
    Frames(40);
    EXPECT_TRUE(chest->hadOpen) << "the opening animation's event opened it";
    EXPECT_TRUE(chest->IsEndInteraction());
    Frames(20);
    EXPECT_TRUE(Anim(chest).IsInState("open_idle"));

    // Shown again before the scene changes: open at once.
    chest->gameObject().SetActive(false);
    chest->gameObject().SetActive(true);
    Frames(1);
    EXPECT_TRUE(Anim(chest).IsInState("open_idle"));
    EXPECT_FALSE(chest->CanInteractive(*a));

    // The next scene puts it back in its pool, closed and usable.
    world.scenes().LoadScene("NextRoom");
    Frames(2);
    EXPECT_FALSE(chest->gameObject().activeSelf());
    EXPECT_FALSE(chest->hadOpen);
    EXPECT_TRUE(chest->lootList.empty());
    EXPECT_EQ(loot->GenerateChest(ChestType::EndPro, 0, 0, 0, 0), &chest->gameObject()) << "taken out again";
    EXPECT_FALSE(chest->IsEndInteraction());
}

TEST_F(ChestTest, AHurtChestCostsHealthOnce) {
    struct Case {
        bool hearts;
        float hp;
        bool opens;
        float hpAfter;
    };
    const Case cases[] = {{false, 6, true, 2}, {false, 4, false, 4}, {true, 4, true, 3}, {true, 1, false, 1}};
    engine::LogCapture logs;
    for (const Case& c : cases) {
        logic->SetHardModes(c.hearts ? std::vector<std::shared_ptr<GameMode>>{std::make_shared<fakes::HeartsMode>()}
                                     : std::vector<std::shared_ptr<GameMode>>{});
        PlayerObject* p = JoinPlayer({0.3f, 0, 0});
        p->SetCurrentHp(c.hp);
        auto* chest = dynamic_cast<TreasureChestHurt*>(Chest(ChestType::Hurt));
        ASSERT_NE(chest, nullptr);
        EXPECT_EQ(chest->hpCost, c.hearts ? 1 : 4);
        chest->OnInteraction(*p);
        chest->OnInteraction(*p);  // a second use in the same frame
        EXPECT_EQ(chest->isOpening, c.opens) << c.hp;
        EXPECT_FLOAT_EQ(p->CurrentHp(), c.hpAfter) << c.hp << (c.hearts ? " hearts" : "");
        world.Destroy(&p->gameObject());
        logic->ClearPlayer();
    }
}

TEST_F(ChestTest, HitsOnlyShowWhileTheChestIsShut) {
    TreasureChest* chest = Chest();
    Frames(2);
    chest->OnDamage(DamageInfo{});
    Frames(1);
    EXPECT_TRUE(Anim(chest).IsInState("hited"));
    Frames(30);
    chest->OnInteraction(*JoinPlayer());
    Frames(2);
    chest->OnDamage(DamageInfo{});
    Frames(1);
    EXPECT_TRUE(Anim(chest).IsInState("open"));
}

}  // namespace
}  // namespace game::loot_test
