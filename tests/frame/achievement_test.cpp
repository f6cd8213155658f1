/*
 * Drives the achievement service through raised game events and direct calls, then checks the made
 * flags, the progress counts, the stored preference keys and the unlock tips. A fixture fetches
 * the managers in a test world and puts a tip-recording UI manager in place of the usual one.
 * Flags and progress live in the preferences, so tests that run several cases wipe these between
 * rounds. The last test does without the fixture: it builds two worlds in turn on one data folder
 * to show that a stored id outlives its world.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/BuildPaths.h"
#include "frame/DataManager.h"
#include "frame/FrameFakes.h"
#include "frame/GameManager.h"
#include "frame/LogicManager.h"
#include "frame/StatisticManager.h"
#include "frame/data/HalbrookPlayerPrefs.h"
#include "frame/events/EventDispatcher.h"
#include "frame/services/AchievementManager.h"
#include "frame/services/AchievementStats.h"
#include "frame/services/AnalyticsManager.h"
#include "support/TestSupport.h"
#include "ui/UIManager.h"

namespace game {
namespace {

using A = AchievementType;
using C = Character;
using Prefs = HalbrookPlayerPrefs;

// Records the unlock tips asked for.
struct TipUI : UIManager {
    // Static, so a test can read the tips without a pointer to the instance the factory makes. The
    // list also outlives each test, which is why the fixture's constructor clears it.
    static inline std::vector<std::string> tips;
    void OpenUnlockManualTip(const std::string& key) override { tips.push_back(key); }
};

// The members are constructed before the constructor body runs, so the fake UI class is registered
// by the time the body asks for its first manager.
struct AchievementTest : testing_support::WorldTest {
    AchievementTest() {
        engine::BuildPaths::UseDefaultResourcePaths();  // the shipped tables
        fakes::RegisterClasses();
        TipUI::tips.clear();
        achievements = GameManager::GetManager<AchievementManager>();
        data = GameManager::GetManager<DataManager>();
        session.Reclaim();
    }
    // The row is looked up by the enum's text, and the result is null where the tables have none,
    // as for A::None.
    const AchievementDefine* Row(A type) const { return OtherPlatform::FindRow(EnumToString(type)); }
    // Death listeners reach the creature's object, so each key gets one.
    void Dies(const std::string& key, bool killed = true) {
        // The map inserts a null pointer for a new key. Binding it by reference lets the next line
        // store the new monster in the map, so a second death with the same key reuses the same
        // object.
        fakes::Monster*& m = monsters[key];
        if (!m) m = world.CreateGameObject(key)->AddComponent<fakes::Monster>(key);
        EventDispatcher::Instance().Raise(CreatureDeadBeforeEvent(m, killed));
    }
    std::map<std::string, fakes::Monster*> monsters;
    // Which of the given achievements are made.
    std::set<A> Made(std::initializer_list<A> among) const {
        // A set keeps the comparison independent of the order in which the achievements are
        // listed.
        std::set<A> out;
        for (A a : among)
            if (achievements->GetAchievement(a)) out.insert(a);
        return out;
    }

    fakes::ScopedManagerClass<UIManager> ui{"UIManager", [] { return std::make_unique<TipUI>(); }};
    fakes::Session session;
    AchievementManager* achievements = nullptr;
    DataManager* data = nullptr;
};

TEST_F(AchievementTest, TheHundredthFruitDeathMakesTheAchievementWithOneTip) {
    // Guards the dereference that follows. The target of 100 is checked too, because the death
    // counts below are worked out from it.
    ASSERT_NE(Row(A::kill_apple_100), nullptr);
    ASSERT_EQ(Row(A::kill_apple_100)->Progress, 100);
    // The codex shows its own tips for these creatures; count the achievement's.
    auto tips = [] { return std::count(TipUI::tips.begin(), TipUI::tips.end(), "kill_apple_100"); };
    // The loop gives 98 deaths, 49 for each of the two keys, and both feed one counter. The death
    // that was not a kill makes 99, still one short, and the next one reaches 100.
    for (int i = 0; i < 98; ++i) Dies(i % 2 ? "monster_ahpple" : "monster_ahppleLeader");
    Dies("monster_ahppleLeader", /*killed=*/false);  // every death sequence counts
    EXPECT_FALSE(achievements->GetAchievement(A::kill_apple_100));
    EXPECT_EQ(tips(), 0);
    Dies("monster_ahppleLeader");
    EXPECT_TRUE(achievements->GetAchievement(A::kill_apple_100));
    EXPECT_EQ(tips(), 1);
    Dies("monster_ahpple");
    EXPECT_EQ(achievements->GetAchievementProgress(A::kill_apple_100), 101u);
    EXPECT_EQ(tips(), 1) << "made once, tip once";
    EXPECT_EQ(achievements->GetAchievementProgress(A::kill_pear_100), 0u);

    // A single death is enough here, with no count to fill first.
    Dies("monster_treeMom");
    EXPECT_TRUE(achievements->GetAchievement(A::kill_boss_treeMom));
    // Flag and progress are stored under a prefix joined directly to the achievement's name.
    // Changing a prefix or renaming an achievement would lose sight of the values already stored.
    EXPECT_EQ(Prefs::GetBool("ACHIEVEMENT_DATAkill_boss_treeMom"), true) << "the stored key";
    EXPECT_EQ(Prefs::GetInt("ACHIEVEMENT_DATA_PROGRASSkill_apple_100"), 101);
}

