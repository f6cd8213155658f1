// The task bases on creatures with trees: which creature a task finds,
// the stun pause, the fail-fast and timer patterns, and cooldown stamps.
#include <algorithm>

#include "TaskTestSupport.h"
#include "enemies/tasks/CreatureAction.h"
#include "engine/core/Time.h"
#include "engine/path/PathFinder.h"

namespace game::tasktest {
namespace {

using engine::bt::SharedFloat;
using engine::bt::TaskParameters;
using engine::bt::TaskRegistration;

// Finishes after `ticks` updates.
struct CountingAction : CreatureAction {
    int ticks = 3;
    // starts and ends add up over the action's life, while updates goes back to zero at each
    // start. A test can so tell an action that resumed from one that began again.
    int starts = 0, updates = 0, ends = 0;
    void DeclareParameters(TaskParameters& p) override { p.Add("ticks", ticks); }
    void OnStart() override {
        CreatureAction::OnStart();
        ++starts;
        updates = 0;
    }
    TaskStatus OnUpdate() override {
        // The flag is raised before the base's update runs, so the same update reports the finish.
        // With ticks at 3, updates 1 and 2 go on and update 3 succeeds.
        if (++updates >= ticks) isFinished = true;
        return CreatureAction::OnUpdate();
    }
    void OnEnd() override {
        CreatureAction::OnEnd();
        ++ends;
    }
};

// Follows a path to the target, as the chasing actions do.
struct ChaseAction : CreatureAction {
    TaskStatus OnUpdate() override {
        // This must come first, because the next line reads the target's position through the
        // reference.
        if (NoTarget() || creature->CanNotMove()) return TaskStatus::Failure;
        // The path is sought anew at each update, so a moving target is followed. The callback
        // marks the action finished on arrival, and the base's update turns that into a result.
        creature->SeekTo(engine::Vector2(creature->target->transform().position()), [this] { isFinished = true; });
        return CreatureAction::OnUpdate();
    }
};

// Lasts as long as its animation.
struct TimedAction : CreatureAction {
    std::string aniName = "attack";
    float timer = 0, duration = 0;
    void OnStart() override {
        CreatureAction::OnStart();
        // The fields outlive a run of the action, so the timer starts from zero each time;
        // otherwise a second run would begin with the time of the first.
        timer = 0;
        duration = creature->FreeAction(aniName, false);
    }
    TaskStatus OnUpdate() override { return UpdateTimer(timer, duration); }
};

// Stamps its cooldown when it ends, as a boss skill does.
struct StampAction : CreatureAction {
    SharedFloat skillCD;
    void DeclareParameters(TaskParameters& p) override { p.Add("skillCD", skillCD); }
    TaskStatus OnUpdate() override { return TaskStatus::Success; }
    void OnEnd() override {
        CreatureAction::OnEnd();
        StampTime(skillCD);
    }
};

// Answers whether the base found a creature.
struct FoundByAction : CreatureAction {
    TaskStatus OnUpdate() override { return creature ? TaskStatus::Success : TaskStatus::Failure; }
};
struct FoundByCondition : CreatureConditional {
    TaskStatus OnUpdate() override { return creature ? TaskStatus::Success : TaskStatus::Failure; }
};

// These objects register the tasks while the program starts, before a test runs. The strings are
// the names by which the trees' JSON asks for them.
const TaskRegistration<CountingAction> regCounting("TestCountingAction");
const TaskRegistration<ChaseAction> regChase("TestChaseAction");
const TaskRegistration<TimedAction> regTimed("TestTimedAction");
const TaskRegistration<StampAction> regStamp("TestStampAction");
const TaskRegistration<FoundByAction> regFoundByAction("TestFoundByAction");
const TaskRegistration<FoundByCondition> regFoundByCondition("TestFoundByCondition");

using S = TaskStatus;

TEST_F(TaskTest, AStunPausesTheTreeAndTheRunningActionGoesOnWhereItWas) {
    CreatureObject* c = Creature({0, 0}, OneNode("TestCountingAction", R"({"ticks": 5})"));
    // The cast holds because the tree is a single node, so its root is the counting action itself.
    auto& action = static_cast<CountingAction&>(*Tree(c).root());
    Frames(2);
    ASSERT_EQ(action.updates, 2);
    // The two keys count as separate stuns: healing "a" leaves "b" in force, and the tree must
    // stay paused until both are healed.
    c->Stun("a", false);
    c->Stun("b", false);
    Frames(4);
    c->HealStun("a", false);  // still stunned by the other key
    Frames(4);
    EXPECT_EQ(action.updates, 2);
    EXPECT_TRUE(action.IsRunning());
    EXPECT_EQ(action.ends, 0);
    c->HealStun("b", false);
    // Two of the five updates ran before the stun and none in its eight frames, so the third,
    // fourth and fifth remain: two unfinished ticks, then success. A restart would have needed
    // five ticks and a second start.
    EXPECT_EQ(Ticks(c, 3), (std::vector<S>{S::Inactive, S::Inactive, S::Success}));
    EXPECT_EQ(action.starts, 1);
    EXPECT_EQ(action.ends, 1);
}

TEST_F(TaskTest, AChasingActionWithoutATargetFailsAtOnceWithoutMoving) {
    world.CreateGameObject("PathFinder")->AddComponent<engine::PathFinder>()->SetBounds({-10, -10}, 20, 20);
    for (bool hasTarget : {true, false}) {
        SCOPED_TRACE(hasTarget);
        // The two cases stand at heights 3 and -3, inside the path finder's bounds. The player
        // made for the first case is still in the world during the second, which must fail because
        // its creature was given no target.
        CreatureObject* c = Creature({0, hasTarget ? 3.0f : -3.0f}, OneNode("TestChaseAction"));
        if (hasTarget) c->target = engine::MakeRef(&Player({4, 3})->gameObject());
        const engine::Vector3 from = c->transform().position();
        EXPECT_EQ(Tick(c), hasTarget ? S::Inactive : S::Failure);
        Frames(10);
        // With a target the creature must have moved after eleven frames, and without one it must
        // be exactly where it began.
        EXPECT_EQ(c->transform().position() != from, hasTarget);
    }
}

TEST_F(TaskTest, ConditionsFindTheirCreatureOnAChildActionsOnlyOnTheOwner) {
    struct Case {
        const char* task;
        bool onChild;
        S expected;
    };
    for (const Case& k : {Case{"TestFoundByCondition", false, S::Success}, Case{"TestFoundByCondition", true, S::Success},
                          Case{"TestFoundByAction", false, S::Success}, Case{"TestFoundByAction", true, S::Failure}}) {
        SCOPED_TRACE(std::string(k.task) + (k.onChild ? " on a child" : " on the owner"));
        engine::GameObject* owner = world.CreateGameObject("Owner");
        // Built by hand because the tree and the creature must be able to sit on different
        // objects. The tree is switched on after the creature is in place, so the task has it to
        // find when it starts.
        auto* bt = owner->AddComponent<engine::bt::BehaviorTree>();
        ASSERT_TRUE(bt->LoadFromText(OneNode(k.task), "test"));
        engine::GameObject* holder = owner;
        if (k.onChild) {
            holder = world.CreateGameObject("Body");
            holder->transform().SetParent(&owner->transform());
        }
        holder->AddComponent<engine::LookRenderer>();
        holder->AddComponent<CreatureObject>();
        bt->EnableBehavior();
        Frames(1);
        EXPECT_EQ(bt->lastResult(), k.expected);
    }
}

TEST_F(TaskTest, ATimedActionWhoseAnimationIsMissingSucceedsOnItsFirstUpdate) {
    CreatureObject* c = Creature({0, 0}, OneNode("TestTimedAction"));
    // A missing animation must not leave the action waiting on a duration that has no end.
    EXPECT_EQ(Tick(c), S::Success);
}

TEST_F(TaskTest, ABossSkillStampNeverReachesACooldownConditionOfTheSameName) {
    const std::string tree = R"({"variables": [{"name": "CD", "kind": "Float"}],
        "root": {"task": "Sequence", "children": [
            {"task": "TestStampAction", "params": {"skillCD": {"shared": "CD"}}},
            {"task": "IsCDOver", "params": {"lastTime": {"shared": "CD"}, "cdDuration": 1}}]}})";
    // Each pass stamps CD first and then asks the condition. Were that stamp its last time, the
    // time elapsed would be about zero on each pass, never the 1 second it needs. Two successes in
    // 2.5 seconds fit a condition that keeps its own count, one for each full second.
    CreatureObject* c = Creature({0, 0}, tree);
    const std::vector<S> results = Ticks(c, 150);  // 2.5 s
    // Had the stamp reached it, the cooldown would never be over.
    EXPECT_EQ(std::count(results.begin(), results.end(), S::Success), 2);
    // The stamp itself did land: the shared variable holds the time of the latest pass. The test
    // therefore does not succeed merely because nothing was written.
    EXPECT_NEAR(Tree(c).GetVariable("CD")->GetFloat(), engine::Time::time(), 1e-4);
}

}  // namespace
}  // namespace game::tasktest
