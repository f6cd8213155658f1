// The loot service's generators: weapon windows and the pool, the extra
// weapon, stars, the compose roll, weapon-buff offers, chest contents and
// where a shown chest lands.

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "LootTestSupport.h"
#include "engine/core/Log.h"
#include "loot/TreasureChest.h"
#include "loot/WeaponBuffItem.h"

namespace game::loot_test {
namespace {

// The tests call the generators of the live service and check the objects made, the pool left
// behind and the lines logged. Random choices are checked by many draws, with bounds wide enough
// for chance. Row leads from a generated weapon back to its table row, where its rarity is found.
struct LootServiceTest : LootWorld {
    const WeaponDefine* Row(const Weapon* w) { return data->config->GetWeaponByID(WeaponId(w)); }
};

// Rarities 2 to 9 with two weapons each make the 16 of the pool. Other tests build on these
// numbers, such as the four weapons of the window 2 to 3.
TEST_F(LootServiceTest, TheTableHoldsTwoWeaponsOfEachRarity) {
    std::map<int, int> byRare;
    for (const auto& [id, rare] : loot->weaponList) ++byRare[rare];
    for (int rare = 2; rare <= 9; ++rare) EXPECT_EQ(byRare[rare], 2) << rare;
    EXPECT_EQ(loot->weaponList.size(), 16u) << "locked and unbought weapons stay out of the pool";
}

// The expected windows fit a low end of 2 * level - 1 and a high end of 2 * level + 1, plus the
// offsets. At level 1 the low end is 1, raised to 2; with an offset of 2 it is 3, which gives 3 to
// 3.
TEST_F(LootServiceTest, LevelWeaponsComeFromTheWindowOfTheLootLevel) {
    struct Case {
        int minOffset, maxOffset, level, low, high;
    };
    // (2, 0) at level 4 gives 8 to 9: the lowest rarity is clamped to 8.
    const Case cases[] = {{0, 0, 1, 2, 3}, {0, 0, 2, 3, 5}, {0, 0, 3, 5, 7}, {0, 0, 4, 7, 9},
                          {2, 0, 1, 3, 3}, {2, 0, 2, 5, 5}, {2, 0, 3, 7, 7}, {2, 0, 4, 8, 9}};
    engine::LogCapture logs;
    for (const Case& c : cases) {
        loot->SetLootLevel(c.level);
        EXPECT_EQ(loot->RarityWindow(c.minOffset, c.maxOffset), std::make_pair(c.low, c.high)) << c.level;
        // Six draws are more than a window of one rarity holds, so the pool is also refilled along
        // the way and must still respect the window.
        for (int i = 0; i < 6; ++i) {
            Weapon* w = loot->GenerateLevelWeapon(c.minOffset, c.maxOffset, 0);
            ASSERT_NE(w, nullptr);
            EXPECT_GE(Row(w)->Rare, c.low);
            EXPECT_LE(Row(w)->Rare, c.high);
            EXPECT_EQ(w->transform().parent(), RoomHolder()) << "filed as the room's loot";
        }
    }
}

// Values outside the range are moved to its nearer end: 0 becomes 1 and 7 becomes 4.
TEST_F(LootServiceTest, LootLevelIsKeptBetweenOneAndFour) {
    loot->SetLootLevel(0);
    EXPECT_EQ(loot->LootLevel(), 1);
    loot->SetLootLevel(7);
    EXPECT_EQ(loot->LootLevel(), 4);
}

// At level 1 the window is 2 to 3 and holds four weapons. Four draws take them all, and the fifth
// finds none left and refills the pool, which is logged once.
TEST_F(LootServiceTest, AGivenWeaponLeavesThePoolAndAnExhaustedWindowRefillsIt) {
    engine::LogCapture logs;
    std::set<int> given;
    for (int i = 0; i < 4; ++i) given.insert(WeaponId(loot->GenerateLevelWeapon(0, 0, 0)));
    EXPECT_EQ(given, (std::set<int>{21, 22, 31, 32})) << "no weapon is given twice while the pool has others";
    EXPECT_EQ(logs.Count("武器库重洗牌"), 0);
    EXPECT_NE(loot->GenerateLevelWeapon(0, 0, 0), nullptr);
    EXPECT_EQ(logs.Count("武器库重洗牌"), 1);

    // A window with nothing in it, even after the refill.
    EXPECT_EQ(loot->GenerateLevelWeapon(10, -10, 0), nullptr);
    EXPECT_EQ(logs.Count(engine::LogLevel::Error, "没有这个范围内的武器:LV8-2"), 1);
    // The outer generator passes the missing weapon on as null.
    EXPECT_EQ(loot->GenerateWeaponLoot(10, -10, 0), nullptr);
}

// The third argument names an extra weapon. Whether it is given depends on its unlock state:
// locked, not yet in the codex, or already unlocked there.
TEST_F(LootServiceTest, TheExtraWeaponIsGivenByItsUnlockState) {
    engine::LogCapture logs;
    // Locked boss-rush weapon: never given, the pool pick runs.
    for (int i = 0; i < 20; ++i) EXPECT_NE(WeaponId(loot->GenerateLevelWeapon(0, 0, kBossRushId)), kBossRushId);
    // A weapon not yet unlocked in the codex: always given, and out of the pool.
    Weapon* fresh = loot->GenerateLevelWeapon(0, 0, 97);
    EXPECT_NE(WeaponId(fresh), 97) << "97 names no weapon row: the pool pick runs";
    Weapon* given = loot->GenerateLevelWeapon(0, 0, 81);
    EXPECT_EQ(WeaponId(given), 81);
    // A weapon given as the extra one leaves the pool like a drawn one, so it cannot turn up again
    // before a refill.
    for (const auto& [id, rare] : loot->weaponList) EXPECT_NE(id, 81);
    // Unlocked in the codex: one time in ten.
    data->SetItemAvailable("loot_w_rush");
    data->SetManualItemUnlock("loot_w_rush");
    int hits = 0;
    const int n = 400;
    for (int i = 0; i < n; ++i) hits += WeaponId(loot->GenerateLevelWeapon(0, 0, kBossRushId)) == kBossRushId;
    // About 40 hits are expected in 400 draws, and 20 to 60 are accepted.
    EXPECT_NEAR(double(hits) / n, 0.1, 0.05);
}

// With 800 draws star 0 should come about 320 times, and 280 to 360 pass. A rate that never came
// up reads as zero from the map and fails.
TEST_F(LootServiceTest, InitialStarsFollowFortyThirtyTwentyTen) {
    std::map<int, int> stars;
    const int n = 800;
    for (int i = 0; i < n; ++i) {
        Weapon* w = loot->GenerateLevelWeapon(0, 0, 0);
        ++stars[w->InitalStarRate()];
        // The weapon is removed once counted, so that hundreds of them do not pile up in the room.
        world.Destroy(&w->gameObject());
    }
    const double expected[] = {0.4, 0.3, 0.2, 0.1};
    for (int s = 0; s < 4; ++s) EXPECT_NEAR(double(stars[s]) / n, expected[s], 0.05) << "star " << s;
}

// The service remembers its last choice in `lastIndex`: 0 is a slot item, 1 a weapon-buff item and
// 2 a pet. Only kind 1 may follow itself.
TEST_F(LootServiceTest, TheComposeRollNeverRepeatsAPetOrASlotItem) {
    // With four slots the player can still use a slot item, so kind 0 stays among the choices.
    JoinFake({}, true, 4);
    engine::LogCapture logs;
    std::vector<int> kinds;
    for (int i = 0; i < 300; ++i) {
        ASSERT_NE(loot->GenerateComposeLoot(), nullptr);
        kinds.push_back(loot->lastIndex);
    }
    int cardPairs = 0;
    for (size_t i = 1; i < kinds.size(); ++i) {
        EXPECT_FALSE(kinds[i] == kinds[i - 1] && kinds[i] != 1) << "kind " << kinds[i] << " twice at " << i;
        cardPairs += kinds[i] == 1 && kinds[i - 1] == 1;
    }
    EXPECT_GT(cardPairs, 0) << "two weapon-buff items in a row are allowed";
    // Kinds 0 and 2 must both appear, or the check against repeats would prove nothing about them.
    EXPECT_GT(std::count(kinds.begin(), kinds.end(), 0), 0);
    EXPECT_GT(std::count(kinds.begin(), kinds.end(), 2), 0);
}

// Both players have nine slots, one past the limit of eight, so kind 0 must never be rolled.
TEST_F(LootServiceTest, NoSlotItemWhenEveryPlayerHasMoreThanEightSlots) {
    JoinFake({}, true, 9);
    JoinFake({}, true, 9);
    engine::LogCapture logs;
    for (int i = 0; i < 200; ++i) {
        loot->GenerateComposeLoot();
        EXPECT_NE(loot->lastIndex, 0);
    }
}

// A buff drops out of the offer when all held cards of it are at level 3. First wb_a is held twice
// at 3 and wb_b at 2, so all 30 offers are wb_b.
TEST_F(LootServiceTest, ABuffHeldOnlyAtTheTopLevelIsNotOffered) {
    // Counts the keys of the cards the chest items are set up with.
    auto offers = [&](int n) {
        engine::LogCapture logs;  // the card classes of the test rows are no weapon buffs
        std::pair<int, int> counts;
        for (int i = 0; i < n; ++i) {
            engine::GameObject* go = loot->GenerateChestWeaponBuffItem();
            auto* item = go ? go->GetComponent<WeaponBuffItem>() : nullptr;
            // A fatal assertion cannot be used in a lambda that returns a value, so the failure is
            // noted here and the next line skips the round.
            EXPECT_TRUE(item && item->weaponBuff);
            if (!item || !item->weaponBuff) continue;
            if (item->weaponBuff->BuffKey() == "wb_a") ++counts.first;
            if (item->weaponBuff->BuffKey() == "wb_b") ++counts.second;
        }
        return counts;
    };
    Store().cards = {std::make_shared<Card>("wb_a", 3), std::make_shared<Card>("wb_a", 3), std::make_shared<Card>("wb_b", 2)};
    auto [a, b] = offers(30);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 30);
    // Now wb_b is at the top level too and nothing would be left to offer. The exclusion is then
    // ignored, and both keys must appear in 40 offers.
    Store().cards.back() = std::make_shared<Card>("wb_b", 3);
    auto [a2, b2] = offers(40);
    EXPECT_GT(a2, 0) << "every buff excluded: all are offered";
    EXPECT_GT(b2, 0);
}

// A generator that cannot make anything returns null and logs it. The tables are emptied last,
// because the earlier calls are meant to fail on their arguments alone.
TEST_F(LootServiceTest, GeneratorsWithNothingToMakeFromLogAndGiveNone) {
    engine::LogCapture logs;
    EXPECT_EQ(loot->GenerateItem(999), nullptr);
    EXPECT_EQ(loot->GenerateItem("NoSuchItem", true), nullptr);
    EXPECT_EQ(loot->GenerateChestWeaponBuffItem("no_such_buff"), nullptr);
    // The callback decides whether a relic may be given, and here it refuses them all.
    EXPECT_EQ(loot->GenerateMonumentItem([](const std::string&) { return false; }, true), nullptr)
        << "every relic refused";
    EXPECT_EQ(logs.Count("道具不足"), 1);
    data->config->WeaponBuff.clear();
    EXPECT_EQ(loot->GenerateChestWeaponBuffItem(), nullptr);
    data->config->Pet.clear();
    // The service keeps its own list of pets, so clearing the table alone would leave some to
    // choose from.
    loot->pets.clear();
    EXPECT_EQ(loot->GenerateChestPet(true), nullptr);
    // One warning or more for each of the six calls that gave null.
    EXPECT_GE(logs.Count(engine::LogLevel::Warning), 6);
}

// `type` is the chest asked for and `templateType` the one found on the object, so a Guide chest
// reports Normal. EndPro comes empty, and its loot is added afterwards.
TEST_F(LootServiceTest, EachChestTypeHoldsItsLoot) {
    struct Case {
        ChestType type;
        ChestType templateType;
        size_t loot;
    };
    const Case cases[] = {{ChestType::Nice, ChestType::Nice, 2},   {ChestType::Trap, ChestType::Nice, 2},
                          {ChestType::Pro, ChestType::Pro, 3},     {ChestType::EndPro, ChestType::Pro, 0},
                          {ChestType::Hurt, ChestType::Hurt, 1},   {ChestType::Guide, ChestType::Normal, 1}};
    engine::LogCapture logs;
    for (const Case& c : cases) {
        engine::GameObject* go = loot->GenerateChest(c.type, 0, 0, 2, 0);
        ASSERT_NE(go, nullptr);
        auto* chest = go->GetComponent<TreasureChest>();
        EXPECT_EQ(chest->chestType, c.templateType) << int(c.type);
        EXPECT_EQ(chest->lootList.size(), c.loot) << int(c.type);
        EXPECT_EQ(chest->coinDrop, 0);
        // The fourth argument of GenerateChest arrives unchanged as the core drop.
        EXPECT_EQ(chest->coreDrop, 2);
        EXPECT_FALSE(go->activeSelf()) << "hidden until the room is cleared";
        EXPECT_EQ(go->transform().parent(), RoomHolder());
        for (const auto& held : chest->lootList) EXPECT_FALSE(held->activeSelf()) << "held loot is unseen";
    }
    // Normal: coins alone (17 to 39) or one piece of loot.
    std::set<int> coins;
    int withLoot = 0;
    for (int i = 0; i < 60; ++i) {
        auto* chest = loot->GenerateChest(ChestType::Normal, 0, 0, 0, 0)->GetComponent<TreasureChest>();
        ASSERT_LE(chest->lootList.size(), 1u);
        // Coins and loot exclude each other in a Normal chest: an empty loot list means coins, and
        // one piece of loot means none.
        if (chest->lootList.empty()) {
            EXPECT_GE(chest->coinDrop, 17);
            EXPECT_LE(chest->coinDrop, 39);
            coins.insert(chest->coinDrop);
        } else {
            EXPECT_EQ(chest->coinDrop, 0);
            ++withLoot;
        }
    }
    // Either outcome must come up often enough in 60 chests, and the coin amounts must vary rather
    // than repeat one value.
    EXPECT_GT(withLoot, 20);
    EXPECT_GT(coins.size(), 5u);
}

// Without a given point the chest goes to a living player. One dead and one living player stand on
// opposite sides, so the position tells which was chosen, and ten rounds make a lucky random
// choice unlikely.
TEST_F(LootServiceTest, AShownChestLandsNearALivingPlayerOrTheLastPickedOne) {
    engine::LogCapture logs;
    JoinFake({10, 0, 0}, false);
    JoinFake({-10, 0, 0}, true);
    for (int i = 0; i < 10; ++i) {
        engine::GameObject* chest = loot->GenerateChest(ChestType::EndPro, 0, 0, 0, 0);
        loot->ShowChest(chest, std::nullopt);
        EXPECT_TRUE(chest->activeSelf());
        EXPECT_EQ(chest->transform().position(), (engine::Vector3{-10, 0, 0})) << "no safe spot: the player's centre";
    }
    // The players are replaced by two dead ones, so there is no living player to prefer.
    logic->ClearPlayer();
    JoinFake({10, 0, 0}, false);
    JoinFake({-10, 0, 0}, false);
    std::set<float> xs;
    for (int i = 0; i < 20; ++i) {
        engine::GameObject* chest = loot->GenerateChest(ChestType::EndPro, 0, 0, 0, 0);
        loot->ShowChest(chest, std::nullopt);
        xs.insert(chest->transform().position().x);
    }
    // Both ends may come up or a single one. The next check makes sure that a single value is
    // really the place of a player.
    EXPECT_TRUE(xs == (std::set<float>{-10, 10}) || xs.size() == 1) << "every player dead: beside one of them";
    EXPECT_TRUE(xs.count(10) || xs.count(-10));

    engine::GameObject* placed = loot->GenerateChest(ChestType::EndPro, 0, 0, 0, 0);
    // A given point is used as it stands, wherever the players are.
    loot->ShowChest(placed, engine::Vector3{3, 4, 0});
    EXPECT_EQ(placed->transform().position(), (engine::Vector3{3, 4, 0}));
    // A null chest is accepted and ignored; the test passes if the call returns.
    loot->ShowChest(nullptr, std::nullopt);
}

}  // namespace
}  // namespace game::loot_test
