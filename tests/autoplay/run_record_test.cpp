// The automatic player's own rules: when a run is stuck, the line it prints
// and the exit code the binary gives for each way a run ends.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "autoplay/AutoPlayer.h"
#include "autoplay/RunRecord.h"
#include "support/TestSupport.h"

namespace {

using autoplay::Outcome;

// Compares each code only with zero, so the failing outcomes may change their numbers freely as
// long as none becomes 0. Playing counts as a failure too: a run that is cut off before its end
// must not look like a success.
TEST(RunRecordTest, OnlyARunThatReachedTheEndExitsWithZero) {
    struct Case {
        Outcome outcome;
        bool zero;
    } cases[] = {{Outcome::BossKilled, true}, {Outcome::Died, false}, {Outcome::Stuck, false}, {Outcome::Playing, false}};
    for (const Case& c : cases) EXPECT_EQ(autoplay::ExitCode(c.outcome) == 0, c.zero) << autoplay::OutcomeName(c.outcome);
    // Both codes are already known to differ from zero; this keeps them apart from each other as
    // well.
    EXPECT_NE(autoplay::ExitCode(Outcome::Died), autoplay::ExitCode(Outcome::Stuck)) << "a script tells them apart";
}

TEST(RunRecordTest, TheSummaryLineNamesEverythingAndWhereAnUnfinishedRunEnded) {
    autoplay::RunRecord r;
    r.seed = 42;
    r.characters = {"alpha"};
    r.roomsCleared = 6;
    r.kills = 31;
    r.coins = 40;
    r.cards = 1;
    r.buffsCast = 40;
    // Times print with one decimal: 201.46 becomes 201.5 and 3.21 becomes 3.2, so these values
    // check rounding up and rounding down.
    r.gameSeconds = 201.46;
    r.wallSeconds = 3.21;
    // The place and the reason stay set for all the cases below, so the boss killed line also
    // proves that a finished run leaves them out.
    r.where = "Forest_03 (1, 0)";
    r.reason = "walking out on side 2 for 120 s without progress";

    struct Case {
        Outcome outcome;
        std::string ending;
    } cases[] = {
        {Outcome::BossKilled, "boss killed"},
        {Outcome::Died, "died in Forest_03 (1, 0): walking out on side 2 for 120 s without progress"},
        {Outcome::Stuck, "stuck in Forest_03 (1, 0): walking out on side 2 for 120 s without progress"},
    };
    for (const Case& c : cases) {
        r.outcome = c.outcome;
        EXPECT_EQ(r.SummaryLine(), "autoplay: seed 42, alpha, rooms cleared 6, kills 31, coins 40, cards 1, buffs cast 40, "
                                   "game 201.5 s, wall 3.2 s, " + c.ending);
    }
    // Two characters are joined with a plus sign. The search includes the commas on both sides, so
    // it also fixes the field's borders.
    r.characters = {"alpha", "emy"};
    r.outcome = Outcome::BossKilled;
    EXPECT_NE(r.SummaryLine().find(", alpha+emy, "), std::string::npos) << r.SummaryLine();
    // Phases go between the characters and the rooms. While the list is empty the field vanishes
    // altogether, as the exact lines above show.
    r.phases = {"title", "select", "hub", "run"};
    EXPECT_NE(r.SummaryLine().find(", alpha+emy, title+select+hub+run, rooms"), std::string::npos) << r.SummaryLine();
}

TEST(RunRecordTest, TheKindsLineListsTheMostCastFirstAndSaysNoneWhenNothingWasCast) {
    autoplay::RunRecord r;
    EXPECT_EQ(r.BuffKindsLine(), "autoplay: buffs cast by kind: none");
    // Burn leads with 12. Poison and Freeze tie at 3 and come out in name order, although Freeze
    // is written first here.
    r.buffsByKind = {{"BuffFreeze", 3}, {"BuffDOTBurn", 12}, {"BuffDOTPoison", 3}};
    EXPECT_EQ(r.BuffKindsLine(), "autoplay: buffs cast by kind: BuffDOTBurn 12, BuffDOTPoison 3, BuffFreeze 3");
}

// Both records describe the same fight, so shared figures must not be added up, while what each
// player picked up must be. The values differ between the two wherever that tells a sum from a
// maximum.
TEST(RunRecordTest, APairsRecordAddsWhatEachTookAndEndsWellWhenEitherReachedTheEnd) {
    autoplay::RunRecord one, two;
    one.characters = {"alpha"}, two.characters = {"ponpon"};
    one.kills = two.kills = 30;
    one.roomsCleared = 6, two.roomsCleared = 5;
    one.coins = 40, two.coins = 25;
    one.cards = 2, two.cards = 1;
    one.gameSeconds = 200, two.gameSeconds = 201;
    one.buffsCast = 4, two.buffsCast = 9;
    one.buffsByKind = {{"BuffDOTBurn", 4}}, two.buffsByKind = {{"BuffDOTBurn", 5}, {"BuffFreeze", 4}};
    struct Case {
        Outcome first, second, pair;
    } cases[] = {
        {Outcome::BossKilled, Outcome::Playing, Outcome::BossKilled},  // the second down at the end
        {Outcome::Playing, Outcome::BossKilled, Outcome::BossKilled},
        {Outcome::Died, Outcome::Died, Outcome::Died},
        {Outcome::Stuck, Outcome::Died, Outcome::Stuck},
    };
    // Reaching the end on either side wins over the other's outcome, and Stuck wins over Died. The
    // place is filled in before each merge, so an empty one in the pair means the merge dropped it
    // for a won run.
    for (const Case& c : cases) {
        one.outcome = c.first, two.outcome = c.second;
        one.where = "Forest_Boss_01 (1, 2)", one.reason = "fighting";
        const autoplay::RunRecord pair = autoplay::PairRecord(one, two);
        EXPECT_EQ(pair.outcome, c.pair) << autoplay::OutcomeName(c.first) << " + " << autoplay::OutcomeName(c.second);
        EXPECT_EQ(pair.where.empty(), c.pair == Outcome::BossKilled);
    }
    // Merged once more with the outcomes of the last case, Stuck and Died; the figures below are
    // checked under that pair alone.
    const autoplay::RunRecord pair = autoplay::PairRecord(one, two);
    EXPECT_EQ(pair.characters, (std::vector<std::string>{"alpha", "ponpon"}));
    EXPECT_EQ(pair.kills, 30) << "both saw the same kills";
    // The larger of 6 and 5, where coins are summed: 40 + 25 = 65.
    EXPECT_EQ(pair.roomsCleared, 6);
    EXPECT_EQ(pair.coins, 65);
    EXPECT_EQ(pair.cards, 3);
    EXPECT_EQ(pair.gameSeconds, 201);
    EXPECT_EQ(pair.buffsCast, 9) << "the larger of the two";
    // The kinds come whole from the record with more casts (9 against 4); adding them would give
    // BuffDOTBurn 9 instead of 5.
    EXPECT_EQ(pair.buffsByKind, two.buffsByKind);
}

// The caller passes the time in, so no clock is needed. The limit is inclusive: with a span of 10,
// a time of 10 is stuck and 9.9 is not. Progress at 8 moves the limit to 8 + 10 = 18.
TEST(RunRecordTest, ARunIsStuckOnlyAfterTheWholeSpanWithoutProgress) {
    autoplay::ProgressWatch watch(10);
    EXPECT_FALSE(watch.Stuck(9.9));
    EXPECT_TRUE(watch.Stuck(10));
    watch.Progress(8);
    EXPECT_FALSE(watch.Stuck(17.9)) << "progress starts the span again";
    EXPECT_TRUE(watch.Stuck(18));
}

// A world where the game never starts: the automatic player waits for the
// title menu, and after the stuck span of game time ends the run as stuck,
// saying what it waited for.
class AutoPlayerStuckTest : public testing_support::WorldTest {};

TEST_F(AutoPlayerStuckTest, ARunThatNeverStartsEndsStuckAfterTheSpan) {
    autoplay::AutoPlayer player(world, 5);
    // The span in frames, at 60 frames to a second of game time.
    const int span = int(autoplay::kStuckSeconds * 60);
    for (int i = 0; i < span - 60; ++i) {
        player.BeforeFrame();
        Frames(1);
    }
    EXPECT_FALSE(player.Ended()) << "a second short of the span";
    // One second of the span is left, so 120 frames give a second to spare; the bound keeps a
    // player that never ends from hanging the loop.
    for (int i = 0; i < 120 && !player.Ended(); ++i) {
        player.BeforeFrame();
        Frames(1);
    }
    ASSERT_TRUE(player.Ended());
    const autoplay::RunRecord& r = player.Record();
    EXPECT_EQ(r.outcome, Outcome::Stuck);
    EXPECT_EQ(r.where, "title menu");
    EXPECT_NE(r.reason.find("waiting for the title menu"), std::string::npos) << r.reason;
    // A tolerance of 0.1 s is six frames.
    EXPECT_NEAR(r.gameSeconds, autoplay::kStuckSeconds, 0.1);
    EXPECT_NE(autoplay::ExitCode(r.outcome), 0);
}

}  // namespace
