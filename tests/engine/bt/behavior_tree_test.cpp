/*
 * Checks the behaviour tree component by loading small JSON trees into a game object, advancing
 * the world frame by frame and comparing what happened with what was expected. Test-only tasks are
 * registered under names that the JSON can use; they write to a shared log, read shared flags or
 * count routine frames. The fixture empties that shared state before each test, because it lives
 * in globals that outlast a single test. Assertions depend on exact frame counts, so a change to
 * when the tree ticks or restarts shows up as a shifted log or counter.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/bt/BehaviorTree.h"
#include "engine/core/Log.h"
#include "support/TestSupport.h"

using namespace engine;
using namespace engine::bt;

namespace {

// What the probe tasks did, in order: "start:A", "update:A", "end:A".
std::vector<std::string> g_log;
// Read with operator[], so a flag no test has set is created as false. Tests can therefore name a
// flag without declaring it first.
std::map<std::string, bool> g_flags;

// An action that runs for `ticks` updates (0: forever), then reports `result`.
struct Probe : Action {
    std::string id;
    int ticks = 0;
    bool succeed = true;
    int updates = 0;
    void DeclareParameters(TaskParameters& p) override {
        p.Add("id", id);
        p.Add("ticks", ticks);
        p.Add("succeed", succeed);
    }
    void OnStart() override {
        // Resets per run, since the same task object is entered again when the tree repeats.
        // Without it a second run with ticks 2 would start from 2 and finish on its first update.
        updates = 0;
        g_log.push_back("start:" + id);
    }
    TaskStatus OnUpdate() override {
        ++updates;
        g_log.push_back("update:" + id);
        // The finishing update is counted too: with ticks 2 the first update gives 1 < 2 and stays
        // Running, and the second gives 2 and reports the result. With ticks 1 the task starts and
        // finishes in the same frame.
        if (ticks == 0 || updates < ticks) return TaskStatus::Running;
        return succeed ? TaskStatus::Success : TaskStatus::Failure;
    }
    void OnEnd() override { g_log.push_back("end:" + id); }
};

// A condition that answers the named test flag.
struct Flag : Conditional {
    std::string flag;
    void DeclareParameters(TaskParameters& p) override { p.Add("flag", flag); }
    TaskStatus OnUpdate() override { return g_flags[flag] ? TaskStatus::Success : TaskStatus::Failure; }
};

// Starts an owned routine that counts frames while the node runs.
int g_routineFrames = 0;
struct Looping : Action {
    void OnStart() override {
        // The task pointer is passed as an argument instead of being captured. A coroutine copies
        // its parameters into its own frame, while captures live in the lambda object, a temporary
        // that is gone once this statement ends and would dangle at the first resume.
        StartRoutine("Count", [](Looping*) -> Routine {
            for (;;) {
                ++g_routineFrames;
                co_await NextFrame();
            }
        }(this));
    }
    TaskStatus OnUpdate() override { return TaskStatus::Running; }
};

// These objects are built during static initialisation, before any test runs, so the names are
// known by the time a tree is loaded. The strings must match the "task" values in the JSON.
TaskRegistration<Probe> regProbe("TestProbe");
TaskRegistration<Flag> regFlag("TestFlag");
TaskRegistration<Looping> regLooping("TestLooping");

class BehaviorTreeTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        g_log.clear();
        g_flags.clear();
        g_routineFrames = 0;
    }
    // Loads and enables, but ticks nothing itself; the first tick comes with the next frame. The
    // load check is non-fatal, so a bad tree is reported and the test goes on. Each call adds
    // another object to the same world, so trees from earlier calls in a test keep being updated.
    BehaviorTree* Make(const char* json) {
        auto* bt = world.CreateGameObject("Creature")->AddComponent<BehaviorTree>();
        EXPECT_TRUE(bt->LoadFromText(json, "test"));
        bt->EnableBehavior();
        return bt;
    }
    int Count(const std::string& entry) const { return int(std::count(g_log.begin(), g_log.end(), entry)); }
};

TEST_F(BehaviorTreeTest, TicksOncePerFrameAndRepeatsAfterFinishing) {
    auto* bt = Make(R"({"root": {"task": "Sequence", "children": [
        {"task": "TestProbe", "params": {"id": "A", "ticks": 1}},
        {"task": "TestProbe", "params": {"id": "B", "ticks": 2}}]}})");
    Frames(1);
    // A finishes on its only update, and the sequence moves on to B within the same frame. B needs
    // a second update, so the tree is still running here.
    EXPECT_EQ(g_log, (std::vector<std::string>{"start:A", "update:A", "end:A", "start:B", "update:B"}));
    Frames(1);
    EXPECT_EQ(bt->lastResult(), TaskStatus::Success);
    Frames(1);  // entered again from the root on the next frame
    EXPECT_EQ(Count("start:A"), 2);
    EXPECT_EQ(bt->tickCount(), 3u);
}

TEST_F(BehaviorTreeTest, PausedTreeTicksNothingAndResumesTheRunningNode) {
    auto* bt = Make(R"({"root": {"task": "TestProbe", "params": {"id": "A", "ticks": 4}}})");
    Frames(2);
    // The cast holds because the JSON makes a TestProbe the root.
    auto* probe = static_cast<Probe*>(bt->root());
    EXPECT_EQ(probe->updates, 2);
    bt->DisableBehavior(/*pause=*/true);
    Frames(5);
    EXPECT_EQ(probe->updates, 2);
    EXPECT_TRUE(probe->IsRunning());
    EXPECT_EQ(Count("end:A"), 0);
    bt->EnableBehavior();
    // Two updates before the pause and two after reach ticks 4. One more frame would enter the
    // probe again and reset updates, so the frame count here must stay exact.
    Frames(2);
    EXPECT_EQ(probe->updates, 4);
    EXPECT_EQ(Count("start:A"), 1);  // the same run went on, it was not entered again
    EXPECT_EQ(Count("end:A"), 1);
}

