// The authored pick-ups and items as the loot service finds them: the pool
// keys of the coins and the core, the item templates behind the item table's
// rows, and what each template starts as.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/BuildPaths.h"
#include "engine/core/Template.h"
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

struct ItemContentTest : testing_support::WorldTest {
    ItemContentTest() { engine::BuildPaths::UseDefaultResourcePaths(); }
    engine::GameObject* Make(const std::string& path) {
        const engine::Template* t = engine::Resources::Load(path);
        return t ? world.Instantiate(*t) : nullptr;
    }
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
    for (const Case& c : {Case{"CoinGold", 10}, Case{"CoinSilver", 1}, Case{"Core", 0}}) {
        const std::string path = PoolTemplate(c.key);
        ASSERT_FALSE(path.empty()) << c.key;
        engine::GameObject* go = Make(path);
        ASSERT_TRUE(go) << path;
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
    std::ifstream in(std::string(engine::BuildPaths::GeneratedDir()) + "/Config.bytes", std::ios::binary);
    ASSERT_TRUE(in);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::unique_ptr<Config> config = Config::Load(bytes);
    ASSERT_TRUE(config);
    ASSERT_GE(config->Item.size(), 5u);
    for (const ItemDefine& row : config->Item) {
        // Ids name one template across the tables, a weapon winning a tie:
        // an item sharing a weapon's id would come out as that weapon.
        for (const WeaponDefine& weapon : config->Weapon)
            EXPECT_NE(weapon.ID, row.ID) << row.Prefab << " shares its id with " << weapon.Key;
        engine::GameObject* go = Make("Item/" + row.Prefab);
        ASSERT_TRUE(go) << row.Prefab;
        auto* item = go->GetComponent<Item>();
        ASSERT_TRUE(item) << row.Prefab;
        EXPECT_EQ(item->id, row.ID) << row.Prefab;
        EXPECT_EQ(item->keyName, row.Key) << row.Prefab;
        EXPECT_EQ(item->price, row.Price) << row.Prefab;
        EXPECT_TRUE(item->lootSound) << row.Prefab;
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
    auto* relics = Make("Item/MonumentItemData")->GetComponent<MonumentItemData>();
    ASSERT_TRUE(relics);
    EXPECT_TRUE(relics->monumentItems.empty());
}

}  // namespace
}  // namespace game
