// The packed "Config" table file the build makes from content/tables/ holds
// every row the code names by key or ID, with values that follow the rules.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/core/BuildPaths.h"
#include "engine/core/Template.h"
#include "frame/data/Config.h"

namespace game {
namespace {

std::unique_ptr<Config> LoadShippedTables() {
    engine::BuildPaths::UseDefaultResourcePaths();
    auto bytes = engine::Resources::LoadBytes("Config");
    if (!bytes) return nullptr;
    std::string error;
    auto config = Config::Load(*bytes, &error);
    EXPECT_TRUE(config) << error;
    return config;
}

TEST(ContentTables, TheBuildPacksALoadableTableFile) { ASSERT_TRUE(LoadShippedTables()); }

TEST(ContentTables, EveryCharacterHasAPlayerRowWithAValidUnlockPrice) {
    auto config = LoadShippedTables();
    ASSERT_TRUE(config);
    std::set<int> prices;
    for (const EnumName& n : EnumNames<Character>()) {
        auto c = static_cast<Character>(n.value);
        if (c == Character::unknown) continue;
        const PlayerDefine* row = config->GetPlayerByCharacter(c);
        ASSERT_NE(row, nullptr) << n.name;
        EXPECT_EQ(row->Prefab, n.name) << "the template is Player/ + the character's name";
        EXPECT_GT(row->HP, 0) << n.name;
        EXPECT_GE(row->UnlockPrice, -2) << n.name;
        prices.insert(row->UnlockPrice);
    }
    EXPECT_EQ(config->Player.size(), 10u);
    // Someone must be playable from the start, and each progress unlock is used.
    EXPECT_TRUE(prices.count(0));
    EXPECT_TRUE(prices.count(-1));
    EXPECT_TRUE(prices.count(-2));
}

TEST(ContentTables, EveryAchievementHasOneRow) {
    auto config = LoadShippedTables();
    ASSERT_TRUE(config);
    std::set<int> seen;
    for (const AchievementDefine& row : config->Achievement) {
        EXPECT_TRUE(seen.insert(static_cast<int>(row.AchievementType)).second)
            << EnumToString(row.AchievementType) << " twice";
        EXPECT_GE(row.Progress, 0);
    }
    for (const EnumName& n : EnumNames<AchievementType>())
        if (n.value != 0) {
            EXPECT_TRUE(seen.count(n.value)) << n.name << " has no row";
        }
    EXPECT_FALSE(seen.count(0));

    // "All enemies" means every row of the enemy table, once there is one.
    auto all = std::find_if(config->Achievement.begin(), config->Achievement.end(), [](const AchievementDefine& r) {
        return r.AchievementType == AchievementType::unlock_enemy_all;
    });
    ASSERT_NE(all, config->Achievement.end());
    if (!config->Enemy.empty()) {
        EXPECT_EQ(all->Progress, int(config->Enemy.size()));
    }
}

}  // namespace
}  // namespace game