TEST_F(BehaviorTreeTest, DisablingEndsTheRunningNodesAndEnablingRestartsFromTheRoot) {
    auto* bt = Make(R"({"root": {"task": "Sequence", "children": [
        {"task": "TestProbe", "params": {"id": "A", "ticks": 1}},
        {"task": "TestProbe", "params": {"id": "B"}}]}})");
    // B has no ticks, so it runs forever: its first update shares a frame with A and its second is
    // the next frame. That makes the two updates expected below, after three disabled frames.
    Frames(2);
    EXPECT_TRUE(bt->root()->IsRunning());
    bt->DisableBehavior();
    // The end callback has already run when DisableBehavior returns; no further frame is needed.
    EXPECT_EQ(g_log.back(), "end:B");
    EXPECT_FALSE(bt->root()->IsRunning());
    Frames(3);
    EXPECT_EQ(Count("update:B"), 2);
    bt->EnableBehavior();
    Frames(1);
    EXPECT_EQ(Count("start:A"), 2);
}

TEST_F(BehaviorTreeTest, SwitchingTheComponentOffEndsTheTree) {
    auto* bt = Make(R"({"root": {"task": "TestProbe", "params": {"id": "A"}}})");
    Frames(1);
    bt->gameObject().SetActive(false);
    EXPECT_EQ(g_log.back(), "end:A");
    EXPECT_EQ(bt->state(), BehaviorTree::State::Off);
    bt->gameObject().SetActive(true);  // startWhenEnabled
    Frames(1);
    EXPECT_EQ(Count("start:A"), 2);
}

