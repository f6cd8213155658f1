// The kill combo: its bonus table, what a chain pays to how many players and
// shows, when a chain ends, and the kills that do not count.

#include <gtest/gtest.h>

#include "BarsComboSupport.h"
#include "creatures/CreatureObject.h"
#include "engine/core/Template.h"
#include "engine/ui/UIText.h"
#include "frame/events/EventDispatcher.h"
#include "hud/UIComboCounter.h"

namespace game {
namespace {

// The total depends only on the chain's length, before any sharing among players. Chains of 0 and
// 1 are worth nothing, and growth is not strict: 18 and 19 both give 48.
TEST(ComboCoins, GrowWithTheChain) {
    const int firstTen[] = {0, 0, 2, 4, 6, 8, 12, 16, 20, 24};
    for (int n = 0; n < 10; ++n) EXPECT_EQ(UIComboCounter::GetCoin(n), firstTen[n]) << n;
    for (auto [n, coins] : {std::pair{10, 24}, {11, 26}, {15, 36}, {18, 48}, {19, 48}, {20, 50}, {27, 72}})
        EXPECT_EQ(UIComboCounter::GetCoin(n), coins) << n;
}

// Kills are simulated by raising the death event on one victim that is never really killed, so the
// same creature can serve for a whole chain. Time moves only through Frames, which lets a test
// place a kill exactly within or past the window.
class ComboTest : public bars_test::SlotsTest {
protected:
    ComboTest() {
        // The window manager's own copy, made with the manager set.
        combo = world.FindObjectOfType<UIComboCounter>(true);
        engine::GameObject* monster = world.CreateGameObject("Monster");
        monster->AddComponent<engine::LookRenderer>();
        victim = monster->AddComponent<CreatureObject>();
    }
    // The pointer checks sit here and not in the constructor because a fatal ASSERT needs a
    // function returning void; when it fails, gtest skips the test body.
    void SetUp() override {
        ASSERT_TRUE(combo && combo->comboUI && combo->addCoinUI && combo->comboCount && combo->coinCount);
    }
    void Kill(bool isKilled = true) { EventDispatcher::Instance().Raise(CreatureDeadBeforeEvent(victim, isKilled)); }
    // Kills one second apart, then lets the chain run out.
    void Chain(int kills) {
        for (int i = 0; i < kills; ++i) {
            Kill();
            Frames(4, 0.25);
        }
        // The loop already left 1 s after the last kill, so 16 frames of 0.25 s bring the clock to
        // 5 s, past the 4 s limit.
        Frames(16, 0.25);
    }
    bool ComboShown() const { return combo->comboUI->activeSelf(); }
    bool BonusShown() const { return combo->addCoinUI->activeSelf(); }
    std::string Bonus() const { return combo->coinCount->text(); }

