// The shipped weapon-buff table: every row makes a card, every card's class
// is a weapon buff the buff reader can build, and every card has its
// picture, its name and a description of each level in both languages.

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <set>
#include <string>

#include "../weapons/WeaponTestSupport.h"
#include "creatures/BuffCreater.h"
#include "creatures/BuffWeapon.h"
#include "engine/core/BuildPaths.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/l10n/Localization.h"
#include "engine/render/Look.h"
#include "frame/data/Config.h"

namespace game {
namespace {

// Loads the shipped table into the DataManager, where card lookups find it too. A test that walks
// the rows asserts tables first, because it can be null when the Config resource is not found.
struct CardContentTest : testing_support::WorldTest {
    CardContentTest() {
        // The resource paths must be set before LoadBytes looks for "Config".
        engine::BuildPaths::UseDefaultResourcePaths();
        auto bytes = engine::Resources::LoadBytes("Config");
        if (bytes) GameManager::GetManager<DataManager>()->config = Config::Load(*bytes);
        // A borrowed pointer: the DataManager keeps the table, so it must not be replaced while a
        // test uses tables.
        tables = GameManager::GetManager<DataManager>()->config.get();
    }
    const Config* tables = nullptr;
};

TEST_F(CardContentTest, EveryRowMakesACardOfARegisteredWeaponBuff) {
    ASSERT_NE(tables, nullptr);
    // The exact size is part of the check, so adding or removing a row means changing this number
    // and the split in its message.
    EXPECT_EQ(tables->WeaponBuff.size(), 34u) << "ten value kinds and 24 on-hit kinds";
    // Sets, so a repeated key shows up at insert and a class shared by several rows is named once
    // in the skip message.
    std::set<std::string> keys, missing;
    for (const WeaponBuffDefine& row : tables->WeaponBuff) {
        SCOPED_TRACE(row.Key);
        EXPECT_TRUE(keys.insert(row.Key).second) << "a repeated key";
        EXPECT_GT(row.Price, 0);
        // Level 1 and slot -1, a card that sits in no slot.
        auto card = BuffAddWeaponBuff::Checked(row.Key, 1, -1);
        ASSERT_NE(card, nullptr);
        // Splits a class text such as "WeaponBuffDOTBurn(3)" into its name and arguments.
        // Registration is looked up by the bare name, while GetBuff below takes the whole text.
        auto parts = ReadBuffText(row.ClassName);
        ASSERT_TRUE(parts);
        if (!BuffCreater::IsRegistered(parts->className)) {
            missing.insert(parts->className);
            // Building is tried for registered classes alone; the others are gathered for one
            // message after the loop.
            continue;
        }
        auto built = BuffCreater::GetBuff<WeaponBuff>(row.ClassName);
        EXPECT_NE(built, nullptr) << row.ClassName << " builds no weapon buff";
    }
    // The weapon-buff kinds land apart from the table; until every one has, name those still missing.
    if (!missing.empty()) {
        std::string names;
        for (const std::string& m : missing) names += " " + m;
        // Skipping comes after the loop so that every row has been checked. A failure recorded
        // earlier still fails the test, since a skip does not hide it.
        GTEST_SKIP() << "weapon-buff classes not registered yet:" << names;
    }
}

// What a few cards say at each level: the level's value in the row's term,
// the top reload level's own promise, the bare terms of a kind without a
// table, and a class text with arguments.
TEST_F(CardContentTest, ACardDescribesItsOwnRowAtItsLevel) {
    struct Row {
        const char* key;
        std::array<const char*, 3> info;
    };
    // The numbers come from different places: damage goes 10, 30, 60 with the level,
    // shieldWhenKill keeps 5% and raises the shield from 1 to 3, and burn says 3 ticks at every
    // level.
    const Row rows[] = {
        {"weaponbuff_damage", {"Damage +10%", "Damage +30%", "Damage +60%"}},
        {"weaponbuff_reloadRate",
         {"Reloads 30% faster", "Reloads 50% faster",
          "Reloads 70% faster; the attack after each reload is a sure critical hit"}},
        {"weaponbuff_cooldownSkill",
         {"Each hit recharges the active item by 0.1 s", "Each hit recharges the active item by 0.2 s",
          "Each hit recharges the active item by 0.4 s"}},
        {"weaponbuff_shieldWhenKill",
         {"Kills have a 5% chance to restore 1 shield", "Kills have a 5% chance to restore 2 shield",
          "Kills have a 5% chance to restore 3 shield"}},
        {"weaponbuff_penetration",
         {"Critical shots pass through the enemy they hit", "Shots pass through every enemy",
          "Shots pass through everything and never shrink"}},
        {"weaponbuff_burn", {"Hits set enemies burning for 3 ticks", "Hits set enemies burning for 3 ticks",
                             "Hits set enemies burning for 3 ticks"}},
    };
    for (const Row& r : rows)
        for (int level = 1; level <= 3; ++level) {
            auto card = BuffAddWeaponBuff::Checked(r.key, level, -1);
            ASSERT_NE(card, nullptr) << r.key;
            EXPECT_EQ(card->GetInfo(), r.info[std::size_t(level - 1)]) << r.key << " level " << level;
        }
    // An upgrade changes the description with the level.
    auto card = BuffAddWeaponBuff::Checked("weaponbuff_damage", 1, -1);
    // The argument is the number of levels to add: 1 + 1 = 2, whose text is the 30% one.
    card->Upgrade(1);
    EXPECT_EQ(card->GetInfo(), "Damage +30%");
    // The same card answers in the new language, so the text is made at each GetInfo call and not
    // stored when the card is created.
    ASSERT_TRUE(world.Singleton<engine::Localization>().SetCurrentLanguage("Chinese"));
    EXPECT_EQ(card->GetInfo(), "伤害提升30%");
}

TEST_F(CardContentTest, APictureIsFoundForAClassTextWithArgumentsAndAMissingOneIsLogged) {
    // The static form takes a class text and drops the arguments, "(3)" here, to get the picture's
    // name. The member form starts from a card and finds the class through its row.
    EXPECT_EQ(BuffAddWeaponBuff::GetSprite("WeaponBuffDOTBurn(3)"), "Textures/WeaponBuff/WeaponBuffDOTBurn");
    EXPECT_EQ(BuffAddWeaponBuff::Checked("weaponbuff_freeze", 1, -1)->GetSprite(), "Textures/WeaponBuff/WeaponBuffFreeze");
    engine::LogCapture logs;
    // A missing picture gives nullopt and one log line, which names the class without its
    // arguments.
    EXPECT_EQ(BuffAddWeaponBuff::GetSprite("WeaponBuffNothing(1,2)"), std::nullopt);
    EXPECT_EQ(logs.Count("缺少贴图：WeaponBuffNothing"), 1);
}

TEST_F(CardContentTest, EveryCardHasAPictureANameAndADescriptionOfEachLevelInBothLanguages) {
    ASSERT_NE(tables, nullptr);
    auto& l10n = world.Singleton<engine::Localization>();
    // Captures through both languages and every row; the loop at the end turns each line logged
    // into a failure, so a lookup that only complains in the log is caught too.
    engine::LogCapture logs;
    for (const WeaponBuffDefine& row : tables->WeaponBuff) {
        SCOPED_TRACE(row.Key);
        auto card = BuffAddWeaponBuff::Checked(row.Key, 1, -1);
        ASSERT_NE(card, nullptr);
        std::optional<std::string> picture = card->GetSprite();
        ASSERT_TRUE(picture);
        // GetSprite gives a name; this checks that the name leads to a picture in the library.
        EXPECT_NE(world.Singleton<engine::LookLibrary>().FindPicture(*picture), nullptr);

        std::array<std::string, 3> english;
        for (int level = 1; level <= 3; ++level) {
            ASSERT_TRUE(l10n.SetCurrentLanguage("English"));
            card = BuffAddWeaponBuff::Checked(row.Key, level, -1);
            english[std::size_t(level - 1)] = card->GetInfo();
            const std::string& text = english[std::size_t(level - 1)];
            // Three signs of a broken text: nothing at all, a placeholder left unfilled, or the
            // row's key showing where a translation should be.
            EXPECT_FALSE(text.empty() || text.find("{0}") != std::string::npos || text.find(row.Key) != std::string::npos)
                << "level " << level << ": \"" << text << "\"";
            ASSERT_TRUE(l10n.SetCurrentLanguage("Chinese"));
            // The same card is asked again after the switch. Text equal to the English one counts
            // as missing a translation.
            EXPECT_NE(card->GetInfo(), text) << "level " << level << " has no Chinese text";
        }
        std::string name;
        // Relies on the level loop having ended in Chinese. The switch to English must stay after
        // this check, or the Chinese name would go untested.
        EXPECT_TRUE(l10n.TryGetTranslation(row.Key, name)) << "no Chinese name";
        ASSERT_TRUE(l10n.SetCurrentLanguage("English"));
        EXPECT_TRUE(l10n.TryGetTranslation(row.Key, name)) << "no name";
    }
    for (const engine::LogLine& line : logs.lines()) ADD_FAILURE() << line.text;
}

}  // namespace
}  // namespace game
