// Shops and their goods on a world without a session: payments for each
// price type, one purchase per goods, what each shop puts in its slots, and
// what comes back when the shop's room is restored.

#include <gtest/gtest.h>

#include <limits>
#include <set>

#include "LootTestSupport.h"
#include "engine/core/Log.h"
#include "frame/events/EventDispatcher.h"
#include "frame/ports/ISceneStorageManager.h"
#include "loot/BrWeaponShop.h"
#include "loot/CenterShow.h"
#include "loot/MonumentShop.h"
#include "loot/SaleItem.h"
#include "loot/StarShop.h"
#include "loot/WeaponIncreaseSeller.h"
#include "loot/WeaponShop.h"
#include "weapons/MeleeWeapon.h"

namespace game::loot_test {
namespace {

using engine::GameObject;
using engine::Vector3;

// Counts the weapon-card events raised on the host.
struct CardEvents {
    int opened = 0;
    void OnOpen(PanelWeaponOpenEvent&) { ++opened; }
    // As the last member it is destroyed first, before the counter that OnOpen writes to.
    EventDispatcher::Subscription sub;
};

// The constructor registers the goods templates before a test can build a shop. A test then either
// takes a single item from Goods or has MakeShop start a whole shop, and reads the result through
// SlotGoods and Signs. LeaveAndReturn stands for one trip out of the room and back. Everything
// lives in the one world of the fixture, so Signs finds the signs of all shops in it, not those of
// one shop.
struct ShopTest : LootWorld {
    ShopTest() {
        // Goods as the game's templates have them: sale and floor loot off.
        for (const WeaponDefine& row : data->config->Weapon)
            world.templates().Register("Weapon/" + row.Prefab, [row](GameObject& go) {
                // The row is captured by value, because this builder runs later, when goods are
                // made, and the loop's reference is gone by then.
                BuildGun(go, row);
                go.AddComponent<SaleItem>()->SetEnabled(false);
            });
        for (const LootTemplate& t : LootTemplates())
            world.templates().Register(t.path, [t](GameObject& go) {
                t.build(go);
                go.AddComponent<SaleItem>()->SetEnabled(false);
            });
        world.templates().Register("Item/Star", [](GameObject& go) {
            BuildItem<StarItem, 205>(go);
            go.AddComponent<SaleItem>()->SetEnabled(false);
        });
    }

    // Goods on display of a price type and a price; the card-slot item,
    // which changes none of the values paid with.
    SaleItem* Goods(PriceType type, int price) {
        // The template must carry both an ItemObject and a SaleItem: neither lookup below is
        // checked for null.
        GameObject* go = loot->GenerateItem("AddBuffCountItem", false);
        auto* item = go->GetComponent<ItemObject>();
        item->priceType = type;
        item->price = price;
        auto* sale = go->GetComponent<SaleItem>();
        // The template leaves the sale switched off, so it is turned on here, once the type and
        // the price are in place.
        sale->SetEnabled(true);
        return sale;
    }

    // A shop of `slots` display slots in a row, started.
    template <class Shop>
    Shop* MakeShop(int slots, bool signs = true) {
        // Builds the shop by hand in the order a scene would have it: the object first, its slots
        // as children, and activation last. Each slot gets a CenterShow and is listed in saleSlot
        // in the order of its index, which is what lets tests speak of slot 3 or slot 4.
        GameObject* go = world.CreateGameObject("Shop");
        // The object is inactive while it is put together, so the shop does not become active
        // before its slots and its sign flag are set.
        go->SetActive(false);
        go->transform().SetPosition({3, 1, 0});
        auto* shop = go->AddComponent<Shop>();
        for (int i = 0; i < slots; ++i) {
            GameObject* s = world.CreateGameObject("Slot" + std::to_string(i));
            s->transform().SetParent(&go->transform(), false);
            // Slots stand 1.5 apart along x from the shop's own position: slot 0 at 0, slot 2 at
            // 3, slot 4 at 6.
            s->transform().SetLocalPosition({1.5f * float(i), 0, 0});
            s->AddComponent<CenterShow>()->pricePosition = {0, 0.8f, 0};
            shop->saleSlot.push_back(engine::MakeRef(s));
        }
        shop->isShowSoldOutSign = signs;
        go->SetActive(true);
        // Tests read the goods as soon as this returns, so the frames the shop needs to fill its
        // slots have to run here.
        Frames(2);
        return shop;
    }

