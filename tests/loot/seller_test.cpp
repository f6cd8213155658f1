// The weapon-buff seller on a world without a session: its draw, prices at
// the level's discount, purchases into the slots or the store, what its room
// keeps when the players leave and come back, and the stall's looks.

#include <gtest/gtest.h>

#include "LootTestSupport.h"
#include "creatures/BuffWeapon.h"
#include "engine/animator/Animator.h"
#include "engine/core/Log.h"
#include "frame/events/EventDispatcher.h"
#include "frame/events/GameEvents.h"
#include "frame/ports/ISceneStorageManager.h"
#include "loot/StorageItem.h"
#include "loot/WeaponIncreaseSeller.h"

namespace game::loot_test {
namespace {

using engine::GameObject;

// Draws offers from a small fixed table and follows them through pricing, purchase, renewal,
// storing and restoring in a single world. The fixture fills the table before a test makes its
// seller, because the draw takes its rows from there; where a test needs a known offer, it writes
// weaponBuffs or the stored JSON directly. RequestBuy takes effect within the call here, so coins,
// cards and offers are compared right after it without running a frame. Row gives its rows the
// same ClassName, so they differ only in ID, key and price.
WeaponBuffDefine Row(int id, const char* key, int price) {
    WeaponBuffDefine d;
    d.ID = id;
    d.Key = key;
    d.Price = price;
    d.ClassName = "WeaponBuffAddCritRate";
    return d;
}

// The seller that last opened the pack page.
struct SetupEvents {
    WeaponIncreaseSeller* seller = nullptr;
    void OnSetup(WeaponIncreaseSetupEvent& e) { seller = e.seller; }
};

struct SellerTest : LootWorld {
    engine::LogCapture quiet;  // the player's missing HUD pieces and card pictures

    SellerTest() {
        // Four rows for five offers, so at least one key is repeated in a full draw. Tests must
        // therefore not expect the offers to differ from each other.
        data->config->WeaponBuff = {Row(1, "wb_75", 75), Row(2, "wb_45", 45), Row(3, "wb_55", 55), Row(4, "wb_50", 50)};
    }

