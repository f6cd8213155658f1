/*
 * Starts the minion's death animation and its suicide run together and lets whichever ends first
 * finish the task.
 */
#include "enemies/tasks/MinionSuicide.h"

#include "creatures/SuicideCreatureObject.h"
#include "enemies/tasks/ActionHelpers.h"
#include "engine/anim/AnimationState.h"

namespace game {

void MinionSuicide::OnStart() {
    CreatureAction::OnStart();
    if (!creature) return;
    engine::AnimationState* state = SkeletonState(*creature);
    engine::TrackEntryPtr e = state ? state->SetAnimation(0, animation, false) : nullptr;
    // Read once, at the start: a target that moves later does not change `point`.
    const engine::Vector3 point = NoTarget() ? transform().position() : creature->target->transform().position();
    auto finish = WhileTreeLives(*this, [this] { isFinished = true; });
    // Both the run's end and the animation's end finish the task.
    if (e) e->onComplete = [finish](engine::TrackEntry&) { finish(); };
    // For any other creature type the task just plays the animation; without a track the run gets
    // a duration of 0.
    if (auto* minion = dynamic_cast<SuicideCreatureObject*>(creature.get()))
        minion->Suicide(point, e ? e->duration() : 0, finish);
}

namespace {
engine::bt::TaskRegistration<MinionSuicide> regMinionSuicide("MinionSuicide");
}  // namespace

}  // namespace game