// One event feeds two rules: the flag is made at once, while the ten-death count moves to 1 and
// stays unmade.
TEST_F(AchievementTest, TheFirstGameOverMakesItsAchievementAndCountsOne) {
    EventDispatcher::Instance().Raise(GameOverEvent());
    EXPECT_TRUE(achievements->GetAchievement(A::dead_first_time));
    EXPECT_EQ(achievements->GetAchievementProgress(A::dead_10_times), 1u);
    EXPECT_FALSE(achievements->GetAchievement(A::dead_10_times));
}

TEST_F(AchievementTest, AFinishMakesTheAchievementsOfItsDegreeTeamAndCharacters) {
    // Made looks at nothing outside this list, so an achievement that a finish should or should
    // not make has to be added here to be noticed.
    const std::initializer_list<A> clears = {
        A::clear_normal_mode, A::clear_duo,  A::clear_hard_mode_3, A::clear_hard_mode_6, A::clear_hard_mode_10,
        A::clear_alpha,       A::clear_ponpon, A::clear_tokoroa,   A::clear_emy,         A::clear_pandaa,
        A::clear_appleMan,    A::clear_hunter, A::clear_mirai,     A::clear_boborot};
    struct Case {
        const char* what;
        bool bossRush;
        int degree;
        // With no value the event does not say who played. The degree still counts then, but no
        // character achievement is made.
        std::optional<std::vector<C>> characters;
        int teamSize;
        std::set<A> made;
    } cases[] = {
        {"degree 2, lily alone", false, 2, std::vector<C>{C::player_lily}, 1, {}},
        {"degree 10, two players", false, 10, std::vector<C>{C::player_alpha, C::player_emy}, 2,
         {A::clear_hard_mode_3, A::clear_hard_mode_6, A::clear_hard_mode_10, A::clear_duo, A::clear_alpha,
          A::clear_emy}},
        {"degree 0", false, 0, std::vector<C>{C::player_boborot}, 1, {A::clear_normal_mode, A::clear_boborot}},
        {"degree 6, characters not given", false, 6, std::nullopt, 1, {A::clear_hard_mode_3, A::clear_hard_mode_6}},
        {"boss rush", true, 10, std::vector<C>{C::player_alpha, C::player_emy}, 2, {}},
    };
    // The hard-mode steps add up: degree 10 makes 3, 6 and 10, degree 6 makes 3 and 6, and degree
    // 2 reaches none of them.
    for (const Case& c : cases) {
        // Without the wipe, flags from the degree 10 round would still be set in the degree 0
        // round and spoil its comparison.
        Prefs::DeleteAll();
        GameFinishEvent e;
        e.isBossRush = c.bossRush;
        e.hardModeDegree = c.degree;
        e.characters = c.characters;
        e.teamSize = c.teamSize;
        EventDispatcher::Instance().Raise(e);
        EXPECT_EQ(Made(clears), c.made) << c.what;
    }
}

