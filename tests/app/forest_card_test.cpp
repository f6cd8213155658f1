// A card from the first chest of a Forest run goes on the weapon, played from
// the binary's start with a virtual controller: the first fight room is
// cleared (its monsters struck down as they come), its chest shows and opens
// at a tap, the player taps the weapon-buff card in its fan, and the card
// takes the first slot and puts its weapon buff on the weapon, which changes
// the weapon's value as the card's row says; the pack page, opened by "Map",
// shows the changed weapon.
//
// Seed 16's first chest draws a reload card. Seed 82's draws none, so it is
// given a damage card before it opens.

#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "app/ForestRun.h"
#include "creatures/BuffCreater.h"
#include "creatures/BuffWeapon.h"
#include "engine/ui/UIText.h"
#include "frame/GlobalConstant.h"
#include "frame/LogicManager.h"
#include "hud/UIPack.h"
#include "hud/UIPackAreas.h"
#include "hud/UITab.h"
#include "loot/LootManager.h"
#include "loot/LootObject.h"
#include "loot/TreasureChest.h"
#include "loot/WeaponBuffItem.h"
#include "player/PlayerObject.h"
#include "ui/UIManager.h"
#include "weapons/Weapon.h"
#include "weapons/WeaponBuff.h"

namespace {

using engine::Vector3;

constexpr const char* kGiven = "weaponbuff_damage";

// What a level-1 card of a class does to the weapon: the value it reads, and
// how much that value rises on a weapon of that table damage.
struct Change {
    const char* className;
    const char* value;
    std::function<float(const game::Weapon&)> read;
    std::function<float(float tableDamage)> rise;
};
const Change kChanges[] = {
    {"WeaponBuffAddDamage", "damage", [](const game::Weapon& w) { return w.damage(); },
     [](float tableDamage) { return tableDamage * 0.1f; }},
    {"WeaponBuffAddReloadRate", "reload rate", [](const game::Weapon& w) { return w.reloadRateMultiple; },
     [](float) { return 0.3f; }},
};

class ForestCardTest : public forest_run::ForestRunTest {
protected:
    void SetUp() override {
        StartRun();
        logic = game::GameManager::GetManager<game::LogicManager>();
        loot = game::GameManager::GetManager<game::LootManager>();
        ASSERT_TRUE(level && logic && loot);
        ASSERT_TRUE(WaitForRoom()) << "the Forest's start room never came";
        TakeThePad();
    }
    // Strikes down every monster that shows until the room opens and `more` agrees.
    bool ClearRoom(const std::function<bool()>& more) {
        return RunUntil([&] {
            for (const auto& m : std::vector<engine::Ref<game::ICreature>>(logic->MonsterList()))
                if (game::ICreature* c = m.get(); c && c->IsAlive()) c->TryDead(true);
            return RoomIn() && !level->IsRoomLocked() && logic->MonsterList().empty() && more();
        });
    }
    bool StandAt(const engine::GameObject& object, const game::IInteraction* target) {
        Player()->transform().SetPosition(object.transform().position() + Vector3{0, -0.6f, 0});
        return RunUntil([&] { return Player()->CurrentInteraction() == target; }, 60);
    }

