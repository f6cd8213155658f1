// The pack page opened in a Forest run by the "Map" action (the pad's Back
// button), and its pictures checked by pixels: the normal page with a card
// on the player's first slot with its description, a card in the store and
// the locked slots grey, the stats of the weapon in hand, and a pick of the
// card; then the seller mode of a card seller
// with its five offers and their prices.

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include <fmt/format.h>

#include "app/ForestRun.h"
#include "creatures/BuffWeapon.h"
#include "engine/core/Template.h"
#include "engine/render/RenderTarget.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "frame/GlobalConstant.h"
#include "hud/UIPack.h"
#include "hud/UIPackAreas.h"
#include "hud/UIPackBuffShow.h"
#include "hud/UIPackCells.h"
#include "hud/UIPackSell.h"
#include "hud/UITab.h"
#include "loot/WeaponIncreaseSeller.h"
#include "player/Inventory.h"
#include "ui/UIManager.h"
#include "weapons/Weapon.h"
#include "WorldShot.h"

namespace {

constexpr engine::Vector2Int kShot{1280, 720};
// The face of an empty card cell (ui/pack/cell) and its rim.
constexpr const char* kCellFace = "#2A3040";
constexpr const char* kCellRim = "#D8D2C0";

bool Near(engine::Color a, engine::Color b, float tol = 0.05f) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}
engine::Color Hex(const char* hex) {
    engine::Color c;
    engine::Color::FromHex(hex, c);
    return c;
}
std::string Shown(engine::Color c) { return fmt::format("{:.0f},{:.0f},{:.0f}", c.r * 255, c.g * 255, c.b * 255); }

// A screen point of a UI element: its centre moved by (dx, dy) pixels (y down).
engine::Vector2Int At(const engine::Component& c, float dx = 0, float dy = 0) {
    const engine::RectTransform* rt = engine::RectTransform::Of(c.gameObject());
    const engine::Vector2 m = rt ? rt->screenRect().center() : engine::Vector2{};
    return {int(m.x + dx), int(m.y + dy)};
}
// The left rim of a cell, at its middle height.
engine::Vector2Int Rim(const engine::Component& c) {
    const engine::RectTransform* rt = engine::RectTransform::Of(c.gameObject());
    const engine::Rect r = rt ? rt->screenRect() : engine::Rect{};
    return {int(r.x + 1), int(r.y + r.height * 0.5f)};
}

class ForestPackTest : public forest_run::ForestRunTest {
protected:
    void SetUp() override {
        StartRun();
        ASSERT_TRUE(level);
        ASSERT_TRUE(WaitForRoom()) << "the Forest's start room never came";
        TakeThePad();
        auto* ui = game::GameManager::GetManager<game::UIManager>();
        engine::GameObject* go = ui ? ui->FindWindow(game::GlobalConstant::KeyUITab) : nullptr;
        tab = go ? go->GetComponent<game::UITab>() : nullptr;
        ASSERT_NE(tab, nullptr);
    }
    std::unique_ptr<engine::RenderTarget> Shoot(const std::string& name) {
        return world_shot::Shoot(world, kShot, BINARY_DIR, name);
    }
    engine::Color Pixel(engine::RenderTarget& shot, engine::Vector2Int p) { return shot.PixelAt(p.x, p.y); }

    game::UITab* tab = nullptr;
};

