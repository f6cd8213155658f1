#pragma once
// The nodes of a behaviour tree. The game's leaves derive from Action or
// Conditional (a condition is what conditional aborts re-check); composites
// and decorators derive from Composite and Decorator. A node class is built
// from tree data only when its own file registers it:
//
//   static engine::bt::TaskRegistration<IsTargetNear> reg("IsTargetNear");
//
// One task object lives as long as its tree and is entered again each time
// the tree reaches it, so a task resets what it needs in OnStart.

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/bt/SharedVariable.h"
#include "engine/bt/TaskStatus.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

namespace engine {
class GameObject;
class Transform;
class World;
struct Collision2D;
}  // namespace engine

namespace engine::bt {

class BehaviorTree;

// The public parameters of a task class, by name. The tree data sets them
// when the tree is built; a parameter the data leaves out keeps the value
// the constructor gave it.
class TaskParameters {
public:
    using Field = std::variant<float*, int*, bool*, std::string*, Vector2*, Vector3*, SharedFloat*, SharedInt*,
                               SharedBool*, SharedTransform*, SharedGameObject*>;
    template <class T>
    void Add(std::string name, T& field) {
        fields_.emplace_back(std::move(name), Field(&field));
    }
    const std::vector<std::pair<std::string, Field>>& fields() const { return fields_; }

private:
    std::vector<std::pair<std::string, Field>> fields_;
};

class Task {
public:
    Task() = default;
    virtual ~Task();
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;

    // --- hooks, in the order of a node's life -------------------------------
    // Once, when the tree is built, after its parameters and shared variables
    // are bound.
    virtual void OnAwake() {}
    // Each time the node is entered.
    virtual void OnStart() {}
    // Each tick while the node runs, including the tick it was entered in.
    // Return Failure, Success or Running (Inactive counts as Failure).
    virtual TaskStatus OnUpdate() { return TaskStatus::Success; }
    // When the node stops: by its own result, or because the tree aborts it,
    // leaves it or is switched off. Routines the task owns stop right after.
    virtual void OnEnd() {}
    // While the node runs, when the owner's body touches a solid collider.
    virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}
    // While the node runs, when its tree is paused (true) or resumed (false).
    virtual void OnPause(bool /*paused*/) {}
    // When the tree is switched on again from off (not on a resume, nor when
    // it repeats after finishing).
    virtual void OnBehaviorRestart() {}
    // Lists the public parameters (TaskParameters::Add for each).
    virtual void DeclareParameters(TaskParameters& /*p*/) {}

    // --- what a task reaches -----------------------------------------------
    BehaviorTree& tree() const { return *tree_; }
    GameObject& gameObject() const;
    engine::Transform& transform() const;
    World& world() const;
    template <class T>
    T* GetComponent() const;

    // A routine owned by this task, run on the tree's component under a
    // name; starting one under a name in use stops the older one. Every
    // routine of the task stops when its node ends.
    RoutineHandle StartRoutine(std::string name, Routine r);
    void StopRoutine(std::string_view name);
    void StopAllRoutines();
    bool IsRoutineRunning(std::string_view name) const;

    // Calls fn each time the named event reaches the tree.
    void RegisterEvent(std::string name, std::function<void()> fn);

    const std::string& className() const { return className_; }
    // The name the tree data gave the node, else its class name.
    const std::string& nodeName() const { return nodeName_.empty() ? className_ : nodeName_; }
    // Running while the node runs; otherwise its last result (Inactive
    // before its first run in the current pass of its parent).
    TaskStatus status() const { return running_ ? TaskStatus::Running : lastStatus_; }
    bool IsRunning() const { return running_; }
    class ParentTask* parent() const { return parent_; }

    virtual bool IsConditional() const { return false; }
    // This node as a parent or a composite; null for the others (read on
    // every tick, so cheaper than a cast).
    virtual class ParentTask* AsParent() { return nullptr; }
    virtual class Composite* AsComposite() { return nullptr; }

private:
    friend class BehaviorTree;
    friend class ParentTask;
    friend class TreeBuilder;

    BehaviorTree* tree_ = nullptr;
    class ParentTask* parent_ = nullptr;
    std::string className_;
    std::string nodeName_;
    bool running_ = false;
    TaskStatus lastStatus_ = TaskStatus::Inactive;
    std::vector<std::pair<std::string, RoutineHandle>> routines_;
};

// A leaf that does something.
class Action : public Task {};

// A leaf that checks something; conditional aborts re-check these.
class Conditional : public Task {
public:
    bool IsConditional() const final { return true; }
};

// A node with children. Its Tick replaces OnUpdate and drives the children.
class ParentTask : public Task {
public:
    ParentTask* AsParent() final { return this; }
    size_t childCount() const { return children_.size(); }
    Task& child(size_t i) const { return *children_[i]; }
    virtual int MinChildren() const { return 0; }
    virtual int MaxChildren() const { return INT_MAX; }

protected:
    // One tick of this running node.
    virtual TaskStatus Tick() = 0;
    // Enters the child if it is not running, then ticks it once.
    TaskStatus RunChild(size_t i);
    // Ends a running child and everything running below it.
    void StopChild(size_t i);
    // The tree is being switched off during this tick: return Running at once.
    bool ShouldYield() const;

private:
    friend class BehaviorTree;
    friend class TreeBuilder;
    std::vector<std::unique_ptr<Task>> children_;
};

// Conditional aborts of a composite. Self: while the composite runs, a
// change in the result of one of its conditions that ran before the running
// child aborts that child and goes back to the condition. LowerPriority:
// while a later sibling of the composite runs, a change in the result of the
// composite's conditions aborts that sibling and enters the composite again.
enum class AbortType { None, Self, LowerPriority, Both };

class Composite : public ParentTask {
public:
    AbortType abortType = AbortType::None;
    Composite* AsComposite() final { return this; }
    bool AbortsSelf() const { return abortType == AbortType::Self || abortType == AbortType::Both; }
    bool AbortsLowerPriority() const {
        return abortType == AbortType::LowerPriority || abortType == AbortType::Both;
    }

protected:
    // Re-checks this composite's own conditions that ran in its last pass
    // (those before `before` only, when given): did any result change?
    bool ConditionsChanged(size_t before = SIZE_MAX);
    // For a node that ran before the running one: whether it, or a composite
    // below it, aborts lower priority and its conditions now answer otherwise.
    static bool LowerPriorityChanged(Task& t);
    // Runs a condition once more, outside the normal flow, for its answer.
    TaskStatus Recheck(Task& condition);
};

// A node with one child that changes how the child runs or what it reports.
// The default Tick runs the child while CanExecute allows, tells
// OnChildExecuted each result and reports Decorate(result) once it ends.
class Decorator : public ParentTask {
public:
    int MinChildren() const override { return 1; }
    int MaxChildren() const override { return 1; }

protected:
    virtual bool CanExecute() { return true; }
    virtual void OnChildExecuted(TaskStatus /*s*/) {}
    virtual TaskStatus Decorate(TaskStatus s) { return s; }
    TaskStatus Tick() override;
};

using TaskRegistry = engine::ClassRegistry<Task>;

template <class T>
struct TaskRegistration {
    explicit TaskRegistration(std::string name) {
        TaskRegistry::Register(std::move(name), [] { return std::unique_ptr<Task>(std::make_unique<T>()); });
    }
};

}  // namespace engine::bt

#include "engine/core/GameObject.h"

template <class T>
T* engine::bt::Task::GetComponent() const {
    return gameObject().template GetComponent<T>();
}