    UIComboCounter* combo = nullptr;
    CreatureObject* victim = nullptr;
};

TEST_F(ComboTest, SixKillsPaySixToEachOfTwoPlayersAndShowTwelve) {
    PlayerObject* a = AddPlayer(0);
    PlayerObject* b = AddPlayer(1);
    // A non-zero purse shows that the bonus is added to what the player has: 12 coins for six
    // kills, split in two, makes 10 + 6 = 16.
    a->SetCoin(10);
    EXPECT_FALSE(ComboShown() || BonusShown());
    for (int kill = 1; kill <= 6; ++kill) {
        Kill();
        EXPECT_EQ(combo->comboCount->text(), std::to_string(kill));
        EXPECT_EQ(ComboShown(), kill >= 2) << kill;
        Frames(4, 0.25);
    }
    // Nothing is paid while the chain is still open.
    EXPECT_EQ(a->Coin(), 10);
    Frames(16, 0.25);
    EXPECT_EQ(a->Coin(), 16);
    EXPECT_EQ(b->Coin(), 6);
    EXPECT_EQ(Bonus(), "+12");
    EXPECT_TRUE(BonusShown());
    EXPECT_FALSE(ComboShown());
    // The next chain's second kill takes the bonus away.
    Kill();
    EXPECT_TRUE(BonusShown());
    Kill();
    EXPECT_FALSE(BonusShown());
    EXPECT_TRUE(ComboShown());
}

TEST_F(ComboTest, TheBonusIsSharedOutInWholeCoins) {
    struct Case {
        int kills, players, each;
        const char* shown;  // nullptr: no bonus shown
    };
    // Three kills give 4, so 2 each; two kills give 2, which among three players rounds down to 0
    // though "+2" is still shown; one kill gives no bonus at all.
    for (const Case& c : {Case{3, 2, 2, "+4"}, Case{2, 3, 0, "+2"}, Case{1, 2, 0, nullptr}}) {
        logic->GetPlayers().clear();
        std::vector<PlayerObject*> players;
        for (int i = 0; i < c.players; ++i) players.push_back(AddPlayer(i));
        // The counter outlives each case, and a single kill does not hide an old bonus, so the
        // last case would otherwise still show "+2".
        combo->addCoinUI->SetActive(false);
        combo->coinCount->SetText("");
        Chain(c.kills);
        for (PlayerObject* p : players) {
            EXPECT_EQ(p->Coin(), c.each) << c.kills << " kills, " << c.players << " players";
        }
        EXPECT_EQ(BonusShown(), c.shown != nullptr) << c.kills;
        if (c.shown) {
            EXPECT_EQ(Bonus(), c.shown);
        }
        EXPECT_FALSE(ComboShown());
        EXPECT_EQ(combo->count, 0);
    }
}

TEST_F(ComboTest, TheChainEndsInTheFirstFramePastFourSecondsAfterItsLastKill) {
    PlayerObject* a = AddPlayer(0);
    Kill();
    Frames(12, 0.25);
    Kill();  // 3 s after the first: the clock starts again
    // Steps of 0.25 add up without rounding error, so this lands on exactly 4 s.
    Frames(16, 0.25);
    EXPECT_EQ(combo->count, 2);  // exactly 4 s: not yet
    Frames(1, 0.25);
    EXPECT_EQ(combo->count, 0);
    EXPECT_EQ(a->Coin(), 2);
    // A stopped game stops the clock.
    Kill();
    Kill();
    engine::Time::SetTimeScale(0);
    Frames(40, 0.25);
    EXPECT_EQ(combo->count, 2);
    engine::Time::SetTimeScale(1);
    Frames(17, 0.25);
    EXPECT_EQ(a->Coin(), 4);
}

TEST_F(ComboTest, BossRushesMinionsAndRemovalsCountNothing) {
    AddPlayer(0);
    Kill(false);
    victim->isMinoin = true;
    Kill();
    EXPECT_EQ(combo->count, 0);
    // Cleared so that boss rush alone can explain the zero count below.
    victim->isMinoin = false;
    logic->WaitStartGame(true);
    ASSERT_TRUE(logic->IsBossRush());
    Kill();
    Kill();
    EXPECT_EQ(combo->count, 0);
}

TEST_F(ComboTest, APreparedRunShowsTheCounterAndItsEndHidesItWithoutPaying) {
    PlayerObject* a = AddPlayer(0);
    Kill();
    Kill();
    logic->GameEnd();
    EXPECT_FALSE(combo->gameObject().activeSelf());
    EXPECT_EQ(combo->count, 0);
    logic->PrepairGame();
    EXPECT_TRUE(combo->gameObject().activeSelf());
    EXPECT_FALSE(ComboShown() || BonusShown());
    // 5 s is long enough for a chain that survived the end of the run to pay its 2 coins.
    Frames(20, 0.25);
    EXPECT_EQ(a->Coin(), 0);
}

TEST_F(ComboTest, AChainWithNoPlayersInTheRunShowsItsBonusAndPaysNobody) {
    ASSERT_TRUE(logic->GetPlayers().empty());
    Chain(3);
    EXPECT_EQ(Bonus(), "+4");
}

}  // namespace
}  // namespace game