    game::LogicManager* logic = nullptr;
    game::LootManager* loot = nullptr;
};

TEST_P(ForestCardTest, TheFirstChestsCardGoesOnTheWeaponAndChangesItAsItsRowSays) {
    ASSERT_EQ(level->CurrentRoom()->type, game::RoomCategory::Normal) << "the start room is the first fight";
    ASSERT_TRUE(RunUntil([&] { return level->IsRoomLocked(); }, 600)) << "the start room's encounter never began";
    ASSERT_TRUE(ClearRoom([&] { return ShownChest() != nullptr; })) << "the cleared room shows its chest";

    game::TreasureChest* chest = ShownChest();
    engine::GameObject* cardGO = nullptr;
    for (const auto& l : chest->lootList)
        if (l && l->GetComponent<game::WeaponBuffItem>() && !cardGO) cardGO = l.get();
    if (!cardGO) {
        std::cout << "seed " << GetParam() << ": the chest drew no card; it is given a \"" << kGiven << "\" card\n";
        cardGO = loot->GenerateChestWeaponBuffItem(kGiven);
        ASSERT_TRUE(cardGO);
        chest->AddLoot(cardGO);
    }
    auto* item = cardGO->GetComponent<game::WeaponBuffItem>();
    auto card = item ? std::dynamic_pointer_cast<game::BuffAddWeaponBuff>(item->weaponBuff) : nullptr;
    ASSERT_TRUE(card);
    const std::string key = card->BuffKey();
    const Change* change = nullptr;
    for (const Change& c : kChanges)
        if (card->ClassName() == c.className) change = &c;
    ASSERT_TRUE(change) << "the seed's card " << key << " (" << card->ClassName() << ") changes no value known here";
    EXPECT_EQ(item->Info(), card->GetInfo()) << "the floor card tells what it does";
    EXPECT_FALSE(card->GetInfo().empty());

    ASSERT_TRUE(StandAt(chest->gameObject(), chest));
    TapUse();
    ASSERT_TRUE(RunUntil([&] { return chest->hadOpen; }, 120));
    Frames(90);  // the fan lands
    ASSERT_TRUE(cardGO->activeInHierarchy()) << "the card lies in the fan";

    game::PlayerObject* p = Player();
    game::Weapon* weapon = p->CurrentWeapon();
    ASSERT_TRUE(weapon);
    const float before = change->read(*weapon);
    const float tableDamage = weapon->GetWeaponOriginalDamage();
    ASSERT_GT(tableDamage, 0);
    for (game::BuffAddWeaponBuff* held : p->GetBuffWeaponBuffs()) ASSERT_FALSE(held) << "the run starts without cards";

    auto* floor = cardGO->GetComponent<game::LootObject>();
    ASSERT_TRUE(floor && floor->enabled()) << "the card lies as floor loot";
    ASSERT_TRUE(StandAt(*cardGO, floor));
    TapUse();
    Frames(10);
    EXPECT_FALSE(cardGO->activeSelf()) << "the card is taken";

    const std::vector<game::BuffAddWeaponBuff*> slots = p->GetBuffWeaponBuffs();
    ASSERT_FALSE(slots.empty());
    ASSERT_TRUE(slots[0]) << "the card takes the first slot";
    EXPECT_EQ(slots[0]->BuffKey(), key);
    EXPECT_EQ(slots[0]->Level(), 1);
    auto* onWeapon = dynamic_cast<game::WeaponBuff*>(slots[0]->BuffOn(*weapon));
    ASSERT_TRUE(onWeapon) << "the card's weapon buff is on the weapon";
    EXPECT_EQ(game::BuffCreater::NameOf(*onWeapon), change->className);
    EXPECT_TRUE(onWeapon->IsWeaponIncreaseBuff);
    EXPECT_NEAR(change->read(*weapon), before + change->rise(tableDamage), 1e-4f)
        << "the weapon's " << change->value << " rises as the card's row says";
    std::cout << "seed " << GetParam() << ": " << key << " on " << weapon->keyName << ": " << change->value << " "
              << before << " -> " << change->read(*weapon) << "\n";

    // The pack page's stats area shows the changed weapon and names the card.
    TapMap();
    Frames(30);
    auto* ui = game::GameManager::GetManager<game::UIManager>();
    engine::GameObject* tabGO = ui ? ui->FindWindow(game::GlobalConstant::KeyUITab) : nullptr;
    auto* tab = tabGO ? tabGO->GetComponent<game::UITab>() : nullptr;
    ASSERT_TRUE(tab && tab->uiPack && tab->uiPack->gameObject().activeInHierarchy()) << "Map opens the pack page";
    auto* info = dynamic_cast<game::UIPackPlayerInfo*>(tab->uiPack->uiPackPlayerInfos[0].get());
    ASSERT_TRUE(info && info->damageText && info->infoText);
    EXPECT_EQ(info->damageText->text(), fmt::format("{:.1f}", weapon->damage()));
    EXPECT_NE(info->infoText->text().find(slots[0]->GetInfo()), std::string::npos) << info->infoText->text();
}

INSTANTIATE_TEST_SUITE_P(Seeds, ForestCardTest, ::testing::Values(16u, 82u));

}  // namespace