    WeaponIncreaseSeller* MakeSeller(bool autoRefresh = false) {
        GameObject* go = world.Instantiate(*engine::Resources::Load("Prefab/WeaponIncreaseSeller"));
        auto* s = go->GetComponent<WeaponIncreaseSeller>();
        // Set before the first frame runs; the tests look at the offers only after that frame.
        s->autoRefresh = autoRefresh;
        Frames(1);
        return s;
    }
    // The room is stored and left, then entered again with a new seller.
    WeaponIncreaseSeller* LeaveAndReturn(WeaponIncreaseSeller* seller) {
        ISceneStorageManager* store = ISceneStorageManager::SharedInstance();
        // Saving has to come while the seller still exists. The same key is set again before the
        // new seller is made, so that it finds what the old one left; the old pointer is dead
        // afterwards, and callers go on with the returned one.
        store->SaveCurrentSceneFunction("Shop(0, 0, 0)");
        world.Destroy(&seller->gameObject());
        Frames(1);
        store->SetScenekey("Shop(0, 0, 0)");
        return MakeSeller();
    }
    PlayerObject* Buyer(int coins) {
        PlayerObject* p = JoinPlayer();
        p->SetCoin(coins);
        return p;
    }
    // A sold offer shows as "-" in its own position, which lets a test compare the whole row and
    // see which index was emptied.
    static std::vector<std::string> Keys(const WeaponIncreaseSeller* s) {
        std::vector<std::string> out;
        for (const auto& o : s->weaponBuffs) out.push_back(o ? o->Key : "-");
        return out;
    }
    // Empty slots are skipped, so an empty list means that the player holds no card at all.
    static std::vector<std::string> Cards(const PlayerObject* p) {
        std::vector<std::string> out;
        for (const BuffAddWeaponBuff* c : p->GetBuffWeaponBuffs())
            if (c) out.push_back(c->BuffKey() + "@" + std::to_string(c->Level()));
        return out;
    }
};

TEST_F(SellerTest, PricesAreHalvedToTheEvenCoinUnderTheDiscount) {
    struct Case {
        int price;
        bool discount;
        int cost;
    };
    WeaponIncreaseSeller* s = MakeSeller();
    // Halves that end in .5 go to the even neighbour: 75 gives 37.5 and costs 38, 45 gives 22.5
    // and costs 22, 55 gives 27.5 and costs 28. Rounding up would fail at 45, rounding down at 75
    // and 55.
    for (const Case& c : {Case{75, false, 75}, Case{75, true, 38}, Case{45, true, 22}, Case{55, true, 28},
                          Case{50, true, 25}, Case{45, false, 45}}) {
        SCOPED_TRACE(testing::Message() << c.price << (c.discount ? " at half price" : ""));
        // The flag is changed after the seller was made and no frame follows, so the price has to
        // be worked out when it is asked for.
        level->IsWeaponIncreaseDiscount = c.discount;
        s->weaponBuffs[0] = Row(9, "wb_50", c.price);
        EXPECT_EQ(s->OfferPrice(0), c.cost);
    }
    s->weaponBuffs[0].reset();
    // -1 stands for no price, both for an empty offer and for an index past the row, and so can't
    // be mistaken for a free one.
    EXPECT_EQ(s->OfferPrice(0), -1);
    EXPECT_EQ(s->OfferPrice(WeaponIncreaseSeller::Count), -1);
}

TEST_F(SellerTest, AOneRowTableGivesFiveEqualOffers) {
    // The table is replaced before the seller exists. Its one row must fill all five offers, so
    // the draw has to allow repeats.
    data->config->WeaponBuff = {Row(7, "wb_only", 60)};
    WeaponIncreaseSeller* s = MakeSeller();
    EXPECT_EQ(Keys(s), std::vector<std::string>(5, "wb_only"));
}

TEST_F(SellerTest, APurchasePaysTakesTheCardAndEmptiesTheOffer) {
    WeaponIncreaseSeller* s = MakeSeller();
    PlayerObject* p = Buyer(100);
    // Key and price are read before the purchase, since the offer is empty afterwards.
    const std::string key = s->weaponBuffs[2]->Key;
    const int price = s->OfferPrice(2);
    ASSERT_TRUE(s->RequestBuy(*p, 2));
    EXPECT_EQ(p->Coin(), 100 - price);
    EXPECT_EQ(Cards(p), std::vector<std::string>{key + "@1"});
    EXPECT_FALSE(s->weaponBuffs[2]);
    // A sold offer can't be bought twice.
    EXPECT_FALSE(s->RequestBuy(*p, 2));
    EXPECT_EQ(p->Coin(), 100 - price);
}

TEST_F(SellerTest, TooFewCoinsChangeNothing) {
    WeaponIncreaseSeller* s = MakeSeller();
    // One coin short of the price, the closest case that must be refused: for an offer of 75 the
    // buyer has 74.
    PlayerObject* p = Buyer(s->OfferPrice(1) - 1);
    const std::vector<std::string> offers = Keys(s);
    EXPECT_FALSE(s->RequestBuy(*p, 1));
    EXPECT_EQ(p->Coin(), s->OfferPrice(1) - 1);
    EXPECT_EQ(Keys(s), offers);
    EXPECT_TRUE(Cards(p).empty());
    EXPECT_TRUE(Store().cards.empty());
}

TEST_F(SellerTest, WithEverySlotTakenTheCardGoesToTheStore) {
    WeaponIncreaseSeller* s = MakeSeller();
    PlayerObject* p = Buyer(100);
    p->SetWeaponBuffCountMax(1);
    // A card of a key no offer has, at the top level, so nothing merges.
    data->config->WeaponBuff.push_back(Row(8, "wb_held", 10));
    // The row for this key was added after the seller's draw, so no offer can have it. The card
    // fills the only slot, and the bought one finds neither room nor a partner to merge with.
    p->LootBuffWeaponBuff(BuffAddWeaponBuff::Checked("wb_held", 3, -1), 0);
    ASSERT_EQ(Cards(p), std::vector<std::string>{"wb_held@3"});
    const std::string key = s->weaponBuffs[0]->Key;
    ASSERT_TRUE(s->RequestBuy(*p, 0));
    EXPECT_EQ(Cards(p), std::vector<std::string>{"wb_held@3"});
    ASSERT_EQ(Store().cards.size(), 1u);
    EXPECT_EQ(Store().cards[0]->BuffKey(), key);
    EXPECT_EQ(Store().cards[0]->Level(), 1);
}

TEST_F(SellerTest, ARenewingSellerDrawsAfterEachPurchaseAPlainOneNever) {
    WeaponIncreaseSeller* plain = MakeSeller(false);
    WeaponIncreaseSeller* renewing = MakeSeller(true);
    // Enough for all five purchases below, which cost at most 5 * 75 = 375, so no refusal can come
    // from the coins.
    PlayerObject* p = Buyer(1000);
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(renewing->RequestBuy(*p, round));
        // Checked straight after the purchase, with no frame between: the renewal happens inside
        // RequestBuy and leaves no offer empty.
        for (const auto& o : renewing->weaponBuffs) EXPECT_TRUE(o) << "round " << round;
    }
    const std::vector<std::string> before = Keys(plain);
    ASSERT_TRUE(plain->RequestBuy(*p, 0));
    ASSERT_TRUE(plain->RequestBuy(*p, 4));
    std::vector<std::string> expected = before;
    expected[0] = expected[4] = "-";
    EXPECT_EQ(Keys(plain), expected);
}

TEST_F(SellerTest, TheRoomKeepsTheOffersAndTheSoldOnesStayEmpty) {
    WeaponIncreaseSeller* s = MakeSeller();
    PlayerObject* p = Buyer(1000);
    ASSERT_TRUE(s->RequestBuy(*p, 1));
    ASSERT_TRUE(s->RequestBuy(*p, 3));
    const std::vector<std::string> left = Keys(s);
    s->Store();
    const Json stored = s->GetComponent<StorageItem>()->GetData("WeaponBuffs");
    ASSERT_TRUE(stored.is_array());
    ASSERT_EQ(stored.size(), 5u);
    // Sold offers are stored as null in their place rather than dropped, which keeps the others at
    // their index when the list is read back.
    EXPECT_TRUE(stored[1].is_null());
    EXPECT_TRUE(stored[3].is_null());
    EXPECT_EQ(stored[0].dump(),
              Json({{"ClassName", "WeaponBuffAddCritRate"}, {"ID", s->weaponBuffs[0]->ID},
                    {"Key", s->weaponBuffs[0]->Key}, {"Price", s->weaponBuffs[0]->Price}})
                  .dump());

    WeaponIncreaseSeller* back = LeaveAndReturn(s);
    EXPECT_EQ(Keys(back), left);
    // This time the restored seller is the one being stored, so the offers must survive without
    // the original draw behind them.
    back = LeaveAndReturn(back);
    EXPECT_EQ(Keys(back), left) << "twice over";
}

TEST_F(SellerTest, StoredOffersThatAreNoCardsComeBackEmpty) {
    WeaponIncreaseSeller* s = MakeSeller();
    auto* storage = s->GetComponent<StorageItem>();
    const Json good = {{"ClassName", "WeaponBuffAddCritRate"}, {"ID", 2}, {"Key", "wb_45"}, {"Price", 45}};
    const Json unknown = {{"ClassName", "WeaponBuffAddCritRate"}, {"ID", 99}, {"Key", "wb_gone"}, {"Price", 1}};
    storage->Data = Json::object();
    // Only the first entry is a card of the table. ID 99 has no row, the string is no object, and
    // the last object has a number as its key: these three come back empty with a warning each.
    // The null is an ordinary sold offer and is emptied silently, which is why the count is 3 and
    // not 4.
    storage->Data["WeaponBuffs"] = Json::array({good, unknown, Json("wb_45"), Json(), Json({{"Key", 3}})});
    engine::LogCapture log;
    s->Restore();
    EXPECT_EQ(Keys(s), (std::vector<std::string>{"wb_45", "-", "-", "-", "-"}));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "stored offer"), 3);
    // A stored form that is no list leaves the offers as they are.
    storage->Data["WeaponBuffs"] = Json("five");
    // The offers of the first Restore are still there, so "wb_45" remains at index 0.
    s->Restore();
    EXPECT_EQ(Keys(s)[0], "wb_45");
}

TEST_F(SellerTest, TheStallLooksUpWhileAPlayerStandsThereAndUsingItOpensTheSellPage) {
    WeaponIncreaseSeller* s = MakeSeller();
    // Out of the player's own reach, so only the test highlights the stall.
    s->transform().SetPosition({30, 0, 0});
    PlayerObject* p = Buyer(0);
    engine::Animator* sign = s->animator.get();
    ASSERT_TRUE(sign);
    EXPECT_EQ(sign->currentState(), "idle");
    s->OnHighlighted(*p);
    EXPECT_EQ(sign->currentState(), "enableshopping");
    s->OnCancelHighlight(*p);
    EXPECT_EQ(sign->currentState(), "disableshopping");
    // Half a second is enough for the closing look to end and return to idle by itself, with no
    // further call.
    Frames(30);
    EXPECT_EQ(sign->currentState(), "idle");

    SetupEvents seen;
    // Declared after seen, so the subscription is destroyed first and never outlives its listener.
    EventDispatcher::Subscription sub = EventDispatcher::Instance().AddListener(&seen, &SetupEvents::OnSetup);
    s->OnInteraction(*p);
    EXPECT_EQ(seen.seller, s);
}

}  // namespace
}  // namespace game::loot_test