// The sequence reaches the last probe only if both comparisons succeed. That probe never finishes,
// which keeps the tree in its first pass while the variable and the statuses are inspected.
TEST_F(BehaviorTreeTest, SharedVariablesAreSharedByNameOnly) {
    auto* bt = Make(R"({
      "variables": [{"name": "Count", "kind": "Int", "value": 1}],
      "root": {"task": "Sequence", "children": [
        {"task": "SetSharedInt", "params": {"variable": {"shared": "Count"}, "value": 7}},
        {"task": "CompareSharedInt", "name": "bound", "params": {"variable": {"shared": "Count"}, "compareTo": 7}},
        {"task": "CompareSharedInt", "name": "local", "params": {"compareTo": 0}},
        {"task": "TestProbe", "params": {"id": "reached"}}]}})");
    Frames(1);
    EXPECT_EQ(bt->GetVariable("Count")->GetInt(), 7);
    EXPECT_EQ(bt->FindTask("bound")->status(), TaskStatus::Success);
    EXPECT_EQ(bt->FindTask("local")->status(), TaskStatus::Success);  // its own value stayed 0
    EXPECT_EQ(Count("start:reached"), 1);
}

TEST_F(BehaviorTreeTest, SetVariableChecksNameAndKindAndResetValuesReturnOnRestart) {
    auto* bt = Make(R"({
      "variables": [{"name": "CanWander", "kind": "Bool"}, {"name": "Target", "kind": "Transform"}],
      "root": {"task": "TestProbe", "params": {"id": "A"}}})");
    LogCapture log;
    // An int offered to a Bool variable is refused, not converted. Together with the undeclared
    // name below, this accounts for the two warnings.
    EXPECT_FALSE(bt->SetVariableValue("CanWander", 3));
    EXPECT_FALSE(bt->SetVariableValue("Missing", true));
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);

    GameObject* player = world.CreateGameObject("Player");
    EXPECT_TRUE(bt->SetVariableValue("Target", &player->transform()));
    // Records CanWander as false and Target as the player. Both are changed afterwards, so finding
    // the recorded values again after disabling and enabling proves that they were restored.
    bt->SaveResetValues();
    EXPECT_TRUE(bt->SetVariableValue("CanWander", true));
    // The type is spelled out because nullptr alone would be deduced as std::nullptr_t, not as a
    // Transform pointer.
    bt->SetVariableValue<engine::Transform*>("Target", nullptr);
    bt->DisableBehavior();
    bt->EnableBehavior();
    EXPECT_FALSE(bt->GetVariable("CanWander")->GetBool());
    EXPECT_EQ(bt->GetVariable("Target")->GetTransform(), &player->transform());

    // A variable must not keep pointing at a destroyed object: a frame later it reads as null.
    world.Destroy(player);
    Frames(1);
    EXPECT_EQ(bt->GetVariable("Target")->GetTransform(), nullptr);
}

TEST_F(BehaviorTreeTest, NamedEventReachesTheTreeAndIsUsedOnce) {
    auto* bt = Make(R"({"root": {"task": "Selector", "abort": "None", "children": [
        {"task": "Sequence", "abort": "LowerPriority", "children": [
            {"task": "HasReceivedEvent", "params": {"eventName": "Alert"}},
            {"task": "TestProbe", "params": {"id": "alerted", "ticks": 2}}]},
        {"task": "TestProbe", "params": {"id": "idle"}}]}})");
    Frames(2);
    EXPECT_EQ(Count("start:alerted"), 0);
    // An event of another name must not interrupt the idle branch.
    bt->SendEvent("Hurt");
    Frames(1);
    EXPECT_EQ(Count("start:alerted"), 0);
    bt->SendEvent("Alert");
    Frames(1);
    EXPECT_EQ(Count("end:idle"), 1);
    EXPECT_EQ(Count("start:alerted"), 1);
    // The first of these frames is the second update of "alerted", which completes the tree. The
    // next enters the root again, finds no event left and starts idle for the second time; the
    // remaining two just keep idle running.
    Frames(4);
    EXPECT_EQ(Count("start:alerted"), 1);  // used up: the tree went back to idle
    EXPECT_EQ(Count("start:idle"), 2);
}

