/*
 * Passes a node's requests on to the tree that owns it and works out whether a condition that
 * already ran would now answer otherwise, which is what conditional aborts ask. Children are run,
 * stopped and re-evaluated through the tree rather than called directly. Named routines also run
 * on the tree, while the task keeps their handles so that it can stop them by name.
 */
#include "engine/bt/Task.h"

#include <algorithm>

#include "engine/bt/BehaviorTree.h"
#include "engine/core/World.h"

namespace engine::bt {

const char* ToString(TaskStatus s) {
    switch (s) {
        case TaskStatus::Inactive: return "Inactive";
        case TaskStatus::Failure: return "Failure";
        case TaskStatus::Success: return "Success";
        case TaskStatus::Running: return "Running";
    }
    return "?";
}

const char* ToString(VariableKind k) {
    switch (k) {
        case VariableKind::Transform: return "Transform";
        case VariableKind::GameObject: return "GameObject";
        case VariableKind::Float: return "Float";
        case VariableKind::Int: return "Int";
        case VariableKind::Bool: return "Bool";
    }
    return "?";
}

// Compares with the exact text ToString gives, so "Float" is found and "float" is not. A new kind
// must be added to this list as well as to ToString.
std::optional<VariableKind> ParseVariableKind(std::string_view t) {
    for (VariableKind k : {VariableKind::Transform, VariableKind::GameObject, VariableKind::Float, VariableKind::Int,
                           VariableKind::Bool})
        if (t == ToString(k)) return k;
    return std::nullopt;
}

Task::~Task() = default;

GameObject& Task::gameObject() const { return tree_->gameObject(); }
engine::Transform& Task::transform() const { return tree_->transform(); }
World& Task::world() const { return tree_->world(); }

RoutineHandle Task::StartRoutine(std::string name, Routine r) {
    StopRoutine(name);
    RoutineHandle h = tree_->StartRoutine(std::move(r));
    // A routine already over when its handle comes back is not recorded.
    if (h.IsRunning()) routines_.emplace_back(std::move(name), h);
    return h;
}

void Task::StopRoutine(std::string_view name) {
    for (auto it = routines_.begin(); it != routines_.end();) {
        if (it->first == name) {
            it->second.Stop();
            it = routines_.erase(it);
        } else {
            ++it;
        }
    }
}

void Task::StopAllRoutines() {
    // The list is emptied before any handle is stopped, so the loop never walks routines_ itself
    // while a stop could lead to a change in it.
    auto list = std::move(routines_);
    routines_.clear();
    for (auto& [_, h] : list) h.Stop();
}

bool Task::IsRoutineRunning(std::string_view name) const {
    for (const auto& [n, h] : routines_)
        if (n == name && h.IsRunning()) return true;
    return false;
}

void Task::RegisterEvent(std::string name, std::function<void()> fn) {
    tree_->events_.emplace(std::move(name), std::move(fn));
}

TaskStatus ParentTask::RunChild(size_t i) { return tree().Run(*children_[i]); }

void ParentTask::StopChild(size_t i) { tree().Stop(*children_[i]); }

bool ParentTask::ShouldYield() const { return tree().StopRequested(); }

bool Composite::LowerPriorityChanged(Task& t) {
    Composite* comp = t.AsComposite();
    if (!comp) return false;
    if (comp->AbortsLowerPriority() && comp->ConditionsChanged()) return true;
    // The search goes down only through children that have finished, and each nested composite is
    // judged by its own abort type.
    for (size_t j = 0; j < comp->childCount(); ++j) {
        Task& c = comp->child(j);
        if (c.status() != TaskStatus::Inactive && c.status() != TaskStatus::Running && LowerPriorityChanged(c))
            return true;
    }
    return false;
}

TaskStatus Composite::Recheck(Task& condition) { return tree().Reevaluate(condition); }

bool Composite::ConditionsChanged(size_t before) {
    size_t n = std::min(before, childCount());
    for (size_t i = 0; i < n; ++i) {
        Task& c = child(i);
        // An inactive child has no earlier answer to compare with, and a running one has no final
        // answer yet.
        if (c.status() == TaskStatus::Inactive || c.status() == TaskStatus::Running) continue;
        if (c.IsConditional() && Recheck(c) != c.status()) return true;
    }
    return false;
}

TaskStatus Decorator::Tick() {
    Task& c = child(0);
    // CanExecute gates only a fresh entry; a child already running is ticked regardless. On
    // refusal the child's last result is decorated, or Failure if it has not run in this pass.
    if (!c.IsRunning() && !CanExecute())
        return Decorate(c.status() == TaskStatus::Inactive ? TaskStatus::Failure : c.status());
    TaskStatus s = RunChild(0);
    if (ShouldYield()) return TaskStatus::Running;
    OnChildExecuted(s);
    return s == TaskStatus::Running ? s : Decorate(s);
}

}  // namespace engine::bt
