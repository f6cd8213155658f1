#pragma once
// A behaviour tree on an object: a tree of tasks read from content/bt/<name>.json,
// ticked once per frame while it is on. It can be switched on (restarting
// from the root, or resuming a paused tree), off (the running nodes get their
// end hooks) and paused (nothing is ticked; the running nodes keep their
// state). Named events and named shared variables are how the rest of the
// game talks to a tree.
//
// Tree file:
//   { "restartWhenComplete": true,
//     "variables": [ { "name": "CanWander", "kind": "Bool", "value": false },
//                    { "name": "Target", "kind": "Transform" } ],
//     "root": { "task": "Selector", "children": [
//         { "task": "Sequence", "abort": "LowerPriority", "children": [
//             { "task": "HasReceivedEvent", "params": { "eventName": "Alert" } },
//             { "task": "Wait", "params": { "duration": 1 } } ] },
//         { "task": "Wait", "params": { "duration": { "shared": "Pause" } } } ] } }
//
// "task" names a registered class; "params" sets its public parameters
// (a shared one is bound with {"shared": "VariableName"}); "abort" (None,
// Self, LowerPriority, Both) applies to composites; "name" is optional. A
// file naming an unknown class, parameter or variable is refused whole.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/bt/SharedVariable.h"
#include "engine/bt/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Signal.h"

namespace engine::bt {

class BehaviorTree : public Component {
public:
    enum class State { Off, Running, Paused };

    BehaviorTree() = default;
    // Copies carry the settings and the tree data; the copy builds its own tasks.
    BehaviorTree(const BehaviorTree& o);
    ~BehaviorTree() override;

    // --- settings (set before the object wakes) ----------------------------
    std::string treeName;            // content/bt/<treeName>.json
    bool startWhenEnabled = true;    // switch on whenever the component is enabled
    bool pauseWhenDisabled = false;  // disabling the component pauses instead of switching off

    // --- loading -----------------------------------------------------------
    // Builds the tree named by treeName. False (logged) when the file is
    // missing or refused; the component then stays without a tree.
    bool Load();
    // Builds a tree from the text of a tree file; `source` names it in logs.
    bool LoadFromText(std::string_view text, std::string_view source);
    bool IsLoaded() const { return root_ != nullptr; }
    // Checks a tree file as Load would, without an object (content checks).
    static bool Validate(std::string_view text, std::string_view source);

    // --- on, off, pause ------------------------------------------------------
    // Off: restart from the root (shared variables return to their saved
    // reset values, if any). Paused: resume where it was. On: nothing.
    void EnableBehavior();
    // pause: stop ticking and keep the running nodes as they are. Otherwise
    // every running node gets its end hook and the tree is off.
    void DisableBehavior(bool pause = false);
    State state() const { return state_; }
    bool IsOn() const { return state_ == State::Running; }
    bool IsPaused() const { return state_ == State::Paused; }
    // The result of the root's last completed pass (Inactive before one).
    TaskStatus lastResult() const { return lastResult_; }
    uint64_t tickCount() const { return tickCount_; }
    // Runs one tick now (the component does this once per frame while on).
    void Tick();

    // --- events and variables ----------------------------------------------
    // Delivered to the tasks listening for it, while the tree is on or paused.
    void SendEvent(std::string_view name);
    SharedVariable* GetVariable(std::string_view name) const;
    // Sets a variable of the matching kind; false (logged) for an unknown
    // name or another kind.
    template <class T>
    bool SetVariableValue(std::string_view name, T value);
    const std::vector<std::shared_ptr<SharedVariable>>& variables() const { return variables_; }
    // Stores the current values as those a restart returns to.
    void SaveResetValues();

    // --- inspection --------------------------------------------------------
    Task* root() const { return root_.get(); }
    // The first node with this node name (or class name), in tree order.
    Task* FindTask(std::string_view name) const;
    std::vector<Task*> RunningTasks() const;
    bool IsReevaluating() const { return reevaluating_ > 0; }

    // The root finished a pass (Success or Failure).
    Signal<TaskStatus> treeCompleted;

    // --- component hooks ---------------------------------------------------
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnCollisionEnter2D(const Collision2D& collision) override;

private:
    friend class Task;
    friend class ParentTask;
    friend class Composite;
    friend class TreeBuilder;

    TaskStatus Run(Task& t);
    void Stop(Task& t);
    TaskStatus Reevaluate(Task& t);
    void EndTask(Task& t);
    void ResetStatuses(Task& t);
    void ForEachTask(const std::function<void(Task&)>& fn) const;
    void ApplyPending();
    void DoEnable();
    void DoDisable(bool pause);
    bool StopRequested() const;

    std::shared_ptr<const std::string> sourceText_;  // the tree file, kept for copies
    std::string sourceName_;
    std::unique_ptr<Task> root_;
    std::vector<std::shared_ptr<SharedVariable>> variables_;
    std::vector<VariableValue> resetValues_;
    bool hasResetValues_ = false;
    std::multimap<std::string, std::function<void()>, std::less<>> events_;
    bool restartWhenComplete_ = true;
    State state_ = State::Off;
    TaskStatus lastResult_ = TaskStatus::Inactive;
    uint64_t tickCount_ = 0;
    int reevaluating_ = 0;
    bool ticking_ = false;
    enum class Op { Enable, Disable, Pause };
    std::vector<Op> pending_;  // switches asked for during a tick, applied after it
    bool loadFailed_ = false;
};

template <class T>
bool BehaviorTree::SetVariableValue(std::string_view name, T value) {
    using Traits = VariableTraits<T>;
    SharedVariable* v = GetVariable(name);
    if (!v || v->kind() != Traits::kind) {
        Log::Warning("Behaviour tree '{}': no {} variable '{}'", sourceName_, ToString(Traits::kind), name);
        return false;
    }
    Traits::Set(*v, value);
    return true;
}

}  // namespace engine::bt
