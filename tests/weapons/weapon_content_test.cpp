// Every weapon row and its template tell the same stats, so a value lives in
// one place in effect; the row's name term exists.

#include <gtest/gtest.h>

#include "engine/core/BuildPaths.h"
#include "engine/core/Template.h"
#include "engine/l10n/Localization.h"
#include "frame/DataManager.h"
#include "frame/GameManager.h"
#include "frame/data/Config.h"
#include "support/TestSupport.h"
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
    }
}

}  // namespace
}  // namespace game
