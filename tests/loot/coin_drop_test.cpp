// Coin and core drops and the kill reward, on a host session whose
// connection object notes the sounds it is asked to play everywhere.

#include <gtest/gtest.h>

#include <functional>

#include "LootTestSupport.h"
#include "engine/core/Log.h"
#include "frame/effects/Lifetime.h"
#include "frame/events/EventDispatcher.h"
#include "frame/ports/ServiceSlot.h"
#include "loot/BossCore.h"
#include "loot/Coin.h"

namespace game::loot_test {
namespace {

// Overrides the broadcast of a 3D sound so that a test can read back the keys in the order they
// were asked for. Positions are dropped, so no test here can check where a sound plays.
struct SoundClient : fakes::Client {
    std::vector<std::string> sounds;
    void RpcPlay3DSound(const std::string& key, engine::Vector3) override { sounds.push_back(key); }
};

// The world base is built before the session member, so tables, templates and the room are set up
// first. The constructor body then hangs the sound recorder on the session's network object and
// puts it in the client slot; the fixture keeps only a plain pointer to it.
struct CoinDropTest : LootWorld {
    CoinDropTest() {
        client = session.network->gameObject().AddComponent<SoundClient>();
        ServiceSlot<IClientManager>::Set(client);
    }
    struct Drop {
        int gold = 0, silver = 0;
    };
    // What lies in the world now, by coin value.
    static Drop Lying() {
        Drop d;
        // Counts the shared coin list: a value of 10 is gold, and every other Coin counts as
        // silver.
        for (IMagnetCoin* c : CoinList::Current().coins)
            if (auto* coin = dynamic_cast<Coin*>(c)) (coin->value == 10 ? d.gold : d.silver) += 1;
        return d;
    }
    static int Cores(engine::World& w) {
        return int(w.FindObjectsOfType<BossCore>().size());
    }
    // The coins and the sound one call drops, counted from nothing.
    Drop Measure(const std::function<void()>& act) {
        // Walks a copy because switching a coin off takes it out of the list being counted, which
        // would upset a loop over the list itself.
        for (IMagnetCoin* c : std::vector<IMagnetCoin*>(CoinList::Current().coins))
            if (auto* coin = dynamic_cast<Coin*>(c)) coin->gameObject().SetActive(false);
        client->sounds.clear();
        act();
        return Lying();
    }
    fakes::Session session;
    SoundClient* client = nullptr;
};

TEST_F(CoinDropTest, CeilingsAreTakenInFloat) {
    // 1.2f is slightly above 1.2, so a double product with 35 would be just over 42 and round up
    // to 43. In float the product rounds to exactly 42 before the ceiling is taken.
    EXPECT_EQ(LootManager::CeilProduct(1.2f, 35), 42);
    EXPECT_EQ(LootManager::CeilProduct(0.7f, 10), 7);
    EXPECT_EQ(LootManager::CeilProduct(0, 10), 0);
}

TEST_F(CoinDropTest, DropsSplitIntoGoldAndSilverWithOneSound) {
    struct Case {
        const char* name;
        int players;
        std::function<void(LootManager&)> drop;
        int gold, silver;
        const char* sound;
    };
    // With one player 10 * 0.7 gives 7, too little for a gold coin. With two, 35 * 1.2 gives 42,
    // so four gold and two silver. The last two drops skip the multiplier, and the 25 stays all
    // silver.
    const Case cases[] = {
        {"solo 10", 1, [](LootManager& l) { l.DropCoin(10, {0, 0}); }, 0, 7, "DropMoney"},
        {"two players 35", 2, [](LootManager& l) { l.DropCoin(35, {0, 0}); }, 4, 2, "SoMuchMoney"},
        {"fixed 40", 1, [](LootManager& l) { l.DropCoin(40, {0, 0}, std::nullopt, false, false, true); }, 4, 0, "DropMoney"},
        {"alone 25", 1, [](LootManager& l) { l.DropCoin(25, {0, 0}, std::nullopt, true, true, false); }, 0, 25, "DropMoney"},
        {"below 1", 1, [](LootManager& l) { l.DropCoin(0, {0, 0}); }, 0, 0, nullptr},
    };
    for (const Case& c : cases) {
        logic->ClearPlayer();
        for (int i = 0; i < c.players; ++i) JoinFake({});
        // Must follow the joins, since the multiplier set here goes by the number of players.
        loot->Reset();
        const Drop d = Measure([&] { c.drop(*loot); });
        EXPECT_EQ(d.gold, c.gold) << c.name;
        EXPECT_EQ(d.silver, c.silver) << c.name;
        if (c.sound) EXPECT_EQ(client->sounds, std::vector<std::string>{c.sound}) << c.name;
        else EXPECT_TRUE(client->sounds.empty()) << c.name;
    }
    loot->UpgradeMoney = 0;
    const Drop none = Measure([&] { loot->DropCoin(50, {0, 0}); });
    EXPECT_EQ(none.gold + none.silver, 0);
    EXPECT_EQ(client->sounds.size(), 1u) << "a multiplier of 0 drops nothing but still sounds";
}

TEST_F(CoinDropTest, CoresDropOneByOneEachWithItsSound) {
    // Cores are counted across the whole world and not cleared by Measure, so the test compares
    // against a starting count.
    const int before = Cores(world);
    client->sounds.clear();
    CoreDropEvent e(3, {1, 1, 0});
    EventDispatcher::Instance().Raise(e);
    EXPECT_EQ(Cores(world) - before, 3);
    EXPECT_EQ(client->sounds, (std::vector<std::string>{"DropMoney", "DropMoney", "DropMoney"}));
    client->sounds.clear();
    CoreDropEvent none(0, {1, 1, 0});
    EventDispatcher::Instance().Raise(none);
    EXPECT_TRUE(client->sounds.empty());
}

TEST_F(CoinDropTest, KillsPayByKindOfCreature) {
    JoinFake({});
    loot->Reset();  // one player: 0.7
    auto kill = [&](fakes::Creature* c, bool isKilled = true, std::optional<int> dropCoin = std::nullopt) {
        return Measure([&] {
            // Only the event is raised; the creature itself stays, so one creature can be killed
            // many times over.
            CreatureDeadBeforeEvent e(c, isKilled, dropCoin);
            EventDispatcher::Instance().Raise(e);
        });
    };
    auto total = [](Drop d) { return d.gold * 10 + d.silver; };
    fakes::Creature* enemy = fakes::MakeCreature(Faction::Monster, 10);
    enemy->key = "loot_enemy";
    int most = 0;
    // The reward is drawn anew for each kill, so the test looks at the largest of many. A draw of
    // 9 gives 6.3 and also rounds up to 7.
    for (int i = 0; i < 60; ++i) most = std::max(most, total(kill(enemy)));
    EXPECT_EQ(most, 7) << "0 to 10, times 0.7, rounded up";

    fakes::Creature* boss = fakes::MakeCreature(Faction::Monster, 10);
    boss->key = "loot_boss";
    boss->boss = true;
    int bossMost = 0, bossNone = 0;
    for (int i = 0; i < 120; ++i) {
        const int t = total(kill(boss));
        bossMost = std::max(bossMost, t);
        bossNone += t == 0;
    }
    // Only the top draw reaches this: 15 * 0.7 is 10.5, rounded up to 11, while 14 gives 9.8 and
    // so 10.
    EXPECT_EQ(bossMost, 11) << "-5 to 15 for a value of 5";
    EXPECT_GT(bossNone, 0) << "draws below 1 drop nothing";

    fakes::Creature* minion = fakes::MakeCreature(Faction::Monster, 10);
    minion->key = "loot_enemy";
    minion->minion = true;
    fakes::Creature* player = fakes::MakeCreature(Faction::Player, 10);
    fakes::Creature* unknown = fakes::MakeCreature(Faction::Monster, 10);
    unknown->key = "no_such_enemy";
    engine::LogCapture logs;
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(total(kill(minion)), 0);
        EXPECT_EQ(total(kill(enemy, false)), 0) << "removed, not killed";
        EXPECT_EQ(total(kill(player)), 0);
        EXPECT_EQ(total(kill(unknown)), 0);
    }
    int carried = 0;
    for (int i = 0; i < 100; ++i) carried = std::max(carried, total(kill(player, true, 20)));
    EXPECT_EQ(carried, 14) << "a player's coins come with the event";

