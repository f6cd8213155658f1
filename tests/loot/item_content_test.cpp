// The authored pick-ups and items as the loot service finds them: the pool
// keys of the coins and the core, the item templates behind the item table's
// rows, and what each template starts as.

#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <iterator>
#include <set>
#include <algorithm>
#include <string>

#include "engine/core/BuildPaths.h"
#include "creatures/Buff.h"
#include "creatures/BuffCreater.h"
#include "engine/core/Template.h"
#include "engine/render/Renderer.h"
#include "frame/data/Config.h"
#include "frame/pool/PoolManager.h"
#include "loot/BossCore.h"
#include "loot/Coin.h"
#include "loot/ConsumableItem.h"
#include "loot/LootObject.h"
#include "loot/SaleItem.h"
#include "loot/WeaponBuffItem.h"
#include "support/TestSupport.h"

namespace game {
namespace {

// Checks the authored data against itself: a pool key or a table row leads to a template path,
// Make builds that template in the test world, and the components found on it are compared with
// the row. The tables come from the generated Config.bytes, and the resource paths are set in the
// constructor because both the templates and that file are located through them. Buff texts are
// also built through BuffCreater, and kinds that are not registered in this build are reported and
// passed over.
struct ItemContentTest : testing_support::WorldTest {
    ItemContentTest() { engine::BuildPaths::UseDefaultResourcePaths(); }
    // Gives null when no template is found, so that a test can fail with the path in its message.
    engine::GameObject* Make(const std::string& path) {
        const engine::Template* t = engine::Resources::Load(path);
        return t ? world.Instantiate(*t) : nullptr;
    }
    // The first entry with the key wins, and an unknown key gives an empty path, which the caller
    // asserts against.
    static std::string PoolTemplate(const std::string& key) {
        for (const PoolObject& o : PoolRegistration::Load().prefabPool)
            if (o.key == key) return o.prefab;
        return {};
    }
};

TEST_F(ItemContentTest, TheCoinsAndTheCoreArePooledWithTheirValues) {
    struct Case {
        const char* key;
        int value;  // 0: a core
    };
    // The value also selects the branch below: 10 and 1 are checked as coins, 0 as a core. A coin
    // worth nothing could therefore not be listed here.
    for (const Case& c : {Case{"CoinGold", 10}, Case{"CoinSilver", 1}, Case{"Core", 0}}) {
        const std::string path = PoolTemplate(c.key);
        ASSERT_FALSE(path.empty()) << c.key;
        engine::GameObject* go = Make(path);
        ASSERT_TRUE(go) << path;
        // Looked up by the base type, so the fall and the renderer are checked the same way for
        // coins and cores.
        DropObject* drop = go->GetComponent<DropObject>();
        ASSERT_TRUE(drop) << path;
        EXPECT_FLOAT_EQ(drop->gravity, -0.004f) << path;
        EXPECT_TRUE(drop->sr) << path;
        if (c.value) {
            auto* coin = go->GetComponent<Coin>();
            ASSERT_TRUE(coin) << path;
            EXPECT_EQ(coin->value, c.value) << path;
            EXPECT_TRUE(coin->lootSound) << path;
        } else {
            auto* core = go->GetComponent<BossCore>();
            ASSERT_TRUE(core) << path;
            EXPECT_TRUE(core->lootSound);
            EXPECT_FLOAT_EQ(core->magnetRange, 2.5f);
        }
    }
}

TEST_F(ItemContentTest, EveryItemRowNamesATemplateOfItsIdThatStartsOffTheFloorAndOffSale) {
    // Opened as binary so that no platform translates line endings inside the data.
    std::ifstream in(std::string(engine::BuildPaths::GeneratedDir()) + "/Config.bytes", std::ios::binary);
    ASSERT_TRUE(in);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The config owns the tables, so it must outlive the row references used in the loops.
    std::unique_ptr<Config> config = Config::Load(bytes);
    ASSERT_TRUE(config);
    // Guards the loop below, which would pass without checking anything if the table came out
    // empty.
    ASSERT_GE(config->Item.size(), 5u);
    for (const ItemDefine& row : config->Item) {
        // Ids name one template across the tables, a weapon winning a tie:
        // an item sharing a weapon's id would come out as that weapon.
        for (const WeaponDefine& weapon : config->Weapon)
            EXPECT_NE(weapon.ID, row.ID) << row.Prefab << " shares its id with " << weapon.Key;
        // Prefab holds the name without its folder, so the folder is put in front here.
        engine::GameObject* go = Make("Item/" + row.Prefab);
        ASSERT_TRUE(go) << row.Prefab;
        auto* item = go->GetComponent<Item>();
        ASSERT_TRUE(item) << row.Prefab;
        EXPECT_EQ(item->id, row.ID) << row.Prefab;
        EXPECT_EQ(item->keyName, row.Key) << row.Prefab;
        EXPECT_EQ(item->price, row.Price) << row.Prefab;
        EXPECT_TRUE(item->lootSound) << row.Prefab;
        // The component must exist and be switched off. GetComponent returns disabled components
        // too, so both can be checked, here and for the sale component.
        auto* loot = go->GetComponent<LootObject>();
        ASSERT_TRUE(loot) << row.Prefab;
        EXPECT_FALSE(loot->enabled()) << row.Prefab << ": floor loot is switched on by whoever lays it out";
        auto* sale = go->GetComponent<SaleItem>();
        ASSERT_TRUE(sale) << row.Prefab;
        EXPECT_FALSE(sale->enabled()) << row.Prefab << ": goods made for a shop are switched on by its slot";
    }
    auto* candy = Make("Item/Candy")->GetComponent<HealItem>();
    ASSERT_TRUE(candy);
    EXPECT_FLOAT_EQ(candy->healValue, 2);
    EXPECT_TRUE(Make("Item/Star")->GetComponent<StarItem>());
    EXPECT_TRUE(Make("Item/ItemWeaponBuff")->GetComponent<WeaponBuffItem>()->spriteRenderer);
}

// The caller owns the result. A file that cannot be opened gives null, so callers assert on it
// before they read a table.
std::unique_ptr<Config> LoadConfig() {
    std::ifstream in(std::string(engine::BuildPaths::GeneratedDir()) + "/Config.bytes", std::ios::binary);
    if (!in) return nullptr;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Config::Load(bytes);
}

TEST_F(ItemContentTest, EveryRelicIsARowWhoseTemplateAgreesAndWhoseBuffIsPermanent) {
    std::unique_ptr<Config> config = LoadConfig();
    ASSERT_TRUE(config);
    // This template is only a carrier for the list of relic paths, which are full paths that
    // already include the folder.
    auto* relics = Make("Item/MonumentItemData")->GetComponent<MonumentItemData>();
    ASSERT_TRUE(relics);
    EXPECT_EQ(relics->monumentItems.size(), 13u);
    // Sets drop duplicates, so the size of buffs at the end tells how many different kinds the
    // relics use.
    std::set<std::string> keys, buffs;
    for (const std::string& path : relics->monumentItems) {
        SCOPED_TRACE(path);
        engine::GameObject* go = Make(path);
        ASSERT_TRUE(go);
        auto* relic = go->GetComponent<MonumentItem>();
        ASSERT_TRUE(relic);
        // The search runs from path to row, the reverse of the item test, so a relic that is
        // listed but has no row is caught.
        const auto row = std::find_if(config->Item.begin(), config->Item.end(),
                                      [&](const ItemDefine& r) { return "Item/" + r.Prefab == path; });
        ASSERT_NE(row, config->Item.end()) << "a row names the template";
        EXPECT_EQ(relic->id, row->ID);
        EXPECT_GE(row->ID, 1006);
        EXPECT_EQ(relic->keyName, row->Key);
        EXPECT_EQ(relic->buff, row->Buff);
        EXPECT_EQ(relic->price, row->Price);
        EXPECT_GE(row->LootLevel, 1);
        EXPECT_FALSE(relic->infoTerm.empty());
        auto* look = go->GetComponent<engine::LookRenderer>();
        ASSERT_TRUE(look);
        EXPECT_TRUE(look->look()) << look->lookName();
        keys.insert(row->Key);
        const std::string kind = ReadBuffText(row->Buff)->className;
        // Recorded before the registration check, so a kind that is not built here still counts
        // toward the 13.
        buffs.insert(kind);
        if (!BuffCreater::IsRegistered(kind)) {
            std::cout << path << ": " << kind << " is not built here; skipped\n";
            continue;
        }
        // Asking for a ResidentBuff is the check for permanence: a buff of another kind must not
        // come back as one.
        std::unique_ptr<ResidentBuff> buff = BuffCreater::GetBuff<ResidentBuff>(row->Buff);
        EXPECT_TRUE(buff) << row->Buff;
    }
    for (const char* key : {"item_hpUp", "item_lootMoreMoney", "item_magnetMoney", "item_hurtStunEnemy"})
        EXPECT_TRUE(keys.contains(key)) << key;
    // With 13 paths in the list, 13 distinct class names mean that no two relics share a kind.
    EXPECT_EQ(buffs.size(), 13u) << "one relic of each kind";
}

TEST_F(ItemContentTest, EveryBuffTextInTheTablesBuildsForTheKindsThatExist) {
    std::unique_ptr<Config> config = LoadConfig();
    ASSERT_TRUE(config);
    // The label in where serves only the failure messages and the skip notes. The flag decides
    // which way the text is built further down.
    struct Text {
        std::string where, text;
        bool creatureBuff;  // else a weapon buff
    };
    std::vector<Text> texts;
    // Texts are gathered from every table first, empty ones included, so that the skipping and
    // building rules stand in one loop.
    for (const ItemDefine& r : config->Item) texts.push_back({"Item " + r.Key, r.Buff, true});
    for (const PlayerDefine& r : config->Player) texts.push_back({"Player spawn buff", r.SpawnBuff, true});
    for (const EnemyDefine& r : config->Enemy) texts.push_back({"Enemy " + r.Key, r.SpawnBuff, true});
    for (const PlayerTalentDefine& r : config->PlayerTalent) texts.push_back({"PlayerTalent", r.Buff, true});
    for (const ColosseumBuffDefine& r : config->ColosseumBuff) texts.push_back({"ColosseumBuff " + r.Key, r.Buff, true});
    for (const WeaponDefine& r : config->Weapon) {
        // A weapon names its weapon buffs split by "/".
        for (size_t at = 0; at < r.Buff.size();) {
            // find gives npos after the last "/", and min turns that into the end of the text. For
            // "A(1)/B(2)" the first piece is characters 0 to 3 and the next starts at 5; its end
            // is 9, so at becomes 10 and the loop stops. An empty text never enters the loop.
            const size_t end = std::min(r.Buff.find('/', at), r.Buff.size());
            texts.push_back({"Weapon " + r.Key, r.Buff.substr(at, end - at), false});
            at = end + 1;
        }
    }
    int built = 0;
    for (const Text& t : texts) {
        // An empty text means that the row has no buff, which is allowed.
        if (t.text.empty()) continue;
        SCOPED_TRACE(t.where + ": " + t.text);
        const std::optional<BuffTextParts> parts = ReadBuffText(t.text);
        // Stops the test on a text that cannot be read, because parts is dereferenced right after.
        ASSERT_TRUE(parts);
        if (!BuffCreater::IsRegistered(parts->className)) {
            std::cout << t.where << ": " << parts->className << " is not built here; skipped\n";
            continue;
        }
        // Creature buffs are requested as a Buff, so a weapon buff placed in one of those tables
        // should fail here. Weapon texts go through the untyped Create.
        if (t.creatureBuff)
            EXPECT_TRUE(BuffCreater::GetBuff<Buff>(t.text));
        else
            EXPECT_TRUE(BuffCreater::Create(t.text));
        ++built;
    }
    // Skipped kinds do not count, so the test cannot pass by skipping nearly everything.
    EXPECT_GE(built, 10);
}

}  // namespace
}  // namespace game