TEST_F(BehaviorTreeTest, LowerPriorityAbortInterruptsTheRunningBranch) {
    // The sight check sits one level down, as trees usually nest it.
    auto* bt = Make(R"({"root": {"task": "Selector", "children": [
        {"task": "Selector", "children": [
            {"task": "Sequence", "abort": "LowerPriority", "children": [
                {"task": "TestFlag", "params": {"flag": "near"}},
                {"task": "TestProbe", "params": {"id": "attack"}}]}]},
        {"task": "TestProbe", "params": {"id": "wander"}}]}})");
    Frames(3);
    EXPECT_EQ(Count("update:wander"), 3);
    // The flag changes between frames, so the next tick has to re-evaluate a condition in a branch
    // that already failed, end wander and start attack, all in one frame.
    g_flags["near"] = true;
    Frames(1);
    EXPECT_EQ(Count("end:wander"), 1);
    EXPECT_EQ(Count("start:attack"), 1);
    EXPECT_EQ(bt->RunningTasks().back()->nodeName(), "TestProbe");
    Frames(2);
    EXPECT_EQ(Count("start:attack"), 1);  // no abort while the answer stays the same
}

// Covers the opposite direction to the lower priority case: the condition guards the branch that
// is running, and losing it moves the selector on to its fallback in the same frame.
TEST_F(BehaviorTreeTest, SelfAbortLeavesTheCompositeWhenItsConditionChanges) {
    auto* bt = Make(R"({"root": {"task": "Selector", "children": [
        {"task": "Sequence", "abort": "Self", "children": [
            {"task": "TestFlag", "params": {"flag": "ok"}},
            {"task": "TestProbe", "params": {"id": "work"}}]},
        {"task": "TestProbe", "params": {"id": "fallback"}}]}})");
    g_flags["ok"] = true;
    Frames(2);
    g_flags["ok"] = false;
    Frames(1);
    EXPECT_EQ(Count("end:work"), 1);
    EXPECT_EQ(Count("start:fallback"), 1);
    g_flags["ok"] = true;
    Frames(2);  // Self does not watch from outside: fallback keeps running
    EXPECT_EQ(Count("end:fallback"), 0);
    (void)bt;
}

TEST_F(BehaviorTreeTest, CompositesAndDecorators) {
    struct Case {
        const char* root;
        // For a tree that should still be running after the given frames, the expected value is
        // Inactive, as in the UntilSuccess case whose flag stays false.
        TaskStatus result;
        // The exact frame in which the result must appear. A Parallel with probes of 1 and 3 ticks
        // succeeds on frame 3, one with a failing probe fails on frame 2 without waiting for its
        // endless sibling, and a Repeater with count 3 makes one pass per frame.
        int frames;
    };
    const Case cases[] = {
        {R"({"task": "Selector", "children": [{"task": "TestProbe", "params": {"ticks": 1, "succeed": false}},
                                              {"task": "TestProbe", "params": {"ticks": 1}}]})",
         TaskStatus::Success, 1},
        {R"({"task": "Sequence", "children": [{"task": "TestProbe", "params": {"ticks": 1, "succeed": false}},
                                              {"task": "TestProbe", "params": {"ticks": 1}}]})",
         TaskStatus::Failure, 1},
        {R"({"task": "Parallel", "children": [{"task": "TestProbe", "params": {"ticks": 1}},
                                              {"task": "TestProbe", "params": {"ticks": 3}}]})",
         TaskStatus::Success, 3},
        {R"({"task": "Parallel", "children": [{"task": "TestProbe"},
                                              {"task": "TestProbe", "params": {"ticks": 2, "succeed": false}}]})",
         TaskStatus::Failure, 2},
        {R"({"task": "Inverter", "children": [{"task": "TestProbe", "params": {"ticks": 1}}]})",
         TaskStatus::Failure, 1},
        {R"({"task": "ReturnSuccess", "children": [{"task": "TestProbe", "params": {"ticks": 1, "succeed": false}}]})",
         TaskStatus::Success, 1},
        {R"({"task": "Repeater", "params": {"count": 3}, "children": [{"task": "TestProbe", "params": {"ticks": 1}}]})",
         TaskStatus::Success, 3},
        {R"({"task": "Repeater", "params": {"endOnFailure": true},
             "children": [{"task": "TestProbe", "params": {"ticks": 2, "succeed": false}}]})",
         TaskStatus::Failure, 2},
        {R"({"task": "UntilSuccess", "children": [{"task": "TestFlag", "params": {"flag": "never"}}]})",
         TaskStatus::Inactive, 5},
        {R"({"task": "UntilFailure", "children": [{"task": "TestFlag", "params": {"flag": "never"}}]})",
         TaskStatus::Failure, 1},
    };
    for (const Case& c : cases) {
        // Restarting is turned off so that a finished tree stays finished while later cases
        // advance the same world. The closing brace appended here completes the object opened in
        // the prefix.
        std::string json = std::string(R"({"restartWhenComplete": false, "root": )") + c.root + "}";
        auto* bt = Make(json.c_str());
        // Stops one frame early to catch a result that comes too soon. For cases of one frame this
        // runs zero frames and checks that enabling alone yields no result.
        Frames(c.frames - 1);
        EXPECT_EQ(bt->lastResult(), TaskStatus::Inactive) << c.root;
        Frames(1);
        EXPECT_EQ(bt->lastResult(), c.result) << c.root;
    }
}