    // Stays last among the kills, because the boss rush remains on for the rest of the test.
    logic->StartGame(true);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(total(kill(enemy, true, 20)), 0) << "no kill reward in the boss rush";
    // Coins asked for by a drop event still fall in the boss rush, with the one-player multiplier:
    // 10 * 0.7 is 7.
    const Drop chestCoins = Measure([] {
        CoinDropEvent e(10, {0, 0, 0});
        EventDispatcher::Instance().Raise(e);
    });
    EXPECT_EQ(total(chestCoins), 7);
}

TEST_F(CoinDropTest, MoneyFlashOutSwitchesTheFadingOfDroppedCoins) {
    for (bool flash : {true, false}) {
        loot->IsMoneyFlashOut = flash;
        // A fixed 12 splits into one gold and two silver, so both kinds of coin are checked.
        Measure([&] { loot->DropCoin(12, {0, 0}, std::nullopt, false, false, true); });
        // Without this an empty list would let the loop below pass with nothing checked.
        ASSERT_FALSE(CoinList::Current().coins.empty());
        for (IMagnetCoin* c : CoinList::Current().coins) {
            auto* fade = dynamic_cast<Coin*>(c)->GetComponent<AutoFlashOut>();
            ASSERT_NE(fade, nullptr);
            EXPECT_EQ(fade->enabled(), flash);
        }
    }
}

}  // namespace
}  // namespace game::loot_test