TEST_F(AchievementTest, KeepAllMoneyComparesTheLocalPlayersCoinsWithThoseTakenInTheRun) {
    auto* logic = GameManager::GetManager<LogicManager>();
    auto* stats = GameManager::GetManager<StatisticManager>();
    fakes::Creature* local = fakes::MakeCreature(Faction::Player);
    session.client->localPlayer = engine::MakeRef<IPlayerObject>(local);
    // The run's take stays at 50 in each case; the coins in hand and the player's slot are what
    // change. So 50 coins make the achievement and 49 do not, and with no slot for the local
    // player even 80 coins make nothing.
    stats->onceGold = 50;
    struct Case {
        int coins;
        bool inSlot;
        bool made;
    } cases[] = {{50, true, true}, {49, true, false}, {80, false, false}};
    for (const Case& c : cases) {
        Prefs::DeleteAll();
        // The slot list outlives the round, so the previous slot has to go before the case decides
        // whether to add one.
        logic->GetPlayers().clear();
        if (c.inSlot) logic->GetPlayers().push_back(std::make_shared<fakes::Slot>(0, C::player_alpha, local, 0));
        local->coin = c.coins;
        GameFinishEvent e;
        e.teamSize = 1;
        EventDispatcher::Instance().Raise(e);
        EXPECT_EQ(achievements->GetAchievement(A::keep_all_money), c.made) << c.coins << " coins";
    }
    Prefs::DeleteAll();
    GameFinishEvent rush;
    rush.isBossRush = true;
    // The last case left 80 coins in hand but no slot. Putting the slot back leaves the boss rush
    // flag as the thing under test.
    logic->GetPlayers().push_back(std::make_shared<fakes::Slot>(0, C::player_alpha, local, 0));
    EventDispatcher::Instance().Raise(rush);
    EXPECT_FALSE(achievements->GetAchievement(A::keep_all_money)) << "a boss rush makes nothing";
}

TEST_F(AchievementTest, ProgressEventsAddWhatTheirRulesCount) {
    auto& events = EventDispatcher::Instance();
    // Of the two loot events the first alone counts, so the total is 30 and not 530.
    events.Raise(PlayerLootGoldEvent(30, false));
    events.Raise(PlayerLootGoldEvent(500, true));  // handed over by a player
    events.Raise(RevivePartnerEvent());
    events.Raise(LootRandomChestEvent());
    events.Raise(LootRandomChestEvent());
    EXPECT_EQ(achievements->GetAchievementProgress(A::loot_money_10000), 30u);
    EXPECT_EQ(achievements->GetAchievementProgress(A::dead_medic_master), 1u);
    EXPECT_EQ(achievements->GetAchievementProgress(A::loot_random_chest), 2u);

    ASSERT_FALSE(data->config->Weapon.empty());
    // The unlock goes in through the data manager instead of a hand-raised event, so this also
    // covers the link between the two. One weapon moves both weapon counters and leaves the enemy
    // counter at 0.
    data->SetManualItemUnlock(data->config->Weapon.front().Key);  // raises UnlockItemEvent
    EXPECT_EQ(data->GetManualWeaponUnlockCount(), 1);
    EXPECT_EQ(achievements->GetAchievementProgress(A::unlock_weapon_40), 1u);
    EXPECT_EQ(achievements->GetAchievementProgress(A::unlock_weapon_80), 1u);
    EXPECT_EQ(achievements->GetAchievementProgress(A::unlock_enemy_all), 0u);
}

