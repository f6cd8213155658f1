// The cut-scene runner: one play and one end event around overlapping
// sequences, callbacks before the end event, clearing, nested waits, and a
// sequence that ends in its very first step.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "frame/events/EventDispatcher.h"
#include "frame/events/GameEvents.h"
#include "frame/services/CutsceneManager.h"
#include "support/TestSupport.h"

namespace game {
namespace {

struct CutsceneTest : testing_support::WorldTest {
    CutsceneTest() {
        play_ = EventDispatcher::Instance().AddListener(this, &CutsceneTest::OnPlay);
        end_ = EventDispatcher::Instance().AddListener(this, &CutsceneTest::OnEnd);
        runner = CutsceneManager::Instance();
    }
    void OnPlay(const CutscenePlayEvent&) { seen.push_back("play"); }
    void OnEnd(const CutsceneEndEvent&) { seen.push_back("end"); }

    // A sequence that waits `frames` frames, noting when it finishes.
    engine::Routine Frames(int frames, std::string name) {
        for (int i = 0; i < frames; ++i) co_await engine::NextFrame();
        seen.push_back(name + " done");
    }
    std::function<void()> Note(std::string what) {
        return [this, what] { seen.push_back(what); };
    }

    CutsceneManager* runner = nullptr;
    std::vector<std::string> seen;
    EventDispatcher::Subscription play_, end_;
};

using Seen = std::vector<std::string>;

TEST_F(CutsceneTest, OverlappingSequencesMakeOneCutSceneThatEndsWithTheLast) {
    ASSERT_NE(runner, nullptr);
    EXPECT_EQ(CutsceneManager::Instance(), runner);
    runner->AddTask(Frames(2, "a"), Note("a callback"));
    runner->AddTask(Frames(4, "b"));
    EXPECT_TRUE(runner->IsCutSceneRunning());
    world.RunFrames(3);
    EXPECT_EQ(seen, (Seen{"play", "a done", "a callback"}));
    world.RunFrames(2);
    // The callback before the end event, which comes with the second sequence.
    EXPECT_EQ(seen, (Seen{"play", "a done", "a callback", "b done", "end"}));
    EXPECT_FALSE(runner->IsCutSceneRunning());
    EXPECT_TRUE(runner->taskList.empty());
}

TEST_F(CutsceneTest, ClearEndsTheCutSceneAtOnceAndTheCallbackStillRuns) {
    runner->ClearTask();  // nothing running: nothing raised
    EXPECT_TRUE(seen.empty());

    runner->AddTask(Frames(5, "a"), Note("a callback"));
    world.RunFrames(1);
    runner->ClearTask();
    EXPECT_EQ(seen, (Seen{"play", "end"}));
    EXPECT_FALSE(runner->IsCutSceneRunning());
    world.RunFrames(10);
    // Stopped: the sequence never goes on, but its callback runs at its next step.
    EXPECT_EQ(seen, (Seen{"play", "end", "a callback"}));
}

TEST_F(CutsceneTest, ANestedRoutineIsWaitedForWhole) {
    auto outer = [this]() -> engine::Routine {
        co_await Frames(3, "inner");
        seen.push_back("outer goes on");
    };
    runner->AddTask(outer());
    world.RunFrames(3);
    EXPECT_EQ(seen, (Seen{"play", "inner done"}));
    world.RunFrames(1);
    EXPECT_EQ(seen, (Seen{"play", "inner done", "outer goes on", "end"}));
}

// A sequence that ends in the step that AddTask runs must still end the
// cut-scene; input and pets would otherwise stay locked until a ClearTask.
TEST_F(CutsceneTest, ASequenceThatEndsInItsFirstStepEndsTheCutScene) {
    runner->AddTask(Frames(0, "instant"), Note("callback"));
    EXPECT_EQ(seen, (Seen{"play", "instant done", "callback", "end"}));
    EXPECT_FALSE(runner->IsCutSceneRunning());
    EXPECT_TRUE(runner->taskList.empty());
    runner->AddTask(Frames(1, "next"));
    world.RunFrames(1);
    EXPECT_EQ(seen.back(), "end");
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "play"), 2);
}

}  // namespace
}  // namespace game
