/*
 * Implements what the leaves share: the creature lookup, the finished flag, the return to idle and
 * the cooldown clock. Subclasses that override a hook call the base version to keep these.
 */
#include "enemies/tasks/CreatureAction.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace game {

float GameTime() { return engine::Time::time(); }

void StampTime(engine::bt::SharedFloat& stamp) { stamp.SetValue(GameTime()); }

bool HasNoTarget(const CreatureObject* creature) { return !creature || !creature->target; }

void CreatureAction::OnStart() {
    if (!creature) creature = engine::MakeRef(GetComponent<CreatureObject>());
    isFinished = false;
}

TaskStatus CreatureAction::OnUpdate() { return isFinished ? TaskStatus::Success : TaskStatus::Running; }

void CreatureAction::OnEnd() {
    if (creature && creature->IsAlive()) creature->Idle();
    // Stops a routine that outlasted the node, so it cannot act on the creature in a later run.
    task.Stop();
    task = {};
}

TaskStatus CreatureAction::UpdateTimer(float& timer, float duration) {
    timer += engine::Time::deltaTime();
    if (timer > duration) isFinished = true;
    // Qualified on purpose: a virtual call would re-enter the subclass's OnUpdate, which calls
    // UpdateTimer again, without end.
    return CreatureAction::OnUpdate();
}

void CreatureConditional::OnStart() {
    if (creature) return;
    // The owner itself comes first; its children are searched in order only when it has no
    // creature.
    CreatureObject* found = GetComponent<CreatureObject>();
    if (!found)
        for (engine::Transform* child : transform().children())
            if ((found = child->gameObject().GetComponentInChildren<CreatureObject>())) break;
    creature = engine::MakeRef(found);
}

}  // namespace game
