// The pack page's sell area over a weapon-buff seller, on a world without a
// session: what each offer cell shows at and without the discount, and the
// purchase from a cell with its looks, its lock and the page's redraw.

#include <gtest/gtest.h>

#include "LootTestSupport.h"
#include "creatures/BuffWeapon.h"
#include "engine/animator/Animator.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UICanvas.h"
#include "engine/ui/UIText.h"
#include "hud/UIPackSell.h"
#include "loot/WeaponIncreaseSeller.h"

namespace game::loot_test {
namespace {

using engine::GameObject;

// The page around the area: counts what the area asks of it.
struct Page : engine::Component, IPackView {
    std::vector<int> hidden;
    int redraws = 0;
    void HideBuffInfo(int playerIndex) override { hidden.push_back(playerIndex); }
    void UpdateView() override { ++redraws; }
};

struct SellAreaTest : LootWorld {
    engine::LogCapture quiet;  // the player's missing HUD pieces and card pictures

    SellAreaTest() {
        WeaponBuffDefine row;
        row.ID = 1;
        row.Key = "wb_sale";
        row.Price = 50;
        row.ClassName = "WeaponBuffAddCritRate";
        data->config->WeaponBuff = {row};
        GameObject* canvas = world.CreateGameObject("Canvas");
        engine::RectTransform::Ensure(*canvas).SetSizeDelta({1280, 720});
        canvas->AddComponent<engine::UICanvas>();
        page = canvas->AddComponent<Page>();
        area = world.Instantiate(*engine::Resources::Load("UI/Pack/SellArea"), canvas)->GetComponent<UIPackSellArea>();
        area->Init();
        buyer = JoinPlayer();
    }
    WeaponIncreaseSeller* OpenSeller(bool autoRefresh = false) {
        GameObject* go = world.Instantiate(*engine::Resources::Load("Prefab/WeaponIncreaseSeller"));
        auto* s = go->GetComponent<WeaponIncreaseSeller>();
        s->autoRefresh = autoRefresh;
        area->Setup(s);
        Frames(1);
        return s;
    }
    UIPackSellAreaItem& Cell(int i) { return *area->items[size_t(i)].get(); }
    std::string State(int i) { return Cell(i).animator->currentState(); }

    Page* page = nullptr;
    UIPackSellArea* area = nullptr;
    PlayerObject* buyer = nullptr;
};

TEST_F(SellAreaTest, EachCellShowsItsPriceAndTheBadgeOnlyAtTheDiscount) {
    ASSERT_EQ(area->items.size(), size_t(WeaponIncreaseSeller::Count));
    WeaponIncreaseSeller* s = OpenSeller();
    struct Case {
        int price;
        bool discount;
        const char* shown;
    };
    for (const Case& c : {Case{50, false, "50"}, Case{50, true, "25"}, Case{75, true, "38"}, Case{45, true, "22"}}) {
        SCOPED_TRACE(testing::Message() << c.price << (c.discount ? " at half price" : ""));
        level->IsWeaponIncreaseDiscount = c.discount;
        s->weaponBuffs[3]->Price = c.price;
        area->UpdateView();
        EXPECT_EQ(Cell(3).priceText->text(), c.shown);
        EXPECT_EQ(Cell(3).priceOff->activeSelf(), c.discount);
        if (c.discount) {
            EXPECT_EQ(Cell(3).priceOffText->text(), "-50");
        }
        ASSERT_TRUE(area->GetBuff(3));
        EXPECT_EQ(area->GetBuff(3)->BuffKey(), "wb_sale");
        EXPECT_EQ(area->GetBuff(3)->Level(), 1);
    }
    // An empty offer: no card, the empty look at once.
    s->weaponBuffs[3].reset();
    area->UpdateView();
    EXPECT_FALSE(area->GetBuff(3));
    EXPECT_TRUE(Cell(3).animator->GetBool("IsNull"));
    EXPECT_EQ(State(3), "idle_null");
}

TEST_F(SellAreaTest, BuyingFromACellPaysHidesTheInfoAndRedrawsThePageAMomentLater) {
    WeaponIncreaseSeller* s = OpenSeller();
    buyer->SetCoin(60);
    area->Submit(page, 0, 2);
    EXPECT_EQ(buyer->Coin(), 10);
    EXPECT_FALSE(s->weaponBuffs[2]);
    EXPECT_EQ(page->hidden, std::vector<int>{0});
    Frames(2);
    EXPECT_EQ(State(2), "buy");
    EXPECT_EQ(page->redraws, 0);
    Frames(18);
    EXPECT_EQ(page->redraws, 1);

    // Too few coins for the next one: the cell shakes and nothing else happens.
    area->Submit(page, 0, 1);
    Frames(1);
    EXPECT_EQ(State(1), "no_money");
    EXPECT_EQ(buyer->Coin(), 10);
    EXPECT_TRUE(s->weaponBuffs[1]);
    // The sold offer and a player without a record are ignored.
    buyer->SetCoin(100);
    area->Submit(page, 0, 2);
    area->Submit(page, 1, 0);
    EXPECT_EQ(buyer->Coin(), 100);
    EXPECT_EQ(page->hidden.size(), 1u);
}

TEST_F(SellAreaTest, ARenewingSellerLocksTheAreaUntilItsNewOffersShow) {
    WeaponIncreaseSeller* s = OpenSeller(true);
    buyer->SetCoin(200);
    area->Submit(page, 0, 0);
    EXPECT_TRUE(area->isLock);
    EXPECT_TRUE(s->weaponBuffs[0]) << "renewed with the purchase";
    area->Submit(page, 0, 1);
    EXPECT_EQ(buyer->Coin(), 150) << "no purchase while locked";
    Frames(20);
    EXPECT_FALSE(area->isLock);
    Frames(1);
    for (int i = 0; i < WeaponIncreaseSeller::Count; ++i) EXPECT_EQ(State(i), "refresh") << i;
    area->Submit(page, 0, 1);
    EXPECT_EQ(buyer->Coin(), 100);
    Frames(30);
    // Every look found its parts and states.
    EXPECT_EQ(quiet.Count("Animator"), 0);
}

TEST_F(SellAreaTest, AnOffersDescriptionGoesBelowIt) {
    OpenSeller();
    GameObject* panel = world.CreateGameObject("Info", &page->gameObject());
    engine::RectTransform& info = engine::RectTransform::Ensure(*panel);
    info.SetSizeDelta({200, 80});
    const UIPackSellAreaItem& cell = Cell(0);
    const engine::Vector3 at = cell.GetBuffInfoPos(info);
    EXPECT_FLOAT_EQ(at.x, cell.WorldPos().x);
    EXPECT_FLOAT_EQ(at.y, cell.WorldPos().y - 136 - 80);  // the cell is 136 high
}

}  // namespace
}  // namespace game::loot_test
