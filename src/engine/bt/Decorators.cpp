// The built-in decorators.

#include "engine/bt/BehaviorTree.h"

namespace engine::bt {
namespace {

class Inverter : public Decorator {
protected:
    TaskStatus Decorate(TaskStatus s) override {
        return s == TaskStatus::Success ? TaskStatus::Failure : TaskStatus::Success;
    }
};

class ReturnSuccess : public Decorator {
protected:
    TaskStatus Decorate(TaskStatus) override { return TaskStatus::Success; }
};

class ReturnFailure : public Decorator {
protected:
    TaskStatus Decorate(TaskStatus) override { return TaskStatus::Failure; }
};

// Runs its child `count` times (0: forever), one run at most per tick so that
// a child that ends at once cannot hold up the frame.
class Repeater : public Decorator {
public:
    int count = 0;
    bool endOnFailure = false;
    void DeclareParameters(TaskParameters& p) override {
        p.Add("count", count);
        p.Add("endOnFailure", endOnFailure);
    }
    void OnStart() override { done_ = 0; }

protected:
    TaskStatus Tick() override {
        TaskStatus s = RunChild(0);
        if (ShouldYield() || s == TaskStatus::Running) return TaskStatus::Running;
        ++done_;
        if (s == TaskStatus::Failure && endOnFailure) return TaskStatus::Failure;
        if (count > 0 && done_ >= count) return TaskStatus::Success;
        return TaskStatus::Running;
    }

private:
    int done_ = 0;
};

// Runs its child again (on the next tick) until it reports `until`.
class RepeatUntil : public Decorator {
public:
    explicit RepeatUntil(TaskStatus until) : until_(until) {}

protected:
    TaskStatus Tick() override {
        TaskStatus s = RunChild(0);
        if (ShouldYield()) return TaskStatus::Running;
        return s == until_ ? s : TaskStatus::Running;
    }

private:
    TaskStatus until_;
};

class UntilSuccess : public RepeatUntil {
public:
    UntilSuccess() : RepeatUntil(TaskStatus::Success) {}
};

class UntilFailure : public RepeatUntil {
public:
    UntilFailure() : RepeatUntil(TaskStatus::Failure) {}
};

TaskRegistration<Inverter> regInverter("Inverter");
TaskRegistration<ReturnSuccess> regReturnSuccess("ReturnSuccess");
TaskRegistration<ReturnFailure> regReturnFailure("ReturnFailure");
TaskRegistration<Repeater> regRepeater("Repeater");
TaskRegistration<UntilSuccess> regUntilSuccess("UntilSuccess");
TaskRegistration<UntilFailure> regUntilFailure("UntilFailure");

}  // namespace
}  // namespace engine::bt
