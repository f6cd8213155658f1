/*
 * Checks how Config::Load turns the bytes of a packed table file into typed rows, and what the
 * lookups on those rows return. TableWriter builds the files in memory, a header first and then
 * rows of indexed fields, so a test can leave fields out, add foreign ones or overwrite single
 * bytes. A file that breaks a bound or repeats an index key gives null and an error text, while a
 * wrong header is only logged and the rows behind it are still read.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "frame/data/Config.h"
#include "frame/data/TableWriter.h"

namespace game {
namespace {

// Table numbers as they stand in front of each row in the file. Row and Record take them as their
// first argument, so they must agree with the numbers the loader uses.
constexpr int kItem = 3, kWeapon = 4, kEnemy = 2, kPlayer = 0;

// The smallest file that loads. Its size also serves as the offset of the first row where a later
// test overwrites bytes.
std::string HeaderOnly() {
    TableWriter w;
    w.Header();
    return w.bytes();
}

TEST(Config, HeaderOnlyFileGivesEmptyTables) {
    auto config = Config::Load(HeaderOnly());
    ASSERT_TRUE(config);
    int rows = 0;
    ForEachTableType([&]<class D>(int, const char*) { rows += int(config->ListOf<D>().size()); });
    EXPECT_EQ(rows, 0);
    EXPECT_EQ(config->GetWeaponByID(1), nullptr);
    EXPECT_EQ(config->GetPlayerByCharacter(Character::player_alpha), nullptr);
}

TEST(Config, RowsCarryingSomeFieldsKeepTheDefaults) {
    TableWriter w;
    w.Header();
    TableWriter weapon;
    weapon.Field(0, int32_t(7));                  // ID
    weapon.Field(18, std::string("gun_pistol"));  // Key
    w.Row(kWeapon, weapon);
    TableWriter item;
    item.Field(0, int32_t(3));
    item.Field(1, std::string());  // a text of length 0
    w.Row(kItem, item);

    auto config = Config::Load(w.bytes());
    ASSERT_TRUE(config);
    const WeaponDefine* gun = config->GetWeaponByID(7);
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(gun->Key, "gun_pistol");
    // Rare, Price and HoldMode were not written, so these are the values a WeaponDefine starts
    // with. The item's price of 50 below comes about the same way.
    EXPECT_EQ(gun->Rare, -1);
    EXPECT_EQ(gun->Price, 0);
    EXPECT_EQ(gun->HoldMode, HoldMode::onehand);
    const ItemDefine* it = config->GetItemByID(3);
    ASSERT_NE(it, nullptr);
    EXPECT_EQ(it->Price, 50);
    EXPECT_EQ(it->Key, "");
}

TEST(Config, EveryFieldKindReadsBackInFileOrder) {
    EnemyDefine e;
    e.ID = 12;
    e.Key = "monster_ahppleLeader";
    e.EnemyCategory = EnemyCategory::Leader;
    e.HP = 140.5f;
    e.DropCoin = 9;
    e.deadPart = true;
    EnemyDefine f = e;
    f.ID = 13;
    f.Key = "monster_pearGod";
    f.EnemyCategory = static_cast<EnemyCategory>(42);  // taken without checking
    TableWriter w;
    w.Header();
    w.Record(kEnemy, e);
    w.Record(kEnemy, f);

    auto config = Config::Load(w.bytes());
    ASSERT_TRUE(config);
    ASSERT_EQ(config->Enemy.size(), 2u);
    const EnemyDefine* leader = config->GetEnemyByKey("monster_ahppleLeader");
    // Compares addresses: the lookup hands out the row inside the table's own list, not a copy, so
    // the pointer is good only while the Config lives.
    ASSERT_EQ(leader, &config->Enemy[0]);
    EXPECT_EQ(leader->ID, 12);
    EXPECT_EQ(leader->EnemyCategory, EnemyCategory::Leader);
    EXPECT_FLOAT_EQ(leader->HP, 140.5f);
    // Not set above, so 2.5 is the default of EnemyDefine.
    EXPECT_FLOAT_EQ(leader->MoveSpeed, 2.5f);
    EXPECT_EQ(leader->DropCoin, 9);
    EXPECT_TRUE(leader->deadPart);
    EXPECT_EQ(static_cast<int>(config->Enemy[1].EnemyCategory), 42);
}

TEST(Config, LookupsWithoutARowGiveTheDefaultOrNothingSilently) {
    auto config = Config::Load(HeaderOnly());
    ASSERT_TRUE(config);
    engine::LogCapture log;
    EXPECT_EQ(config->GetWeaponByID(99), nullptr);
    EXPECT_EQ(log.lines().size(), 0u);

    WeaponDefine fallback;
    // The caller's own object comes back by address, so it has to outlive the use of the result.
    EXPECT_EQ(config->GetWeaponByID(99, &fallback), &fallback);

    std::vector<std::string> lines;
    // Makes a string of its own from each line, since a view need not stay valid after the call.
    config->TableLogger.targets.push_back([&](std::string_view l) { lines.emplace_back(l); });
    config->GetWeaponByID(99);
    config->GetPlayerByCharacter(Character::player_lily);
    config->GetBossRushByKey("monster_cakebase");
    EXPECT_EQ(lines, (std::vector<std::string>{"GetWeaponByID failed, ID: 99",
                                               "GetPlayerByCharacter failed, Character: player_lily",
                                               "GetBossRushByKey failed, Key: monster_cakebase"}));
}

TEST(Config, RepeatedIndexKeysFailTheLoad) {
    // Writes two rows into one table. The parameters are auto because each pair below has another
    // row type.
    auto twoRows = [](int table, auto a, auto b) {
        TableWriter w;
        w.Header();
        w.Record(table, a);
        w.Record(table, b);
        return w.bytes();
    };
    WeaponDefine w1, w2;
    // Each pair repeats just the key under test: the weapons share an ID but not a Key, the
    // enemies a Key and the players a Character. That covers a number, a text and an enum as
    // index.
    w1.ID = w2.ID = 5;
    w2.Key = "other";
    EnemyDefine e1, e2;
    e1.Key = e2.Key = "monster_ahpple";
    e2.ID = 2;
    PlayerDefine p1, p2;
    p1.Character = p2.Character = Character::player_emy;
    p2.ID = 2;
    for (const std::string& bytes :
         {twoRows(kWeapon, w1, w2), twoRows(kEnemy, e1, e2), twoRows(kPlayer, p1, p2)}) {
        std::string error;
        EXPECT_EQ(Config::Load(bytes, &error), nullptr);
        EXPECT_NE(error.find("Duplicate key"), std::string::npos) << error;
    }
    // Tables without an index take repeats.
    PlayerTalentDefine t;
    EXPECT_TRUE(Config::Load(twoRows(1, t, t)));
}

TEST(Config, WrongHeaderIsLoggedAndReadingGoesOn) {
    // The first pair has the right text with a wrong version, the second a wrong text.
    for (auto [text, version] : {std::pair<std::string, int>{"TABTOY", 3}, {"TABTOX", 2}}) {
        TableWriter w;
        w.Header(version, text);
        if (text != "TABTOY") {
            // The version is not read after a wrong text: rows start right after it.
            std::string b = w.bytes();
            w = TableWriter();
            // Drops the four version bytes. Left in, they would be taken for the tag of the first
            // row.
            w.Bytes(b.substr(0, b.size() - 4));
        }
        ItemDefine item;
        item.ID = 4;
        w.Record(kItem, item);
        engine::LogCapture log;
        auto config = Config::Load(w.bytes());
        ASSERT_TRUE(config) << text << version;
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "Can't load config."), 1);
        EXPECT_NE(config->GetItemByID(4), nullptr);
    }
}

TEST(Config, ValuesCrossingTheirBoundFailTheLoad) {
    TableWriter row;
    row.Field(0, int32_t(1));
    row.Field(1, std::string("key"));
    TableWriter good;
    good.Header();
    good.Row(kItem, row);
    // Behind the header come a 4-byte row tag, a 4-byte row length and the body. The body has 8
    // bytes for the ID (tag, value) and 11 for the key (tag, length, three letters), 19 in all.
    const std::string bytes = good.bytes();
    ASSERT_TRUE(Config::Load(bytes));

    std::string longRow = bytes;
    // Overwrites the low byte of the row length: 19 becomes 127, with only 19 bytes left to read.
    longRow[HeaderOnly().size() + 4] = char(0x7F);  // row length past the end of the file
    std::string longText = bytes;
    // Counted from the end: three letters, then the four length bytes. The low one goes from 3 to
    // 64.
    longText[bytes.size() - 3 - 4] = char(0x40);  // the key's length past the row's end
    std::string negative = bytes;
    // Four bytes of 0xFF read as -1 in a signed 32-bit length.
    for (int i = 0; i < 4; ++i) negative[HeaderOnly().size() + 4 + i] = char(0xFF);
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"too short for the header", "\x06\0\0"},
        {"header text longer than the file", std::string("\xFF\0\0\0TABTOY", 10)},
        {"row longer than the file", longRow},
        {"text longer than its row", longText},
        {"negative row length", negative},
        {"cut inside a row", bytes.substr(0, bytes.size() - 2)},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(Config::Load(c.bytes, &error), nullptr) << c.name;
        EXPECT_EQ(error, "Out of struct bound") << c.name;
    }
}

TEST(Config, UnknownTagsAreSkippedAndStrayBytesEndTheBody) {
    TableWriter row;
    row.Field(30, int32_t(5));  // a field the item layout does not have
    // A text has no fixed size, so skipping it means reading its length. The ID written after it
    // comes out as 8 only if the skip ends on the right byte.
    row.Tag(TableType::Text, 31);
    row.Text("unused");
    row.Field(0, int32_t(8));
    TableWriter w;
    w.Header();
    w.Row(kItem, row);
    TableWriter unknownTable;
    w.Row(40, unknownTable);
    w.Bytes("\x01\x02\x03");  // fewer than 4 bytes: no further tag
    auto config = Config::Load(w.bytes());
    ASSERT_TRUE(config);
    ASSERT_EQ(config->Item.size(), 1u);
    EXPECT_EQ(config->Item[0].ID, 8);

    TableWriter bad;
    bad.Header();
    bad.Int(0x7F0000);  // a type code no value has
    std::string error;
    EXPECT_FALSE(Config::Load(bad.bytes() + "abcd", &error));
}

}  // namespace
}  // namespace game