TEST_P(ForestPackTest, MapOpensThePackPageWithTheCardsAndASellerShowsItsOffers) {
    game::PlayerObject* player = Player();
    ASSERT_TRUE(player);
    auto* logic = game::GameManager::GetManager<game::LogicManager>();
    auto* store = dynamic_cast<game::Inventory*>(logic->GetInventory());
    ASSERT_TRUE(store);
    player->LootBuffWeaponBuff(game::BuffAddWeaponBuff::Checked("weaponbuff_damage", 2, -1), 0);
    store->PutInBuff(game::BuffAddWeaponBuff::Checked("weaponbuff_critRate", 1, -1), 0);
    ASSERT_TRUE(player->GetBuffWeaponBuffs().at(0));
    ASSERT_TRUE(store->GetBuff(0));

    TapMap();
    Frames(30);
    ASSERT_TRUE(tab->gameObject().activeSelf()) << "one release of Map opens the window and does not close it";
    game::UIPack* pack = tab->uiPack.get();
    ASSERT_TRUE(pack && pack->gameObject().activeSelf());
    EXPECT_EQ(tab->index, 1);
    // A step right and back: the card's description shows half a second after the cursor rests on it.
    pack->UIHorizontal(0, true);
    pack->UIHorizontal(0, false);
    Frames(40);
    auto* slots = dynamic_cast<game::UIPackBuffSlot*>(pack->uiPackBuffSlots[0].get());
    auto* info = dynamic_cast<game::UIPackPlayerInfo*>(pack->uiPackPlayerInfos[0].get());
    auto* cells = dynamic_cast<game::UIPackInventory*>(pack->uiPackInventory.get());
    ASSERT_TRUE(slots && info && cells);
    ASSERT_EQ(slots->items.size(), 9u);
    ASSERT_EQ(cells->ItemList().size(), 32u) << "the store shows its 32 cells";
    const int unlocked = player->weaponBuffCountMax.Get();
    ASSERT_GT(unlocked, 1);
    ASSERT_LT(unlocked, 9) << "a run starts with some slots locked";

    const engine::Color packTab = Hex("#D9A441");
    if (auto shot = Shoot("pack_page")) {
        EXPECT_TRUE(Near(shot->PixelAt(545, 40), packTab)) << "the selected pack tab";
        const engine::Color face = Hex(kCellFace);
        // The card on slot 0 and in store cell 0 shows its picture; the next cells are empty.
        using Cell = std::pair<const engine::Component*, const char*>;
        for (const auto& [cell, what] : {Cell{slots->items[0].get(), "slot 0"}, Cell{cells->items[0].get(), "store 0"}}) {
            const engine::Color c = Pixel(*shot, At(*cell, 0, -6));
            EXPECT_FALSE(Near(c, face, 0.08f)) << what << " shows its card: " << Shown(c);
        }
        for (const auto& [cell, what] : {Cell{slots->items[1].get(), "slot 1"}, Cell{cells->items[1].get(), "store 1"}}) {
            const engine::Color c = Pixel(*shot, At(*cell, 0, -6));
            EXPECT_TRUE(Near(c, face, 0.03f)) << what << " is empty: " << Shown(c);
        }
        // Unlocked rims are the light rim; locked ones the same rim greyed.
        const engine::Color open = Pixel(*shot, Rim(*slots->items[1])), locked = Pixel(*shot, Rim(*slots->items[8]));
        EXPECT_TRUE(Near(open, Hex(kCellRim), 0.06f)) << "an open slot's rim " << Shown(open);
        EXPECT_TRUE(Near(locked, Hex(kCellRim) * game::UIPackBuffSlotItem::kLockColor, 0.06f))
            << "a locked slot's rim " << Shown(locked);
        EXPECT_TRUE(Near(shot->PixelAt(640, 180), Hex("#252C3C"), 0.03f)) << "no seller: the plain area on top";
    }
    const game::BuffAddWeaponBuff* onSlot = player->GetBuffWeaponBuffs()[0];
    engine::RectTransform* panel = pack->buffInfo[0].get();
    ASSERT_TRUE(panel && panel->gameObject().activeInHierarchy()) << "the card's description shows";
    auto* description = panel->GetComponent<game::UIPackBuffInfo>();
    ASSERT_TRUE(description && description->text);
    EXPECT_EQ(description->text->text(), onSlot->GetInfo());
    const engine::Rect panelRect = panel->screenRect(), cellRect = slots->items[0]->rectTransform->screenRect();
    EXPECT_NEAR(panelRect.y + panelRect.height, cellRect.y, 1) << "the description stands on the card's cell";
    EXPECT_NEAR(panelRect.center().x, cellRect.center().x, 1);

    // A pick: the card travels with the cursor in the picked-card sign, and goes back on cancel.
    pack->UISubmit(0);
    game::UIPackBuffItemBase* sign = pack->selectSign[0].get();
    ASSERT_TRUE(sign && sign->gameObject().activeInHierarchy());
    ASSERT_TRUE(sign->show) << "the sign carries a card view";
    ASSERT_FALSE(sign->show->buffImages.empty());
    EXPECT_EQ(sign->show->buffImages[0]->lookName(), slots->items[0]->show->buffImages[0]->lookName());
    EXPECT_FALSE(panel->gameObject().activeSelf()) << "a pick hides the description";
    pack->UICancel(0);
    EXPECT_FALSE(sign->gameObject().activeSelf());
    EXPECT_TRUE(tab->gameObject().activeSelf()) << "the first cancel only drops the pick";

    game::Weapon* weapon = player->CurrentWeapon();
    ASSERT_TRUE(weapon);
    ASSERT_TRUE(info->damageText);
    EXPECT_EQ(info->damageText->text(), fmt::format("{:.1f}", weapon->damage())) << "the stats show the weapon in hand";
    EXPECT_NE(info->infoText->text().find(player->GetBuffWeaponBuffs()[0]->GetInfo()), std::string::npos)
        << "the card list names the card on the slot";

    const engine::Template* stall = world.FindTemplate("Prefab/WeaponIncreaseSeller");
    ASSERT_TRUE(stall);
    auto* seller = world.Instantiate(*stall)->GetComponent<game::WeaponIncreaseSeller>();
    ASSERT_TRUE(seller);
    game::EventDispatcher::Instance().Raise(game::WeaponIncreaseSetupEvent(seller));
    Frames(10);
    auto* offers = dynamic_cast<game::UIPackSellArea*>(pack->uiPackSellArea.get());
    ASSERT_TRUE(offers && offers->gameObject().activeInHierarchy());
    ASSERT_EQ(offers->items.size(), size_t(game::WeaponIncreaseSeller::Count));
    EXPECT_EQ(pack->highlightChild[0].get(), offers);
    EXPECT_EQ(pack->highlightIndex[0], 0) << "the player enters on the first offer";
    if (auto shot = Shoot("pack_page_seller")) {
        EXPECT_FALSE(Near(shot->PixelAt(545, 40), packTab)) << "the header is hidden";
        const engine::Color back = Pixel(*shot, At(*offers->items[1], 0, -60));
        for (int i = 0; i < game::WeaponIncreaseSeller::Count; ++i) {
            const game::UIPackSellAreaItem& cell = *offers->items[size_t(i)];
            ASSERT_TRUE(cell.Buff) << "offer " << i;
            EXPECT_EQ(cell.priceText->text(), std::to_string(seller->OfferPrice(i))) << "offer " << i;
            const engine::Color card = Pixel(*shot, At(*cell.image));
            EXPECT_FALSE(Near(card, back, 0.08f)) << "offer " << i << " shows its card: " << Shown(card);
        }
        EXPECT_TRUE(slots->coinGO->activeInHierarchy()) << "the player's coins show beside the offers";
    }

    TapMap();
    Frames(5);
    EXPECT_FALSE(tab->gameObject().activeSelf()) << "Map closes the window again";
    EXPECT_FALSE(tab->isPackSellLock);
}

INSTANTIATE_TEST_SUITE_P(Seeds, ForestPackTest, ::testing::Values(82u));

}  // namespace
