// The binary's Forest run, headless: in the first fight room (the start
// room, or one beside it that the player walks into) any monsters its waves bring are killed (their
// coins fly to the player), the cleared room shows its chest, and the player
// opens it with the use button: its loot lies in the room's holder and its
// coins reach the player.

#include <gtest/gtest.h>

#include "app/ForestRun.h"
#include "frame/GameManager.h"
#include "frame/LogicManager.h"
#include "level/LevelManager.h"
#include "level/LevelMap.h"
#include "loot/Coin.h"
#include "loot/LootManager.h"
#include "loot/TreasureChest.h"
#include "player/PlayerObject.h"

namespace {

using engine::Vector3Int;

class ForestChestTest : public forest_run::ForestRunTest {
protected:
    void SetUp() override {
        StartRun();
        loot = game::GameManager::GetManager<game::LootManager>();
        logic = game::GameManager::GetManager<game::LogicManager>();
        ASSERT_TRUE(level && loot && logic);
        ASSERT_TRUE(WaitForRoom());
        TakeThePad();
    }
    // Walks out through the exit toward `to` and waits for its scene.
    void WalkTo(const game::RoomNode& to) {
        ASSERT_NO_FATAL_FAILURE(WalkToward(to));
        ASSERT_TRUE(WaitForRoom());
    }

    game::LootManager* loot = nullptr;
    game::LogicManager* logic = nullptr;
};

TEST_P(ForestChestTest, AClearedFightRoomPaysCoinsAndShowsAChestThatOpens) {
    // The start room may itself be a fight; else the first fight room beside it.
    game::RoomNode* fight = level->CurrentRoom()->type == game::RoomCategory::Normal ? level->CurrentRoom() : nullptr;
    for (Vector3Int dir : level->CurrentRoom()->connectDirs)
        if (game::RoomNode* n = level->Map()->GetNode(level->CurrentRoom()->pos + dir);
            !fight && n && !n->IsVirtual && n->type == game::RoomCategory::Normal)
            fight = n;
    if (!fight) GTEST_SKIP() << "no fight room at or beside the start";
    if (fight != level->CurrentRoom()) {
        ASSERT_TRUE(RunUntil([&] { return !level->IsRoomLocked(); }));
        ASSERT_NO_FATAL_FAILURE(WalkTo(*fight));
    }
    const int coinsBefore = Player()->Coin();

    // The waves come; every monster that shows is killed until the room opens.
    int kills = 0;
    ASSERT_TRUE(RunUntil([&] {
        for (const auto& m : std::vector<engine::Ref<game::ICreature>>(logic->MonsterList()))
            if (game::ICreature* c = m.get(); c && c->IsAlive() && c->TryDead(true)) ++kills;
        return !level->IsRoomLocked() && RoomIn() && logic->MonsterList().empty() && ShownChest();
    }));
    game::TreasureChest* chest = ShownChest();
    EXPECT_EQ(chest->chestType, game::ChestType::Normal);
    // The player goes to where the kills' coins lie; they fly to it.
    const bool dropped = !game::CoinList::Current().coins.empty();
    EXPECT_TRUE(RunUntil(
        [&] {
            const auto& coins = game::CoinList::Current().coins;
            if (coins.empty()) return true;
            Player()->transform().SetPosition(coins.front()->Position());
            return false;
        },
        900));
    if (dropped) {
        EXPECT_GT(Player()->Coin(), coinsBefore) << kills << " kills: their coins reach the player";
    }

    const size_t held = chest->lootList.size();
    const int coinsBeforeChest = Player()->Coin();
    // The player walks up to it and presses use.
    Player()->transform().SetPosition(chest->transform().position() + engine::Vector3{0, -0.6f, 0});
    ASSERT_TRUE(RunUntil([&] { return Player()->CurrentInteraction() == chest; }, 60));
    TapUse();
    ASSERT_TRUE(RunUntil([&] { return chest->hadOpen; }, 120));
    Frames(90);
    engine::Transform* holder = loot->Holder(level->CurrentRoom()->pos);
    ASSERT_TRUE(holder);
    int loose = 0;
    for (engine::Transform* t : holder->children()) loose += t->gameObject().activeSelf();
    EXPECT_GE(loose, int(held)) << "its loot lies in the room";
    const int paid = game::LootManager::CeilProduct(loot->UpgradeMoney, chest->coinDrop);
    EXPECT_TRUE(RunUntil([&] { return Player()->Coin() >= coinsBeforeChest + paid; }, 900))
        << "the chest's " << chest->coinDrop << " coins reach the player";
}

INSTANTIATE_TEST_SUITE_P(Seeds, ForestChestTest, ::testing::Values(3u, 17u, 101u));

}  // namespace
