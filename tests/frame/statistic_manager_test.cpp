/*
 * Raises game events and runs world frames, then checks the run totals that the manager keeps in
 * response. The fixture takes the manager from GameManager, and events go through the shared
 * EventDispatcher, so no test calls a counting method itself. Totals are read right after an event
 * is raised, with no frame between, while play time grows only as frames run.
 */
#include <gtest/gtest.h>

#include "frame/events/EventDispatcher.h"
#include "frame/FrameFakes.h"
#include "frame/GameManager.h"
#include "frame/StatisticManager.h"
#include "support/TestSupport.h"

namespace game {
namespace {

struct StatisticTest : testing_support::WorldTest {
    StatisticTest() : stats(GameManager::GetManager<StatisticManager>()) {}
    void Dies(ICreature& c, bool killed = true) { EventDispatcher::Instance().Raise(CreatureDeadBeforeEvent(&c, killed)); }
    StatisticManager* stats;
};

TEST_F(StatisticTest, CountsMonsterDeathsAndBossKeysOnly) {
    ASSERT_NE(stats, nullptr);
    auto* go = world.CreateGameObject("creatures");
    auto* monster = go->AddComponent<fakes::Monster>("monster_ahpple");
    auto* boss = go->AddComponent<fakes::Monster>("monster_cakebase");
    boss->boss = true;
    auto* pet = go->AddComponent<fakes::Monster>("pet_dog", Faction::Player);
    auto* player = go->AddComponent<fakes::Creature>();
    player->faction = Faction::Player;
    Dies(*player);
    Dies(*pet);
    // Both creatures so far have the Player faction, so neither death counts.
    EXPECT_EQ(stats->onceKill, 0);
    Dies(*monster, /*killed=*/false);  // removed without being killed still counts
    Dies(*boss);
    Dies(*boss);
    EXPECT_EQ(stats->onceKill, 3);
    // The key is added once per death, so two deaths of one boss leave it in the list twice.
    EXPECT_EQ(stats->GetBossKeys(), (std::vector<std::string>{"monster_cakebase", "monster_cakebase"}));
}

TEST_F(StatisticTest, CountsLootAndResetsWhenARunStarts) {
    auto& events = EventDispatcher::Instance();
    events.Raise(PlayerLootGoldEvent(30, false));
    events.Raise(PlayerLootGoldEvent(100, true));  // handed over by a player
    events.Raise(PlayerLootCoreEvent(4));
    float time;
    int kill, gold, core;
    stats->GetOnceData(time, kill, gold, core);
    // The 100 raised with true is left out, so gold is 30 and not 130.
    EXPECT_EQ(gold, 30);
    EXPECT_EQ(core, 4);
    events.Raise(GameStartEvent());
    stats->GetOnceData(time, kill, gold, core);
    EXPECT_EQ(gold + core + kill, 0);
    EXPECT_EQ(time, 0);
}

TEST_F(StatisticTest, PlayTimeRunsWithScaledTimeOnly) {
    // 60 frames of 0.02 s make 1.2 s; the tolerance takes up float rounding in the sum.
    Frames(60, 0.02);
    EXPECT_NEAR(stats->oncePlayTime, 1.2, 1e-3);
    engine::Time::SetTimeScale(0);
    Frames(60, 0.02);
    EXPECT_NEAR(stats->oncePlayTime, 1.2, 1e-3);
}

TEST_F(StatisticTest, SavedFormRoundTripsAndMissingMembersReadAsZero) {
    stats->oncePlayTime = 90.5f;
    stats->onceKill = 12;
    stats->onceGold = 340;
    stats->onceCore = 6;
    stats->bossKeyList = {"monster_treeMom"};
    Json saved = stats->Serialize();
    std::vector<std::string> order;
    for (auto it = saved.begin(); it != saved.end(); ++it) order.push_back(it.key());
    // The order of the keys is part of the saved form: sorted by name, BossKeyList would come
    // first.
    EXPECT_EQ(order, (std::vector<std::string>{"OncePlayTime", "OnceKill", "OnceGold", "OnceCore", "BossKeyList"}));

    StatisticManager fresh;
    fresh.LoadData(*StatisticManager::Deserialize(saved));
    EXPECT_EQ(fresh.Serialize(), saved);

    auto partial = StatisticManager::Deserialize(Json{{"OnceKill", 3}});
    EXPECT_EQ(partial->onceKill, 3);
    EXPECT_EQ(partial->onceGold, 0);
    EXPECT_EQ(partial->oncePlayTime, 0);
    EXPECT_TRUE(partial->bossKeyList.empty());
}

}  // namespace
}  // namespace game
