// The built-in composites: sequence, selector, random selector, parallel.

#include <numeric>

#include "engine/bt/BehaviorTree.h"
#include "engine/core/World.h"

namespace engine::bt {
namespace {

// Runs its children one after another in an order fixed on entry, until one
// reports `stopOn` (then the composite reports it) or all have run (then it
// reports the other result).
class OrderedComposite : public Composite {
public:
    explicit OrderedComposite(TaskStatus stopOn) : stopOn_(stopOn) {}

    void OnStart() override {
        order_.resize(childCount());
        std::iota(order_.begin(), order_.end(), size_t(0));
        Shuffle(order_);
        pos_ = 0;
    }

protected:
    virtual void Shuffle(std::vector<size_t>& /*order*/) {}

    TaskStatus Tick() override {
        if (pos_ < order_.size() && child(order_[pos_]).IsRunning()) CheckAborts();
        while (pos_ < order_.size()) {
            TaskStatus s = RunChild(order_[pos_]);
            if (ShouldYield() || s == TaskStatus::Running) return TaskStatus::Running;
            if (s == stopOn_) return s;
            ++pos_;
        }
        return stopOn_ == TaskStatus::Failure ? TaskStatus::Success : TaskStatus::Failure;
    }

private:
    // Before ticking the running child: a condition that ran before it and
    // now answers otherwise sends the composite back to that point.
    void CheckAborts() {
        for (size_t j = 0; j < pos_; ++j) {
            Task& c = child(order_[j]);
            TaskStatus was = c.status();
            if (was == TaskStatus::Inactive || was == TaskStatus::Running) continue;
            bool changed = c.IsConditional() ? (AbortsSelf() && Recheck(c) != was) : LowerPriorityChanged(c);
            if (changed) {
                StopChild(order_[pos_]);
                pos_ = j;
                return;
            }
        }
    }

    TaskStatus stopOn_;
    std::vector<size_t> order_;
    size_t pos_ = 0;
};

class Sequence : public OrderedComposite {
public:
    Sequence() : OrderedComposite(TaskStatus::Failure) {}
};

class Selector : public OrderedComposite {
public:
    Selector() : OrderedComposite(TaskStatus::Success) {}
};

// A selector that tries its children in a fresh random order on each entry,
// drawn from the world's seeded random source.
class RandomSelector : public OrderedComposite {
public:
    RandomSelector() : OrderedComposite(TaskStatus::Success) {}

protected:
    void Shuffle(std::vector<size_t>& order) override {
        Random& r = world().random();
        for (size_t i = order.size(); i > 1; --i) std::swap(order[i - 1], order[size_t(r.Range(0, int(i)))]);
    }
};

// Runs every child each tick: fails as soon as one fails (the others are
// stopped), succeeds once all have succeeded.
class Parallel : public Composite {
protected:
    TaskStatus Tick() override {
        bool anyRunning = false;
        for (size_t i = 0; i < childCount(); ++i) {
            Task& c = child(i);
            if (!c.IsRunning() && c.status() == TaskStatus::Success) continue;
            TaskStatus s = RunChild(i);
            if (ShouldYield()) return TaskStatus::Running;
            if (s == TaskStatus::Failure) {
                for (size_t k = 0; k < childCount(); ++k) StopChild(k);
                return TaskStatus::Failure;
            }
            if (s == TaskStatus::Running) anyRunning = true;
        }
        return anyRunning ? TaskStatus::Running : TaskStatus::Success;
    }
};

TaskRegistration<Sequence> regSequence("Sequence");
TaskRegistration<Selector> regSelector("Selector");
TaskRegistration<RandomSelector> regRandomSelector("RandomSelector");
TaskRegistration<Parallel> regParallel("Parallel");

}  // namespace
}  // namespace engine::bt