TEST_F(AchievementTest, ProgressToNeverLowersAndProgressWithoutARowNeverCompletes) {
    ASSERT_EQ(Row(A::loot_random_chest)->Progress, 20);
    // Sets a level instead of adding: 12 then 5 stays at 12, and 20 meets the target.
    achievements->MakeAchievementProgressTo(A::loot_random_chest, 12);
    achievements->MakeAchievementProgressTo(A::loot_random_chest, 5);
    EXPECT_EQ(achievements->GetAchievementProgress(A::loot_random_chest), 12u);
    achievements->MakeAchievementProgressTo(A::loot_random_chest, 20);
    EXPECT_TRUE(achievements->GetAchievement(A::loot_random_chest));

    ASSERT_EQ(Row(A::None), nullptr);
    // With no row there is no target to reach, so even 5000 makes nothing.
    achievements->MakeAchievementProgressAdd(A::None, 5000);
    EXPECT_EQ(achievements->GetAchievementProgress(A::None), 5000u) << "the progress is kept";
    EXPECT_FALSE(achievements->GetAchievement(A::None));
    EXPECT_EQ(TipUI::tips, std::vector<std::string>{"loot_random_chest"});
}

TEST_F(AchievementTest, ResetClearsEveryFlagAndOnlyTheProgressOfRowsWithATarget) {
    achievements->MakeAchievement(A::kill_boss_cake);
    achievements->MakeAchievementProgressAdd(A::kill_apple_100, 100);
    // Both values are written past the service, so that the reset meets leftovers it is expected
    // to keep.
    Prefs::SetInt("ACHIEVEMENT_DATA_PROGRASSkill_boss_cake", 3);  // a row without a target
    Prefs::SetInt("ACHIEVEMENT_DATA_PROGRASSNone", 7);             // no row at all
    achievements->ResetAllAchievement();
    EXPECT_FALSE(achievements->GetAchievement(A::kill_boss_cake));
    EXPECT_FALSE(achievements->GetAchievement(A::kill_apple_100));
    EXPECT_EQ(achievements->GetAchievementProgress(A::kill_apple_100), 0u);
    EXPECT_EQ(achievements->GetAchievementProgress(A::kill_boss_cake), 3u);
    EXPECT_EQ(achievements->GetAchievementProgress(A::None), 7u);
    // This achievement was not made here, so the key shows that the reset writes a value for it
    // instead of removing it.
    EXPECT_TRUE(Prefs::HasKey("ACHIEVEMENT_DATAdead_10_times")) << "every row's flag is written";
}

TEST_F(AchievementTest, StatsHelpersReadTheRow) {
    EXPECT_EQ(AchievementStats::GetAchievementStats(A::dead_10_times), Row(A::dead_10_times)->Stats);
    // The target itself counts as done, and one less does not.
    EXPECT_TRUE(AchievementStats::IsAchievementProgressDone(A::dead_10_times, Row(A::dead_10_times)->Progress));
    EXPECT_FALSE(AchievementStats::IsAchievementProgressDone(A::dead_10_times, Row(A::dead_10_times)->Progress - 1));
    EXPECT_FALSE(AchievementStats::IsAchievementProgressDone(A::None, 1000));
}

// No device identifier is ever used: the first start makes an id of its own,
// later starts (a new world on the same data folder) find it.
TEST(AnalyticsUserId, TheFirstStartStoresAFreshIdAndLaterStartsReuseIt) {
    engine::BuildPaths::UseDefaultResourcePaths();
    testing_support::TempDir dir;
    std::string first;
    {
        engine::World world(1);
        engine::WorldScope scope(world);
        // The path is set before the component exists, so the id is looked up and stored in this
        // folder.
        world.SetDataPath(dir.str());
        auto* analytics = world.CreateGameObject("Analytics")->AddComponent<AnalyticsManager>();
        world.RunFrames(1, 1.0 / 60);
        first = analytics->userId();
        // A search backwards from position 0 can match nowhere but at the start, which makes this
        // a prefix test.
        EXPECT_EQ(first.rfind("HBID_", 0), 0u) << first;
        EXPECT_GT(first.size(), 5u);
        EXPECT_EQ(Prefs::GetString(AnalyticsManager::UserIdKey), first);
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "PLAYERPREFS")) << "stored in memory until the next save";
        EXPECT_EQ(analytics->appId().size(), 16u) << "the setting in content";
        // Until this call the id is in memory alone, and the second world would find nothing to
        // reuse.
        ASSERT_TRUE(Prefs::Save());
    }
    engine::World world(2);
    engine::WorldScope scope(world);
    world.SetDataPath(dir.str());
    EXPECT_EQ(AnalyticsManager::SettleUserId(), first);
}

}  // namespace
}  // namespace game
