// Every weapon row and its template tell the same stats, so a value lives in
// one place in effect; the row's name term exists. Templates start off the
// floor, and the table keeps every level's rarity window stocked.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "engine/core/BuildPaths.h"
#include "engine/core/Template.h"
#include "engine/l10n/Localization.h"
#include "frame/DataManager.h"
#include "frame/GameManager.h"
#include "frame/data/Config.h"
#include "support/TestSupport.h"
#include "engine/physics/Collider2D.h"
#include "weapons/MeleeWeapon.h"
#include "weapons/RangedWeapon.h"

namespace game {
namespace {

struct WeaponContent : testing_support::WorldTest {
    WeaponContent() { engine::BuildPaths::UseDefaultResourcePaths(); }
};

TEST_F(WeaponContent, EveryRowAgreesWithItsTemplate) {
    DataManager* data = GameManager::GetManager<DataManager>();
    ASSERT_TRUE(data && data->config);
    ASSERT_GE(data->config->Weapon.size(), 5u);
    for (const WeaponDefine& row : data->config->Weapon) {
        SCOPED_TRACE(row.Key);
        const engine::Template* t = data->GetPrefabByKey(row.Key);
        ASSERT_TRUE(t);
        engine::GameObject* go = world.Instantiate(*t);
        auto* w = go->GetComponent<Weapon>();
        ASSERT_TRUE(w);
        EXPECT_EQ(w->keyName, row.Key);
        EXPECT_FLOAT_EQ(w->damage(), row.Damage);
        EXPECT_FLOAT_EQ(w->critRate(), row.CritRate);
        EXPECT_FLOAT_EQ(w->attackInterval(), row.AttackInterval);
        EXPECT_FLOAT_EQ(w->reloadTime, row.ReloadTime);
        EXPECT_FLOAT_EQ(w->range(), row.Range);
        EXPECT_FLOAT_EQ(w->recoil, row.Recoil);
        EXPECT_FLOAT_EQ(w->force, row.Force);
        EXPECT_EQ(w->holdMode, row.HoldMode);
        EXPECT_EQ(w->price, row.Price);
        if (auto* r = dynamic_cast<RangedWeapon*>(w)) {
            EXPECT_FLOAT_EQ(r->magazineCapacity, row.MagazineCapacity);
            EXPECT_EQ(r->isEnergyAmmo, row.IsEnergyAmmo);
            EXPECT_FLOAT_EQ(r->shotSpeed, row.ShotSpeed);
            EXPECT_FLOAT_EQ(r->accuracy, row.Accuracy);
        }
        // Shops and generators switch floor loot and sale on for what they lay
        // out; a template that starts as floor loot would be free goods.
        const engine::Component* loot = w->LootComponent();
        if (row.Rare >= 0) {
            EXPECT_TRUE(loot) << "a player's weapon can lie on the floor";
        }
        if (loot) {
            EXPECT_FALSE(loot->enabled());
        }
        if (const engine::Component* sale = w->SaleComponent()) {
            EXPECT_FALSE(sale->enabled());
        }
    }
}

// The loot service draws a level weapon of rarity clamp(min + 2L - 1, 2, 8) to
// clamp(max + 2L + 1, 2, 9) at loot level L; chests and shops use offsets
// (0, 0), the boss chest (2, 0). A window with fewer than two weapons always
// available repeats one weapon or comes up empty.
TEST_F(WeaponContent, EveryLevelWindowHoldsTwoWeaponsAlwaysAvailable) {
    DataManager* data = GameManager::GetManager<DataManager>();
    ASSERT_TRUE(data && data->config);
    struct Window {
        int minOffset, maxOffset, level, lowest, highest;
    };
    const Window windows[] = {
        {0, 0, 1, 2, 3}, {0, 0, 2, 3, 5}, {0, 0, 3, 5, 7}, {0, 0, 4, 7, 9},
        {2, 0, 1, 3, 3}, {2, 0, 2, 5, 5}, {2, 0, 3, 7, 7}, {2, 0, 4, 8, 9},
    };
    for (const Window& w : windows) {
        SCOPED_TRACE(testing::Message() << "offsets (" << w.minOffset << ", " << w.maxOffset << ") level " << w.level);
        ASSERT_EQ(std::clamp(w.minOffset + 2 * w.level - 1, 2, 8), w.lowest);
        ASSERT_EQ(std::clamp(w.maxOffset + 2 * w.level + 1, 2, 9), w.highest);
        int count = 0;
        for (const WeaponDefine& row : data->config->Weapon)
            if (row.LockLevel == 0 && row.Rare >= w.lowest && row.Rare <= w.highest && data->GetPrefabByKey(row.Key))
                ++count;
        EXPECT_GE(count, 2);
    }
}

// A swing is made `range` ahead of its holder; one whose area stops short of
// the holder misses the enemy standing right in front.
TEST_F(WeaponContent, EveryMeleeSwingReachesBackToItsHolder) {
    DataManager* data = GameManager::GetManager<DataManager>();
    ASSERT_TRUE(data && data->config);
    int melee = 0;
    for (const WeaponDefine& row : data->config->Weapon) {
        const engine::Template* t = data->GetPrefabByKey(row.Key);
        auto* w = t ? world.Instantiate(*t)->GetComponent<MeleeWeapon>() : nullptr;
        if (!w) continue;
        SCOPED_TRACE(row.Key);
        ++melee;
        const engine::Template* swing = engine::Resources::Load(w->damageEntity);
        ASSERT_TRUE(swing);
        auto* area = world.Instantiate(*swing)->GetComponent<engine::CircleCollider2D>();
        ASSERT_TRUE(area);
        EXPECT_LE(w->range() - area->radius(), 0.8f);
    }
    EXPECT_GE(melee, 2);
}

// A rarer weapon costs more than every weapon of a lower rarity, so its sale
// pays more too.
TEST_F(WeaponContent, PricesRiseWithRarity) {
    DataManager* data = GameManager::GetManager<DataManager>();
    ASSERT_TRUE(data && data->config);
    std::map<int, std::pair<int, int>> byRare;  // rarity -> cheapest, dearest
    for (const WeaponDefine& row : data->config->Weapon) {
        if (row.Rare < 0) continue;
        auto it = byRare.try_emplace(row.Rare, row.Price, row.Price).first;
        it->second = {std::min(it->second.first, row.Price), std::max(it->second.second, row.Price)};
        EXPECT_GT(row.Price, 0) << row.Key;
    }
    for (auto it = byRare.begin(); std::next(it) != byRare.end(); ++it)
        EXPECT_LT(it->second.second, std::next(it)->second.first) << "rarity " << it->first << " against the next";
}

}  // namespace
}  // namespace game
