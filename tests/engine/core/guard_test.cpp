/*
 * A component that throws on purpose is run inside small worlds, and the captured log shows how
 * failures are reported. A failure is logged in full the first time, its repeats are counted and
 * reported at intervals, and the remaining count comes out when the world ends. The capture is
 * therefore declared before the world in the tests that run frames, so that it outlives it. The
 * last tests call Guarded directly and check that a capture keeps its lines off the console.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/TypeName.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

struct Broken : Component {
    std::string message = "no key";
    bool alternate = false;  // fails with "a", "b", "a", ... instead
    int calls = 0;
    void Update() override {
        ++calls;
        // Odd calls throw "a" and even ones "b", so two failures of one component interleave.
        if (alternate) throw std::runtime_error(calls % 2 ? "a" : "b");
        throw std::runtime_error(message);
    }
};

// The expected lines use the same TypeName spelling as the log, rather than a hand-written type
// name.
const std::string kBroken = TypeName(typeid(Broken));

TEST(GuardTest, ARepeatingFailureIsLoggedOnceThenCountedNowAndThenAndAtTheEnd) {
    LogCapture log;
    const std::string site = "in " + kBroken + " on 'Level/Door': no key";
    {
        World host(1, "host");
        GameObject* level = host.CreateGameObject("Level");
        host.CreateGameObject("Door", level)->AddComponent<Broken>();
        // Five failures give one line, as frames 2 to 5 are merely counted.
        host.RunFrames(5);
        EXPECT_EQ(log.Count("no key"), 1);
        EXPECT_EQ(log.Count(LogLevel::Error, "[host] Update failed " + site), 1);
        // The repeats of frames 2 to 601 are reported once 600 frames went by.
        host.RunFrames(int(FailureLog::kRepeatReportFrames) - 4);
        EXPECT_EQ(log.Count(LogLevel::Error, "[host] Update failed 600 more times " + site), 1);
        // Frames 602 to 610 fail as well, but these 9 repeats stay pending until the world is
        // destroyed at the closing brace.
        host.RunFrames(9);
        EXPECT_EQ(log.Count("no key"), 2);
    }
    // The rest when the world ends.
    EXPECT_EQ(log.Count(LogLevel::Error, "[host] Update failed 9 more times " + site), 1);
    EXPECT_EQ(log.Count("no key"), 3);
}

TEST(GuardTest, DistinctFailuresAndCulpritsAreEachLoggedInFull) {
    LogCapture log;
    World guest(2, "guest");
    guest.CreateGameObject("Twin")->AddComponent<Broken>();
    guest.CreateGameObject("Other")->AddComponent<Broken>();
    guest.CreateGameObject("Flip")->AddComponent<Broken>()->alternate = true;
    guest.RunFrames(4);
    for (const char* who : {"Twin", "Other"})
        EXPECT_EQ(log.Count("[guest] Update failed in " + kBroken + " on '" + who + "': no key"), 1) << who;
    EXPECT_EQ(log.Count("on 'Flip': a"), 1);
    EXPECT_EQ(log.Count("on 'Flip': b"), 1);
    // Twelve failures in four frames give four lines: one each for Twin and Other, two for Flip. A
    // change of message does not make an earlier one new again.
    EXPECT_EQ(log.lines().size(), 4u);
}

TEST(GuardTest, ReportsWhetherTheCodeRanThroughAndNamesPlainCulprits) {
    World game;
    // Guarded is given no world, so the scope makes this one current, and its name appears as the
    // "[game]" prefix.
    WorldScope scope(game);
    LogCapture log;
    EXPECT_TRUE(Guarded("Init", typeid(Broken), [] {}));
    EXPECT_FALSE(Guarded("Init", typeid(Broken), [] { throw std::runtime_error("no table"); }));
    // A thrown int carries no message, so the line ends after "failed".
    EXPECT_FALSE(Guarded("Frame hook", [] { throw 42; }));  // not a std::exception
    EXPECT_EQ(log.Count(LogLevel::Error, "[game] Init failed in " + kBroken + ": no table"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "[game] Frame hook failed"), 1);
}

TEST(LogTest, CapturedLinesStayOffTheConsole) {
    testing::internal::CaptureStderr();
    {
        LogCapture log;
        Log::Error("an expected failure");
        EXPECT_TRUE(log.Contains("an expected failure"));
    }
    // The capture has ended with its block, so this line must reach the console. That also proves
    // stderr was really being read.
    Log::Error("an unexpected failure");
    const std::string console = testing::internal::GetCapturedStderr();
    EXPECT_EQ(console.find("an expected failure"), std::string::npos);
    EXPECT_NE(console.find("an unexpected failure"), std::string::npos);
}

}  // namespace
