// The Forest run pays out and sells, played from the binary's start with a
// virtual controller: the first fight room is cleared (its monsters struck
// down as they come) and its coins reach the player; the room's chest shows,
// opens at a tap of the use button and fans its loot out; the player takes
// that loot, walks to the map's Shop room and buys a weapon there by a tap.
// Pictures of the opened chest with its fan and of the shop's goods are
// written beside the test and searched for the objects' own colours.
//
// The seeds' maps hold the Shop room within three steps of the start, and
// their first chests hold a piece to fan out (a Normal chest draws coins, a
// weapon, a heal, or the card-slot item or a card; a card is none until the
// cards exist).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/ForestRun.h"
#include "app/SharedPixels.h"
#include "engine/render/Camera.h"
#include "engine/render/Look.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UICanvas.h"
#include "engine/ui/UIText.h"
#include "hud/UsablePanels.h"
#include "weapons/ItemObject.h"
#include "frame/LogicManager.h"
#include "level/LevelMap.h"
#include "loot/Coin.h"
#include "loot/LootObject.h"
#include "loot/SaleItem.h"
#include "loot/WeaponIncreaseSeller.h"
#include "loot/WeaponShop.h"
#include "player/PlayerObject.h"
#include "weapons/Weapon.h"
#include "WorldShot.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using game::RoomNode;

constexpr engine::Vector2Int kShot{1280, 720};

class ForestShopTest : public forest_run::ForestRunTest {
protected:
    void SetUp() override {
        StartRun();
        logic = game::GameManager::GetManager<game::LogicManager>();
        ASSERT_TRUE(level && logic);
        ASSERT_TRUE(WaitForRoom()) << "the Forest's start room never came";
        TakeThePad();
    }

    // Strikes down every monster that shows until the room opens and `more` agrees.
    bool ClearRoom(const std::function<bool()>& more = {}) {
        return RunUntil([&] {
            for (const auto& m : std::vector<engine::Ref<game::ICreature>>(logic->MonsterList()))
                if (game::ICreature* c = m.get(); c && c->IsAlive() && c->TryDead(true) && !c->IsAlive()) ++kills;
            return RoomIn() && !level->IsRoomLocked() && logic->MonsterList().empty() && (!more || more());
        });
    }
    // Stands the player over each lying coin in turn until none is left.
    bool CollectCoins() {
        return RunUntil(
            [&] {
                const auto& coins = game::CoinList::Current().coins;
                if (coins.empty()) return true;
                Player()->transform().SetPosition(coins.front()->Position());
                return false;
            },
            1200);
    }
    // Stands the player just below `object` until it is the player's target.
    bool StandAt(const engine::GameObject& object, const game::IInteraction* target) {
        Player()->transform().SetPosition(object.transform().position() + Vector3{0, -0.6f, 0});
        return RunUntil([&] { return Player()->CurrentInteraction() == target; }, 60);
    }
    bool Holds(const game::Weapon* w) const {
        const auto& list = Player()->weaponList;
        return w && std::any_of(list.begin(), list.end(), [&](const auto& r) { return r.get() == w; });
    }