TEST_F(BehaviorTreeTest, RandomSelectorOrderFollowsTheWorldSeed) {
    // Builds a separate world for each seed and returns only a string, so nothing outlives that
    // world. The children all fail on their first update, so one frame tries all four, and the
    // tree starts a new pass on the next frame.
    auto order = [](uint64_t seed) {
        World w(seed);
        WorldScope s(w);
        g_log.clear();
        auto* bt = w.CreateGameObject()->AddComponent<BehaviorTree>();
        bt->LoadFromText(R"({"root": {"task": "RandomSelector", "children": [
            {"task": "TestProbe", "params": {"id": "a", "ticks": 1, "succeed": false}},
            {"task": "TestProbe", "params": {"id": "b", "ticks": 1, "succeed": false}},
            {"task": "TestProbe", "params": {"id": "c", "ticks": 1, "succeed": false}},
            {"task": "TestProbe", "params": {"id": "d", "ticks": 1, "succeed": false}}]}})",
                         "test");
        bt->EnableBehavior();
        std::string seen;
        for (int i = 0; i < 3; ++i) {
            g_log.clear();
            w.RunFrames(1);
            // Keeps only start entries and takes their last character, which works because the ids
            // are single letters: "start:c" adds "c".
            for (auto& e : g_log)
                if (e.rfind("start:", 0) == 0) seen += e.back();
            seen += '|';
        }
        return seen;
    };
    std::string first = order(5);
    EXPECT_EQ(first, order(5));
    // Four letters and a bar for each of three passes gives 15.
    EXPECT_EQ(first.size(), 15u);  // every child once per pass
    // Valid for the chosen seed only; another seed could shuffle the first pass into the listed
    // order by chance.
    EXPECT_NE(first.substr(0, 5), "abcd|") << "a shuffled order is expected for this seed";
}

TEST_F(BehaviorTreeTest, TaskRoutineStopsWhenTheTaskEnds) {
    auto* bt = Make(R"({"root": {"task": "TestLooping"}})");
    Frames(3);
    EXPECT_TRUE(bt->root()->IsRoutineRunning("Count"));
    int counted = g_routineFrames;
    // A lower bound only, so the test does not fix whether the routine also counts once on being
    // started. Later checks compare against this measured value.
    EXPECT_GE(counted, 3);
    bt->DisableBehavior(true);  // a pause keeps it
    Frames(2);
    EXPECT_EQ(g_routineFrames, counted + 2);
    // A full disable after a pause still ends the task, and its routine goes with it, so the
    // counter stays where the two paused frames left it.
    bt->DisableBehavior();
    Frames(2);
    EXPECT_EQ(g_routineFrames, counted + 2);
    EXPECT_FALSE(bt->root()->IsRoutineRunning("Count"));
}

