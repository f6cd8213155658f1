#pragma once
// The bases of the game's behaviour-tree leaves. Every action drives the
// creature on the tree's own object; every condition reads a creature found
// on the owner or on one of its active children. Tasks talk to their tree
// only through their bound parameters and log nothing.

#include "creatures/CreatureObject.h"
#include "engine/bt/Task.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace game {

using engine::bt::TaskStatus;

// Seconds of game time since the world started: the clock of cooldown stamps.
float GameTime();
// Writes the game time into a shared float as a cooldown stamp.
void StampTime(engine::bt::SharedFloat& stamp);
// True when the creature is missing or has no live target.
bool HasNoTarget(const CreatureObject* creature);

class CreatureAction : public engine::bt::Action {
public:
    // Finds the creature on the owner (once) and clears the finished flag.
    void OnStart() override;
    // Success once the work is finished, else Running.
    TaskStatus OnUpdate() override;
    // Returns a living creature to idle and stops the routine it ran for us.
    void OnEnd() override;

    bool NoTarget() const { return HasNoTarget(creature.get()); }

protected:
    // The timer pattern of actions that last as long as their animations:
    // adds the frame time to `timer`; Success (finished) once it is past
    // `duration`, else by the finished flag. A zero duration still lasts a tick.
    TaskStatus UpdateTimer(float& timer, float duration);

    engine::Ref<CreatureObject> creature;
    engine::RoutineHandle task;
    bool isFinished = false;
};

class CreatureConditional : public engine::bt::Conditional {
public:
    // Finds the creature on the owner or its active children (once).
    void OnStart() override;

    bool NoTarget() const { return HasNoTarget(creature.get()); }

protected:
    engine::Ref<CreatureObject> creature;
};

}  // namespace game