    // The picture of the current frame, written beside the test; none without offscreen drawing.
    std::unique_ptr<engine::RenderTarget> Shoot(const std::string& name) {
        return world_shot::Shoot(world, kShot, BINARY_DIR, name + "_seed" + std::to_string(GetParam()));
    }
    // The pixels of the picture within 1.2 units of `object` that have one of
    // the plain colours (outlines, and fills without a gradient) of the looks
    // it draws, tinted by their renderers.
    static int PixelsOf(engine::RenderTarget& shot, engine::GameObject& object) {
        std::vector<engine::Color> colours;
        std::vector<engine::LookRenderer*> renderers;
        object.GetComponentsInChildren(renderers);
        for (engine::LookRenderer* r : renderers) {
            const engine::Look* look = r->look();
            if (!look || !r->enabled()) continue;
            const engine::Color tint = r->color();
            auto add = [&](engine::Color c) { colours.push_back({c.r * tint.r, c.g * tint.g, c.b * tint.b, 1}); };
            for (const engine::Shape& s : look->shapes) {
                if (!s.visible) continue;
                if (s.outlineWidth > 0) add(s.outline);
                if (s.filled && s.gradient == engine::GradientKind::None) add(s.fill);
            }
        }
        engine::Camera* camera = engine::Camera::main();
        if (!camera || colours.empty()) return 0;
        const Vector3 at = object.transform().position();
        const Vector2 c = camera->WorldToScreenPoint(at);
        const float reach = std::abs(camera->WorldToScreenPoint(at + Vector3{1.2f, 0, 0}).x - c.x);
        auto near = [](engine::Color a, engine::Color b) {
            return std::abs(a.r - b.r) <= 0.02f && std::abs(a.g - b.g) <= 0.02f && std::abs(a.b - b.b) <= 0.02f;
        };
        int n = 0;
        for (int y = std::max(0, int(c.y - reach)); y < std::min(kShot.y, int(c.y + reach)); ++y)
            for (int x = std::max(0, int(c.x - reach)); x < std::min(kShot.x, int(c.x + reach)); ++x) {
                const engine::Color p = shot.PixelAt(x, y);
                n += std::any_of(colours.begin(), colours.end(), [&](engine::Color o) { return near(p, o); });
            }
        return n;
    }

    // The shown panel of kind P serving `target`, or none.
    template <class P>
    P* PanelFor(const game::IInteraction* target) {
        for (P* p : world.FindObjectsOfType<P>())
            if (p->target == target && p->gameObject().activeInHierarchy()) return p;
        return nullptr;
    }
    static shared_pixels::Toggle CanvasToggle(engine::GameObject& go) {
        auto* canvas = go.GetComponent<engine::UICanvas>();
        EXPECT_TRUE(canvas) << go.name();
        return [canvas](bool on) {
            if (canvas) canvas->SetDrawEnabled(on);
        };
    }

    game::LogicManager* logic = nullptr;
    int kills = 0;
};

