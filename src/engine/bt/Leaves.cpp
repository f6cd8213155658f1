// Built-in leaves that any tree may use: waiting, events, shared values.

#include "engine/bt/BehaviorTree.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine::bt {
namespace {

// Runs for `duration` seconds of game time (or a random time between the two
// bounds), counted only on ticks, so a paused tree holds the wait.
class Wait : public Action {
public:
    SharedFloat duration = 1.0f;
    // When set, the two bounds below decide the wait and duration is ignored.
    bool randomWait = false;
    float randomWaitMin = 1, randomWaitMax = 1;
    void DeclareParameters(TaskParameters& p) override {
        p.Add("duration", duration);
        p.Add("randomWait", randomWait);
        p.Add("randomWaitMin", randomWaitMin);
        p.Add("randomWaitMax", randomWaitMax);
    }
    void OnStart() override {
        elapsed_ = 0;
        // The length is fixed on entry, so changing the shared variable during a wait has no
        // effect until the next one.
        target_ = randomWait ? world().random().Range(randomWaitMin, randomWaitMax) : duration.Value();
    }
    TaskStatus OnUpdate() override {
        // The entry tick counts too, as OnStart and OnUpdate run together. With a duration of 1
        // and frames of 0.25 s, the fourth tick succeeds; a duration of 0 succeeds on the first.
        elapsed_ += Time::deltaTime();
        return elapsed_ >= target_ ? TaskStatus::Success : TaskStatus::Running;
    }

private:
    float elapsed_ = 0, target_ = 0;
};

// Succeeds once the named event has reached the tree since it last
// succeeded. Conditional aborts may re-check it without using the event up.
class HasReceivedEvent : public Conditional {
public:
    std::string eventName;
    void DeclareParameters(TaskParameters& p) override { p.Add("eventName", eventName); }
    // Registers once per built tree, so the event is noted even while this node is not running.
    // Several sends before the next check count as one.
    void OnAwake() override {
        RegisterEvent(eventName, [this] { received_ = true; });
    }
    // Drops an event left from before a restart; resuming from pause does not come here and keeps
    // it.
    void OnBehaviorRestart() override { received_ = false; }
    TaskStatus OnUpdate() override {
        if (!received_) return TaskStatus::Failure;
        // A re-check for an abort leaves the flag set, so the real run that follows can still
        // succeed.
        if (!tree().IsReevaluating()) received_ = false;
        return TaskStatus::Success;
    }

private:
    bool received_ = false;
};

bool KnownOperation(const std::string& op) {
    for (const char* k : {"Equal", "NotEqual", "Less", "LessOrEqual", "Greater", "GreaterOrEqual"})
        if (op == k) return true;
    return false;
}

// An unknown operation falls through to equality, as the message in CompareShared::OnAwake says.
// Floats are compared exactly, with no tolerance.
template <class T>
bool Compare(const std::string& op, T a, T b) {
    if (op == "NotEqual") return a != b;
    if (op == "Less") return a < b;
    if (op == "LessOrEqual") return a <= b;
    if (op == "Greater") return a > b;
    if (op == "GreaterOrEqual") return a >= b;
    return a == b;  // "Equal"
}

class CompareSharedBool : public Conditional {
public:
    // Read on each update, so the answer follows the variable's current value.
    SharedBool variable;
    bool compareTo = true;
    void DeclareParameters(TaskParameters& p) override {
        p.Add("variable", variable);
        p.Add("compareTo", compareTo);
    }
    TaskStatus OnUpdate() override {
        return variable.Value() == compareTo ? TaskStatus::Success : TaskStatus::Failure;
    }
};

// "operation": Equal (default), NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual.
template <class S, class T>
class CompareShared : public Conditional {
public:
    S variable;
    // Shared as well, so one variable can be compared with another or with a fixed value.
    S compareTo;
    std::string operation = "Equal";
    void DeclareParameters(TaskParameters& p) override {
        p.Add("variable", variable);
        p.Add("compareTo", compareTo);
        p.Add("operation", operation);
    }
    // Checked when the tree is built, so a misspelt name is logged once and not on each tick.
    void OnAwake() override {
        if (!KnownOperation(operation)) Log::Error("{}: unknown operation '{}', comparing for equality", className(), operation);
    }
    TaskStatus OnUpdate() override {
        return Compare<T>(operation, variable.Value(), compareTo.Value()) ? TaskStatus::Success
                                                                          : TaskStatus::Failure;
    }
};
using CompareSharedInt = CompareShared<SharedInt, int>;
using CompareSharedFloat = CompareShared<SharedFloat, float>;

// Copies the current value of one shared value into another and succeeds within the same tick, so
// it never holds up a sequence.
template <class S>
class SetShared : public Action {
public:
    S variable;
    S value;
    void DeclareParameters(TaskParameters& p) override {
        p.Add("variable", variable);
        p.Add("value", value);
    }
    TaskStatus OnUpdate() override {
        variable.SetValue(value.Value());
        return TaskStatus::Success;
    }
};

// These strings are what tree files write under "task"; changing one makes the files that use it
// fail to load.
TaskRegistration<Wait> regWait("Wait");
TaskRegistration<HasReceivedEvent> regHasReceivedEvent("HasReceivedEvent");
TaskRegistration<CompareSharedBool> regCompareSharedBool("CompareSharedBool");
TaskRegistration<CompareSharedInt> regCompareSharedInt("CompareSharedInt");
TaskRegistration<CompareSharedFloat> regCompareSharedFloat("CompareSharedFloat");
TaskRegistration<SetShared<SharedBool>> regSetSharedBool("SetSharedBool");
TaskRegistration<SetShared<SharedInt>> regSetSharedInt("SetSharedInt");
TaskRegistration<SetShared<SharedFloat>> regSetSharedFloat("SetSharedFloat");

}  // namespace
}  // namespace engine::bt
