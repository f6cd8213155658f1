/*
 * Runs tree leaves that put a creature into a pose or animation and hold the node for a set time.
 * In the timed leaves OnStart triggers the animation and zeroes the timer, OnUpdate hands the
 * timer to UpdateTimer until it passes the duration, and the base OnEnd returns a living creature
 * to idle. ThornAttack keeps no timer: a routine on the creature waits, plays and then sets
 * `isFinished`, which the inherited OnUpdate reports. The registrations at the bottom tie each
 * class to its name.
 */
#include "enemies/tasks/AnimationActions.h"

#include "enemies/tasks/ActionHelpers.h"
#include "engine/anim/AnimationState.h"
#include "engine/core/Routine.h"

namespace game {

using engine::bt::TaskParameters;
using engine::bt::TaskRegistration;

// --- Stand, Sleep, Slack -----------------------------------------------------------------------

void Stand::DeclareParameters(TaskParameters& p) { p.Add("duration", duration); }

void Stand::OnStart() {
    CreatureAction::OnStart();
    if (creature) creature->Idle();
    timer_ = 0;
}

TaskStatus Stand::OnUpdate() { return UpdateTimer(timer_, duration); }

void Sleep::DeclareParameters(TaskParameters& p) {
    p.Add("duration", duration);
    p.Add("isSleeping", isSleeping);
}

void Sleep::OnStart() {
    CreatureAction::OnStart();
    if (creature) creature->FreeAction("sleep", true);
    // The timer belongs to the node and survives a run, so it has to be zeroed at each start or a
    // second sleep would end at once.
    timer_ = 0;
    isSleeping.MakeLocal(true);
}

TaskStatus Sleep::OnUpdate() { return UpdateTimer(timer_, duration); }

void Sleep::OnEnd() {
    CreatureAction::OnEnd();
    isSleeping.MakeLocal(false);
}

void Slack::DeclareParameters(TaskParameters& p) {
    p.Add("animationName", animationName);
    p.Add("isLoop", isLoop);
    p.Add("duration", duration);
}

void Slack::OnStart() {
    CreatureAction::OnStart();
    // Zeroed before the creature check, so a run without a creature still lasts `duration`.
    timer_ = 0;
    if (!creature) return;
    creature->Idle();
    const float length = creature->FreeAction(animationName, isLoop);
    // The measured length overwrites the parameter itself. With `duration` 2 and a one-shot
    // animation of 0.8 seconds, the node ends once its timer passes 0.8, and the member stays 0.8
    // afterwards.
    if (!isLoop) duration = length;
}

TaskStatus Slack::OnUpdate() { return UpdateTimer(timer_, duration); }

// --- DoAction, FreeAction, BossDoAction --------------------------------------------------------

void DoAction::DeclareParameters(TaskParameters& p) { p.Add("animationName", animationName); }

void DoAction::OnStart() {
    CreatureAction::OnStart();
    timer = 0;
    // Zero stands for "nothing played": without a creature, the first update with a positive frame
    // time passes it and the node succeeds.
    duration = 0;
    if (!creature) return;
    if (idleFirst) creature->Idle();
    duration = creature->FreeAction(animationName, false);
}

TaskStatus DoAction::OnUpdate() { return UpdateTimer(timer, duration); }

void BossDoAction::DeclareParameters(TaskParameters& p) {
    // The base call keeps `animationName` bindable; without it only `skillCD` would be declared.
    DoAction::DeclareParameters(p);
    p.Add("skillCD", skillCD);
}

void BossDoAction::OnEnd() {
    DoAction::OnEnd();
    // Stamped at the end, not the start, so a cooldown measured from `skillCD` does not include
    // the animation's own time.
    StampTime(skillCD);
}

// --- SpineAnimation, CreatureAnimationAction ---------------------------------------------------

void SpineAnimation::DeclareParameters(TaskParameters& p) {
    p.Add("animationName", animationName);
    p.Add("endWithIdle", endWithIdle);
}

void SpineAnimation::OnStart() {
    CreatureAction::OnStart();
    timer_ = 0;
    duration_ = 0;
    engine::AnimationState* state = creature ? SkeletonState(*creature) : nullptr;
    // Goes to the animation state directly rather than through the creature's own play methods. A
    // missing creature, skeleton state or track entry leaves `duration_` at 0, so the node ends on
    // its first tick of positive length.
    if (engine::TrackEntryPtr e = state ? state->SetAnimation(0, animationName, false) : nullptr)
        duration_ = e->duration();
}

TaskStatus SpineAnimation::OnUpdate() { return UpdateTimer(timer_, duration_); }

void SpineAnimation::OnEnd() {
    CreatureAction::OnEnd();
    if (endWithIdle && creature) creature->Idle();
}

void CreatureAnimationAction::DeclareParameters(TaskParameters& p) {
    p.Add("trackID", trackID);
    p.Add("aniName", aniName);
    p.Add("isLoop", isLoop);
}

void CreatureAnimationAction::OnStart() {
    CreatureAction::OnStart();
    timer_ = 0;
    duration_ = 0;
    if (!creature) return;
    if (!NoTarget()) creature->FlipX((creature->target->transform().position() - transform().position()).xy());
    // The entry's duration times the node even when `isLoop` is set, so looping does not keep the
    // node running. No entry means a duration of 0.
    if (engine::TrackEntryPtr e = creature->PlayAnimation(trackID, aniName, isLoop, false, false))
        duration_ = e->duration();
}

TaskStatus CreatureAnimationAction::OnUpdate() { return UpdateTimer(timer_, duration_); }

// --- ThornAttack -------------------------------------------------------------------------------

void ThornAttack::DeclareParameters(TaskParameters& p) { p.Add("delay", delay); }

void ThornAttack::OnStart() {
    CreatureAction::OnStart();
    if (!creature) return;
    // The lambda captures nothing and takes its data as by-value parameters, because a coroutine
    // copies its parameters into its frame while captures would die with the temporary lambda at
    // the first wait. With a delay of 0.1 and an "attack" of 0.6 seconds, `done` runs after about
    // 0.7 seconds.
    task = creature->StartRoutine([](engine::Ref<CreatureObject> c, float delay,
                                     std::function<void()> done) -> engine::Routine {
        co_await engine::WaitForSeconds(delay);
        float length = 0;
        // The creature or its skeleton may have gone during the wait, so both are checked again;
        // `length` then stays 0 and the routine goes on to finish.
        if (engine::AnimationState* state = c ? SkeletonState(*c) : nullptr) {
            if (engine::TrackEntryPtr e = state->SetAnimation(0, "attack", false)) length = e->duration();
            state->AddAnimation(0, "idle", true, 0);
        }
        co_await engine::WaitForSeconds(length);
        done();
    }(creature, delay, WhileTreeLives(*this, [this] { isFinished = true; })));
}

// If the routine were left running, an interrupted attack could still change the pose later, and
// its `done` could finish a following run too early.
void ThornAttack::OnEnd() {
    // No idle: the thorn keeps its pose; only its own routine stops.
    task.Stop();
    task = {};
}

namespace {
TaskRegistration<Stand> regStand("Stand");
TaskRegistration<Sleep> regSleep("Sleep");
TaskRegistration<Slack> regSlack("Slack");
TaskRegistration<DoAction> regDoAction("DoAction");
TaskRegistration<FreeAction> regFreeAction("FreeAction");
TaskRegistration<BossDoAction> regBossDoAction("BossDoAction");
TaskRegistration<SpineAnimation> regSpineAnimation("SpineAnimation");
TaskRegistration<CreatureAnimationAction> regCreatureAnimationAction("CreatureAnimationAction");
TaskRegistration<ThornAttack> regThornAttack("ThornAttack");
}  // namespace

}  // namespace game