TEST_P(ForestShopTest, TheFirstFightPaysItsChestOpensAndTheShopSellsAWeapon) {
    game::LevelMap& map = *level->Map();
    RoomNode* start = level->CurrentRoom();
    ASSERT_EQ(start->type, game::RoomCategory::Normal) << "the start room is the first fight";
    RoomNode* shop = nullptr;
    for (const auto& r : map.nodes())
        if (r->type == game::RoomCategory::Shop && !r->IsVirtual) shop = r.get();
    ASSERT_TRUE(shop) << "this seed's map has no Shop room";
    RoomNode* boss = map.BossNode();
    auto path = map.GetShortestPath(*start, *shop, [&](const RoomNode& r) { return &r != boss && !r.IsVirtual; });
    ASSERT_TRUE(path);
    ASSERT_LE(path->size(), 4u) << "the shop is reached early";

    // The fight: the room locks with its chest hidden; the kills' coins fly to the player.
    const int coinsAtStart = Player()->Coin();
    ASSERT_TRUE(RunUntil([&] { return level->IsRoomLocked(); }, 600)) << "the start room's encounter never began";
    EXPECT_FALSE(ShownChest()) << "the chest waits for the room to be cleared";
    ASSERT_TRUE(ClearRoom([&] { return ShownChest() != nullptr; })) << "the cleared room shows its chest";
    ASSERT_TRUE(CollectCoins());
    const int killPay = Player()->Coin() - coinsAtStart;
    const int firstKills = kills;
    EXPECT_GT(kills, 0);
    EXPECT_GT(killPay, 0) << kills << " kills: their coins reach the player";

    // The chest opens at a tap and fans its loot out in front of it.
    game::TreasureChest* chest = ShownChest();
    EXPECT_EQ(chest->chestType, game::ChestType::Normal);
    std::vector<engine::GameObject*> loot;
    for (const auto& l : chest->lootList)
        if (l) loot.push_back(l.get());
    // A weapon, a heal or a card-slot item; a card entry is none until the cards come.
    ASSERT_FALSE(loot.empty()) << "this seed's chest drew only a card";
    ASSERT_TRUE(StandAt(chest->gameObject(), chest));
    TapUse();
    ASSERT_TRUE(RunUntil([&] { return chest->hadOpen; }, 120));
    Frames(90);  // the fan lands
    // The player steps aside, out of reach of the loot (no panel over it),
    // and the camera settles on it with the chest and its fan in view.
    Player()->transform().SetPosition(chest->transform().position() + Vector3{-2.8f, -1.2f, 0});
    Frames(60);
    for (engine::GameObject* l : loot) {
        EXPECT_TRUE(l->activeInHierarchy()) << l->name();
        EXPECT_GT(l->transform().position().y, chest->transform().position().y - 3) << l->name() << " lies by the chest";
    }
    if (auto shot = Shoot("forest_chest_open")) {
        EXPECT_GT(PixelsOf(*shot, chest->gameObject()), 300) << "the opened chest shows";
        for (engine::GameObject* l : loot) EXPECT_GT(PixelsOf(*shot, *l), 40) << l->name() << " shows in the fan";
    }

    // Its coins, and then each piece of its loot taken with a tap.
    const int beforeChestCoins = Player()->Coin();
    ASSERT_TRUE(CollectCoins());
    const int chestPay = Player()->Coin() - beforeChestCoins;
    EXPECT_GE(chestPay, game::LootManager::CeilProduct(
        game::GameManager::GetManager<game::LootManager>()->UpgradeMoney, chest->coinDrop));
    for (engine::GameObject* l : loot) {
        auto* floor = l->GetComponent<game::LootObject>();
        ASSERT_TRUE(floor && floor->enabled()) << l->name() << " lies as floor loot";
        ASSERT_TRUE(StandAt(*l, floor)) << l->name();
        TapUse();
        Frames(10);
        if (auto* w = l->GetComponent<game::Weapon>()) {
            EXPECT_TRUE(Holds(w)) << l->name() << " is the player's";
        } else {
            EXPECT_FALSE(l->activeSelf()) << l->name() << " is used up";
        }
    }

    // To the shop, through whatever rooms lie between (their fights struck down).
    for (size_t i = 1; i < path->size(); ++i) {
        ASSERT_NO_FATAL_FAILURE(WalkToward(*(*path)[i]));
        ASSERT_TRUE(ClearRoom()) << (*path)[i]->sceneName;
    }
    ASSERT_EQ(level->CurrentRoom(), shop);
    auto* stall = world.FindObjectOfType<game::WeaponShop>();
    ASSERT_TRUE(stall) << shop->sceneName;
    ASSERT_TRUE(RunUntil([&] {
        return std::any_of(stall->saleItems.begin(), stall->saleItems.end(), [](const auto& s) { return bool(s); });
    }, 120)) << "the stall is filled";
    std::vector<game::SaleItem*> goods, weapons;
    for (const auto& s : stall->saleItems)
        if (game::SaleItem* sale = s.get()) {
            goods.push_back(sale);
            if (sale->IsWeapon()) weapons.push_back(sale);
        }
    ASSERT_EQ(goods.size(), 5u) << "three weapons, the card-slot item and a candy or a shield";
    // The card seller stands beside the stall with a full row of offers.
    auto* seller = world.FindObjectOfType<game::WeaponIncreaseSeller>();
    ASSERT_TRUE(seller) << shop->sceneName;
    ASSERT_EQ(seller->weaponBuffs.size(), size_t(game::WeaponIncreaseSeller::Count));
    for (const auto& offer : seller->weaponBuffs) EXPECT_TRUE(offer);
    ASSERT_EQ(weapons.size(), 3u);
    game::SaleItem* buy = *std::min_element(weapons.begin(), weapons.end(),
                                            [](auto* a, auto* b) { return a->Price() < b->Price(); });
    const int price = buy->Price();
    ASSERT_GT(price, 0);
    std::cout << "seed " << GetParam() << ": the first room's " << firstKills << " kills paid " << killPay << ", the chest " << chestPay
              << "; the cheapest weapon costs " << price << ", the player has " << Player()->Coin() << "\n";
    // The run may not have paid enough by now; then the player is given the rest.
    if (Player()->Coin() < price) {
        std::cout << "  the player is given " << price - Player()->Coin() << " coins to buy\n";
        Player()->SetCoin(price);
        Frames(1);
    }

    // The stall seen from behind it, out of reach of the goods (no panel over
    // them) and with the goods clear of the toasts at the top.
    Player()->transform().SetPosition(stall->transform().position() + Vector3{0, 2.6f, 0});
    Frames(60);
    if (auto shot = Shoot("forest_shop_goods")) {
        for (game::SaleItem* g : goods) EXPECT_GT(PixelsOf(*shot, g->gameObject()), 40) << g->gameObject().name();
    }
    // Walked up to, a piece of goods shows its price tag above it and, for an
    // item, its text; the pictures are checked by the pixels the panels draw.
    for (game::SaleItem* g : goods) {
        const std::string name = g->gameObject().name();
        SCOPED_TRACE(name);
        ASSERT_TRUE(StandAt(g->gameObject(), g));
        Frames(5);
        game::PanelPrice* tag = PanelFor<game::PanelPrice>(g);
        ASSERT_TRUE(tag) << "a price tag over the goods";
        ASSERT_TRUE(tag->price);
        EXPECT_EQ(tag->price->text(), std::to_string(g->Price()));
        game::PanelMessage* text = PanelFor<game::PanelMessage>(g);
        auto* item = g->GetComponent<game::Item>();
        const std::optional<std::string> info = item ? item->Info() : std::nullopt;
        const bool described = !g->IsWeapon() && item && ((info && !info->empty()) || !item->infoTerm.empty());
        EXPECT_EQ(text != nullptr, described) << "an item with a text shows it; a weapon its card";
        if (text) {
            EXPECT_FALSE(text->text->text().empty());
        }
        shared_pixels::Result r;
        if (!shared_pixels::Measure(world, CanvasToggle(tag->gameObject()), [](bool) {}, BINARY_DIR,
                                    "forest_shop_price_" + name + "_seed" + std::to_string(GetParam()), r))
            continue;
        const engine::Vector2 at = engine::Camera::main()->WorldToScreenPoint(g->transform().position());
        EXPECT_GT(r.first.n, 400) << "the tag draws";
        EXPECT_LT(r.first.cy(), at.y) << "above the goods";
        EXPECT_NEAR(r.first.cx(), at.x, 60) << "over them";
        if (text) {
            ASSERT_TRUE(shared_pixels::Measure(world, CanvasToggle(text->gameObject()), CanvasToggle(tag->gameObject()),
                                               BINARY_DIR, "forest_shop_text_" + name, r));
            EXPECT_GT(r.first.n, 1000) << "the item's text draws";
            EXPECT_EQ(r.both.n, 0) << "clear of the price tag";
        }
    }
    ASSERT_TRUE(StandAt(buy->gameObject(), buy));
    const int coinsBefore = Player()->Coin();
    TapUse();
    ASSERT_TRUE(RunUntil([&] { return buy->IsSold(); }, 60)) << "the tap buys the weapon";
    Frames(5);
    EXPECT_EQ(Player()->Coin(), coinsBefore - price);
    auto* bought = buy->GetComponent<game::Weapon>();
    EXPECT_TRUE(Holds(bought)) << "the weapon is the player's";
    EXPECT_EQ(Player()->CurrentWeapon(), bought);
}

INSTANTIATE_TEST_SUITE_P(Seeds, ForestShopTest, ::testing::Values(82u, 100u, 161u));

}  // namespace
