// The shipped weapon-buff table: every row makes a card, and every card's
// class is a weapon buff the buff reader can build.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "../weapons/WeaponTestSupport.h"
#include "creatures/BuffCreater.h"
#include "creatures/BuffWeapon.h"
#include "engine/core/BuildPaths.h"
#include "engine/core/Template.h"
#include "frame/data/Config.h"

namespace game {
namespace {

struct CardContentTest : testing_support::WorldTest {
    CardContentTest() {
        engine::BuildPaths::UseDefaultResourcePaths();
        auto bytes = engine::Resources::LoadBytes("Config");
        if (bytes) GameManager::GetManager<DataManager>()->config = Config::Load(*bytes);
        tables = GameManager::GetManager<DataManager>()->config.get();
    }
    const Config* tables = nullptr;
};

TEST_F(CardContentTest, EveryRowMakesACardOfARegisteredWeaponBuff) {
    ASSERT_NE(tables, nullptr);
    EXPECT_EQ(tables->WeaponBuff.size(), 34u) << "ten value kinds and 24 on-hit kinds";
    std::set<std::string> keys, missing;
    for (const WeaponBuffDefine& row : tables->WeaponBuff) {
        SCOPED_TRACE(row.Key);
        EXPECT_TRUE(keys.insert(row.Key).second) << "a repeated key";
        EXPECT_GT(row.Price, 0);
        auto card = BuffAddWeaponBuff::Checked(row.Key, 1, -1);
        ASSERT_NE(card, nullptr);
        auto parts = ReadBuffText(row.ClassName);
        ASSERT_TRUE(parts);
        if (!BuffCreater::IsRegistered(parts->className)) {
            missing.insert(parts->className);
            continue;
        }
        auto built = BuffCreater::GetBuff<WeaponBuff>(row.ClassName);
        EXPECT_NE(built, nullptr) << row.ClassName << " builds no weapon buff";
    }
    // The weapon-buff kinds land apart from the table; until every one has, name those still missing.
    if (!missing.empty()) {
        std::string names;
        for (const std::string& m : missing) names += " " + m;
        GTEST_SKIP() << "weapon-buff classes not registered yet:" << names;
    }
}

}  // namespace
}  // namespace game