    // The room is left (its state stored) and entered again with a new shop.
    template <class Shop>
    Shop* LeaveAndReturn(Shop* shop) {
        // The order matters: the state is stored while the old shop still exists, and the same key
        // is set again before the new shop is made, so that the new one starts with the stored
        // state at hand. The pointer passed in is dead afterwards; callers put the returned shop
        // in its place.
        ISceneStorageManager* store = ISceneStorageManager::SharedInstance();
        store->SaveCurrentSceneFunction("Shop(0, 0, 0)");
        // Read before the shop is destroyed, as the new shop must have the same number of slots
        // for the stored goods to match.
        const int slots = int(shop->saleSlot.size());
        world.Destroy(&shop->gameObject());
        // Signs of the first visit are switched off, so that a count taken after the return covers
        // the new shop's signs only.
        for (GameObject* sign : Signs()) sign->SetActive(false);
        Frames(1);
        store->SetScenekey("Shop(0, 0, 0)");
        return MakeShop<Shop>(slots);
    }

    // Matches a part of the name, so a sign still counts when its object's name has something
    // added before or after.
    std::vector<GameObject*> Signs() {
        std::vector<GameObject*> out;
        for (engine::LookRenderer* r : world.FindObjectsOfType<engine::LookRenderer>())
            if (r->gameObject().name().find("ShopSoldOutSign") != std::string::npos) out.push_back(&r->gameObject());
        return out;
    }
    // Gives null for a slot without goods, which is how tests recognise a sold slot. The index is
    // not checked and must be below the size of saleItems.
    static GameObject* SlotGoods(ShopBase* shop, int i) {
        SaleItem* s = shop->saleItems[size_t(i)].get();
        return s ? &s->gameObject() : nullptr;
    }
};

TEST_F(ShopTest, EachPriceTypeIsPaidFromItsOwnValue) {
    struct Row {
        const char* what;
        PriceType type;
        int price;
        int have;  // coins, health, maximum health or cores
        bool free;
        bool sold;
        int left;
    };
    // Coins and cores may be spent down to zero, but health and maximum health must stay above it.
    // With a price of 3, health 3 is refused and stays 3, while health 4 pays and leaves 1. The
    // free rows start from 0, so they can only succeed if nothing is asked for.
    const Row rows[] = {
        {"exact coins", PriceType::Coin, 30, 30, false, true, 0},
        {"a coin short", PriceType::Coin, 30, 29, false, false, 29},
        {"health equal to the price", PriceType::Hp, 3, 3, false, false, 3},
        {"health above the price", PriceType::Hp, 3, 4, false, true, 1},
        {"maximum health equal to the price", PriceType::MaxHp, 2, 2, false, false, 2},
        {"maximum health above the price", PriceType::MaxHp, 2, 6, false, true, 4},
        {"exact cores", PriceType::Core, 5, 5, false, true, 0},
        {"a core short", PriceType::Core, 5, 4, false, false, 4},
        {"free shops: no coins", PriceType::Coin, 30, 0, true, true, 0},
        {"free shops: no cores", PriceType::Core, 5, 0, true, true, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        level->IsShopFree = row.free;
        // A new player joins for each row, so coins and health do not carry over. Cores belong to
        // the shared data and are set anew by the rows that use them.
        PlayerObject* p = JoinPlayer();
        auto value = [&] {
            switch (row.type) {
                case PriceType::Coin: return p->Coin();
                case PriceType::Hp: return int(p->CurrentHp());
                case PriceType::MaxHp: return int(p->HpMax());
                case PriceType::Core: return data->Core();
            }
            // Reached by none of the four price types, and equal to no expected remainder, so a
            // stray value would fail the row.
            return -1;
        };
        switch (row.type) {
            case PriceType::Coin: p->SetCoin(row.have); break;
            case PriceType::Hp: p->SetCurrentHp(float(row.have)); break;
            case PriceType::MaxHp: p->SetHpMax(float(row.have)); break;
            case PriceType::Core: data->SetCore(row.have); break;
        }
        SaleItem* sale = Goods(row.type, row.price);
        EXPECT_EQ(sale->Price(), row.free ? 0 : row.price);
        sale->OnInteraction(*p);
        EXPECT_EQ(sale->IsSold(), row.sold);
        EXPECT_EQ(sale->enabled(), !row.sold) << "sold goods switch their sale off";
        EXPECT_EQ(value(), row.left);
    }
}

TEST_F(ShopTest, GoodsArePaidForAndHandedOverOnce) {
    PlayerObject* a = JoinPlayer();
    PlayerObject* b = JoinPlayer();
    a->SetCoin(50);
    b->SetCoin(50);
    // A second use, and a second buyer in the same frame.
    SaleItem* sale = Goods(PriceType::Coin, 20);
    // Counts hand-overs apart from payments: goods given out twice for one payment would show here
    // and not in the coins.
    int sold = 0;
    sale->OnSale.Connect([&] { ++sold; });
    sale->OnInteraction(*a);
    sale->OnInteraction(*a);
    sale->OnInteraction(*b);
    // One payment of 20 from 50 leaves 30; a second one would leave 10. The other buyer keeps all
    // 50.
    EXPECT_EQ(a->Coin(), 30);
    EXPECT_EQ(b->Coin(), 50);
    EXPECT_EQ(sold, 1);
    // A hand-over asked for again hands nothing over.
    sale->Sell(&b->gameObject());
    EXPECT_EQ(sold, 1);

    // Core goods paid on this device: paid once, handed over once.
    data->SetCore(20);
    SaleItem* cores = Goods(PriceType::Core, 5);
    cores->OnInteraction(*a);
    cores->OnInteraction(*b);
    EXPECT_TRUE(cores->IsSold());
    // Both players draw on the same cores, so a second payment would leave 10 instead of 15.
    EXPECT_EQ(data->Core(), 15);
}

TEST_F(ShopTest, SlotsFarAwayAndWildDiscountsGiveWholeNumbersWithinIntsRange) {
    // A slot's height (placed by a peer's object or a save) and a table's
    // discount may be anything: the sanitizer build stops at an overflow.
    const int top = std::numeric_limits<int>::max(), bottom = std::numeric_limits<int>::min();
    auto* slot = world.CreateGameObject("slot")->AddComponent<CenterShow>();
    struct Case {
        float y;
        int order;
    };
    // The order falls as the height rises, hence the opposite signs. The height -2.2e7 would
    // itself fit an int; it is the order worked out from it that does not, so the limit has to
    // apply to the result and not just to the input.
    for (Case c : {Case{3e38f, bottom}, Case{-3e38f, top}, Case{-2.2e7f, top}, Case{2.5f, -249}}) {
        slot->transform().SetPosition({0, c.y, 0});
        EXPECT_EQ(slot->SortingOrder(), c.order) << c.y;
    }
    // A negative discount raises the price and one above 1 takes it below zero, so the two huge
    // values end at opposite limits.
    EXPECT_EQ(WeaponIncreaseSeller::DiscountedPrice(1000, -1e30f), top);
    EXPECT_EQ(WeaponIncreaseSeller::DiscountedPrice(1000, 1e30f), bottom);
    // Half of 45 is 22.5, and the price comes out as 22, not 23.
    EXPECT_EQ(WeaponIncreaseSeller::DiscountedPrice(45, 0.5f), 22);
}

TEST_F(ShopTest, ABuyCommandWithoutItsPaymentIsIgnored) {
    PlayerObject* p = JoinPlayer();
    p->SetCoin(0);
    data->SetCore(0);
    SaleItem* coin = Goods(PriceType::Coin, 20);
    SaleItem* core = Goods(PriceType::Core, 5);
    // Must exist before the commands are sent, since the warnings they raise are counted below.
    engine::LogCapture log;
    coin->BuyCommand(&p->gameObject(), true, 0);
    core->BuyCommand(&p->gameObject(), false, 1);
    core->BuyCommand(&p->gameObject(), true, 0);
    EXPECT_FALSE(coin->IsSold());
    EXPECT_FALSE(core->IsSold());
    // Three commands give three warnings of two kinds, one and two, so each refusal leaves its own
    // trace in the log.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "without its payment"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "that the host never asked for"), 2);
    EXPECT_TRUE(coin->enabled() && core->enabled()) << "still on display";
}

TEST_F(ShopTest, TheWeaponShopFillsItsSlotsAndKeepsWhatWasLeftUnsold) {
    WeaponShop* shop = MakeShop<WeaponShop>(5);
    ASSERT_EQ(shop->saleItems.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        GameObject* go = SlotGoods(shop, i);
        ASSERT_TRUE(go);
        EXPECT_TRUE(go->GetComponent<SaleItem>()->enabled());
        EXPECT_FALSE(go->GetComponent<LootObject>()->enabled()) << "goods are no floor loot";
        EXPECT_EQ(go->transform().parent(), &shop->saleSlot[size_t(i)]->transform());
    }
    // The slot's index decides the kind of goods: weapons in 0 to 2, the card-slot item in 3 and a
    // healing item in 4. Either healing item will do, as the test does not fix which one is drawn.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(SlotGoods(shop, i)->GetComponent<Weapon>());
    EXPECT_TRUE(SlotGoods(shop, 3)->GetComponent<AddBuffCountItem>());
    EXPECT_TRUE(SlotGoods(shop, 4)->GetComponent<HealItem>() || SlotGoods(shop, 4)->GetComponent<HealShieldItem>());
    EXPECT_TRUE(Signs().empty());

    struct Kept {
        std::string key;
        int star;
    };
    // Copies the values out, because the weapons themselves go away with the old shop.
    auto kept = [&](int i) {
        auto* w = SlotGoods(shop, i)->GetComponent<Weapon>();
        return Kept{w->keyName, w->InitalStarRate()};
    };
    const Kept first = kept(0), third = kept(2);
    PlayerObject* p = JoinPlayer();
    // Far more than the goods should cost, so that the purchase does not hang on which weapon was
    // drawn.
    p->SetCoin(10000);
    shop->saleItems[1]->OnInteraction(*p);
    ASSERT_TRUE(shop->saleItems[1]->IsSold());
    EXPECT_EQ(Signs().size(), 1u) << "the sold slot shows its sign at once";

    shop = LeaveAndReturn(shop);
    EXPECT_TRUE(shop->hadLoad);
    EXPECT_FALSE(SlotGoods(shop, 1)) << "the sold slot stays empty";
    ASSERT_EQ(Signs().size(), 1u);
    EXPECT_LT(Vector3::Distance(Signs()[0]->transform().position(), shop->saleSlot[1]->transform().position()), 1e-4f);
    // Key and star rate are compared for the weapons on both sides of the sold slot, so goods that
    // moved up to fill the gap would be noticed.
    for (auto [i, before] : {std::pair{0, first}, std::pair{2, third}}) {
        ASSERT_TRUE(SlotGoods(shop, i));
        const Kept now = kept(i);
        EXPECT_EQ(now.key, before.key);
        EXPECT_EQ(now.star, before.star);
    }
    EXPECT_TRUE(SlotGoods(shop, 3) && SlotGoods(shop, 4));
}

TEST_F(ShopTest, AStarShopOpensTheWeaponCardAndComesBackEmpty) {
    CardEvents events;
    // Listening starts before the shop is made, so an event raised during its start would be
    // counted too.
    events.sub = EventDispatcher::Instance().AddListener(&events, &CardEvents::OnOpen);
    StarShop* shop = MakeShop<StarShop>(2);
    ASSERT_TRUE(SlotGoods(shop, 0));
    EXPECT_EQ(SlotGoods(shop, 0)->GetComponent<ItemObject>()->price, 100);
    PlayerObject* p = JoinPlayer();
    shop->saleItems[0]->OnHighlighted(*p);
    EXPECT_EQ(events.opened, 1);

    // Cleared so that the zero checked at the end speaks for the return alone.
    events.opened = 0;
    shop = LeaveAndReturn(shop);
    // Nothing was bought on the first visit, only highlighted, yet both slots come back empty and
    // each has its sign.
    EXPECT_FALSE(SlotGoods(shop, 0) || SlotGoods(shop, 1));
    EXPECT_EQ(Signs().size(), 2u);
    EXPECT_EQ(events.opened, 0);
}

TEST_F(ShopTest, BossRushWeaponsArePricedByRarity) {
    struct Row {
        int rare;
        bool melee;
        int price;
    };
    // At rarity 3 a melee weapon costs half of a ranged one, 200 against 400. Rarities 0 and 1
    // cost nothing.
    for (const Row& r : {Row{3, true, 200}, Row{3, false, 400}, Row{1, false, 0}, Row{0, true, 0}, Row{5, false, 1000},
                         Row{7, true, 900}, Row{9, false, 2200}, Row{12, false, 2800}, Row{20, true, 1400}})
        EXPECT_EQ(BrWeaponShop::RarityPrice(r.rare, r.melee), r.price) << r.rare << (r.melee ? " melee" : "");
    EXPECT_EQ(BrWeaponShop::BossWeaponPrice(5), 70);

    // The boss weapon of the shop costs cores; rarity 5 in the tables.
    data->SetItemAvailable("loot_w_rush5");
    BrWeaponShop* shop = MakeShop<BrWeaponShop>(6);
    GameObject* boss = SlotGoods(shop, 4);
    ASSERT_TRUE(boss);
    const auto* w = boss->GetComponent<Weapon>();
    EXPECT_EQ(w->keyName, "loot_w_rush5");
    EXPECT_EQ(w->priceType, PriceType::Core);
    EXPECT_EQ(w->price, 70);
    // Level weapons: ranged test guns at full price.
    auto* first = SlotGoods(shop, 0)->GetComponent<Weapon>();
    // Which gun lands in slot 0 is not fixed here, so the expected price is worked out from that
    // gun's own table row.
    EXPECT_EQ(first->price, BrWeaponShop::RarityPrice(data->GetWeaponDefine(first->keyName)->Rare, false));
    EXPECT_TRUE(SlotGoods(shop, 5)->GetComponent<AddBuffCountItem>());
}

TEST_F(ShopTest, AMonumentShopShowsNoRelicTwiceUntilItsListRunsEmpty) {
    // Six relics, three of them never sold here.
    const char* keys[] = {"relic_a", "relic_b", "relic_c", "item_lootMoreMoney", "item_magnetMoney",
                          "item_hurtStunEnemy"};
    std::vector<std::string> prefabs;
    for (const char* key : keys) {
        const std::string name = std::string("Item/Relic_") + key;
        world.templates().Register(name, [key](GameObject& go) {
            go.AddComponent<engine::NetworkIdentity>();
            go.AddComponent<engine::LookRenderer>();
            go.AddComponent<MonumentItem>()->keyName = key;
            go.AddComponent<SaleItem>()->SetEnabled(false);
        });
        prefabs.push_back(name);
    }
    // The service reads the relic list from the shared templates only.
    struct Relics {
        // The global registry outlives this test. Registering in the constructor and removing in
        // the destructor takes the list out again even when an ASSERT leaves the test early.
        explicit Relics(std::vector<std::string> list) {
            engine::TemplateRegistry::Global().Register("Item/MonumentItemData", [list](GameObject& go) {
                go.AddComponent<MonumentItemData>()->monumentItems = list;
            });
        }
        ~Relics() { engine::TemplateRegistry::Global().Remove("Item/MonumentItemData"); }
    } relics(prefabs);
    // Five slots against three relics that can be sold, so the list has to run out and be filled
    // again on the way.
    MonumentShop* shop = MakeShop<MonumentShop>(5);
    std::vector<std::string> shown;
    for (int i = 0; i < 5; ++i) {
        GameObject* go = SlotGoods(shop, i);
        ASSERT_TRUE(go);
        shown.push_back(go->GetComponent<ItemObject>()->keyName);
        EXPECT_EQ(go->GetComponent<ItemObject>()->price, 300);
    }
    // Slots 0 to 2 use up the three relics and slots 3 and 4 draw from the refilled list. The two
    // groups are checked apart, because a relic of the first group may well appear in the second.
    EXPECT_EQ(std::set<std::string>(shown.begin(), shown.begin() + 3).size(), 3u) << "the first three are all different";
    EXPECT_EQ(std::set<std::string>(shown.begin() + 3, shown.end()).size(), 2u) << "the refilled list, again without repeats";
    for (const std::string& k : shown)
        EXPECT_TRUE(k == "relic_a" || k == "relic_b" || k == "relic_c") << k;
}

}  // namespace
}  // namespace game::loot_test