TEST_F(BehaviorTreeTest, RefusedTreeFilesAreLoggedAndNeverLoad) {
    struct Case {
        const char* text;
        // A fragment of the expected message, so the rest of the wording may change freely.
        const char* logged;
    };
    const Case cases[] = {
        {R"({"root": {"task": "NoSuchTask"}})", "unknown task class 'NoSuchTask'"},
        {R"({"root": {"task": "Sequence", "children": [{"task": "Nope"}]}})", "unknown task class 'Nope'"},
        {R"({"root": {"task": "Wait", "params": {"speed": 2}}})", "no parameter 'speed'"},
        {R"({"root": {"task": "Wait", "params": {"duration": "long"}}})", "must be a number"},
        {R"({"root": {"task": "Wait", "params": {"duration": {"shared": "Missing"}}}})", "undeclared variable"},
        {R"({"variables": [{"name": "D", "kind": "Bool"}],
             "root": {"task": "Wait", "params": {"duration": {"shared": "D"}}}})", "needs a Float variable"},
        {R"({"variables": [{"name": "D", "kind": "Colour"}], "root": {"task": "Wait"}})", "unknown kind"},
        {R"({"root": {"task": "Inverter"}})", "has 0 children"},
        {R"({"root": {"task": "Wait", "children": [{"task": "Wait"}]}})", "cannot have children"},
        {R"({"root": {"task": "Wait", "abort": "Self"}})", "only a composite"},
        {R"({"root": {"task": "Wait"})", "not valid JSON"},
        {R"({"tree": {}})", "unknown member"},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case, so a message logged for an earlier text cannot satisfy
        // this one.
        LogCapture log;
        auto* bt = world.CreateGameObject()->AddComponent<BehaviorTree>();
        EXPECT_FALSE(bt->LoadFromText(c.text, "bad")) << c.text;
        // On failure the last captured line is shown; the empty check is needed because back() on
        // an empty container is undefined.
        EXPECT_TRUE(log.Contains(c.logged)) << c.text << (log.lines().empty() ? "" : "\n" + log.lines().back().text);
        EXPECT_FALSE(bt->IsLoaded());
        // Enabling a component whose load failed must leave it off, even after a frame has passed.
        bt->EnableBehavior();
        Frames(1);
        EXPECT_EQ(bt->state(), BehaviorTree::State::Off);
    }
    // A very deep file is refused, not followed down.
    std::string deep;
    // Each round opens one object and one array, and the second loop closes as many. The text is
    // therefore well-formed, and every Inverter has its one child, which leaves depth as the
    // reason for refusal.
    for (int i = 0; i < 200; ++i) deep += R"({"task": "Inverter", "children": [)";
    deep += R"({"task": "Wait"})";
    for (int i = 0; i < 200; ++i) deep += "]}";
    LogCapture log;
    EXPECT_FALSE(BehaviorTree::Validate(R"({"root": )" + deep + "}", "deep"));
    EXPECT_TRUE(log.Contains("nested deeper"));
}

TEST_F(BehaviorTreeTest, MissingTreeFileIsLogged) {
    LogCapture log;
    auto* go = world.CreateGameObject();
    // The object is inactive while the component is added, so the tree name can be set before
    // activation triggers the load.
    go->SetActive(false);
    auto* bt = go->AddComponent<BehaviorTree>();
    bt->treeName = "no_such_tree";
    go->SetActive(true);
    EXPECT_FALSE(bt->IsLoaded());
    EXPECT_TRUE(log.Contains("bt/no_such_tree"));
    // One frame with no tree loaded must pass without trouble.
    Frames(1);
}

}  // namespace
