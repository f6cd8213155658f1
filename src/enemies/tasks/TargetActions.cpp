/*
 * Behaviour tree tasks that set, clear or look for a creature's target and alert other creatures
 * nearby. OnStart resets a task's state and, where there is a search or a change of target to
 * make, does most of it; OnUpdate then reports a status from the shared `target` or from a timer.
 * The searches take colliders from one circle query around the creature and map each to the
 * creature it belongs to.
 */
#include "enemies/tasks/TargetActions.h"

#include "enemies/tasks/ActionHelpers.h"
#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"

namespace game {

using engine::Vector2;
using engine::bt::TaskParameters;
using engine::bt::TaskRegistration;

namespace {

// `mask` holds one bit per layer, not a layer index, which is why Alarm converts its layer with
// Layers::Bit first. Trigger colliders count as hits too.
std::vector<engine::Collider2D*> Around(const engine::Transform& at, float radius, uint32_t mask) {
    return engine::Physics2D::OverlapCircleAll(at.position().xy(), radius, {mask, engine::Triggers::Include});
}

}  // namespace

// --- AggroDown, LostTarget, ChangeTarget -------------------------------------------------------

void AggroDown::DeclareParameters(TaskParameters& p) {
    p.Add("minDuration", minDuration);
    p.Add("maxDuration", maxDuration);
}

// Each start draws a new duration and begins the wait from zero, so an interrupted wait is not
// resumed.
void AggroDown::OnStart() {
    CreatureAction::OnStart();
    timer_ = 0;
    duration_ = world().random().Range(minDuration, maxDuration);
}

TaskStatus AggroDown::OnUpdate() {
    timer_ += engine::Time::deltaTime();
    // The target is still kept when the timer exactly equals the duration: with a duration of 4
    // and steps of 0.5, the update at 4.0 keeps running and the one at 4.5 clears it.
    if (timer_ <= duration_) return TaskStatus::Running;
    if (creature) creature->target = {};
    isFinished = true;
    return TaskStatus::Success;
}

TaskStatus LostTarget::OnUpdate() {
    if (creature) creature->target = {};
    return TaskStatus::Success;
}

void ChangeTarget::DeclareParameters(TaskParameters& p) { p.Add("target", target); }

// An empty shared `target` is written through as well, so the creature loses the target it had
// even though OnUpdate then reports Failure.
void ChangeTarget::OnStart() {
    CreatureAction::OnStart();
    engine::Transform* t = target.Value();
    if (creature) creature->target = engine::MakeRef(t ? &t->gameObject() : nullptr);
}

TaskStatus ChangeTarget::OnUpdate() { return target.Value() ? TaskStatus::Success : TaskStatus::Failure; }

// --- FindPlayer --------------------------------------------------------------------------------

void FindPlayer::DeclareParameters(TaskParameters& p) {
    p.Add("target", target);
    p.Add("range", range);
}

// Distance runs to the transform of the collider that was hit, while the value stored is the
// creature's centre. A null `best` marks that nothing is found yet, so the starting distance of 0
// never counts as a limit. With hits at 5, 3 and 3 the second is kept, since a tie does not
// replace it.
void FindPlayer::OnStart() {
    CreatureAction::OnStart();
    CreatureObject* best = nullptr;
    float bestDistance = 0;
    const Vector2 own = transform().position().xy();
    if (creature) {
        for (engine::Collider2D* c : Around(transform(), range, creature->targetLayerMask)) {
            CreatureObject* other = CreatureOf(&c->gameObject());
            if (!other || other == creature.get() || !other->IsAlive()) continue;
            const float distance = Vector2::Distance(own, c->transform().position().xy());
            if (!best || distance < bestDistance) {
                best = other;
                bestDistance = distance;
            }
        }
    }
    // Written even when nothing was found, so a result from an earlier run cannot linger and make
    // OnUpdate succeed.
    target.SetValue(best ? &best->Center() : nullptr);
}

TaskStatus FindPlayer::OnUpdate() { return target.Value() ? TaskStatus::Success : TaskStatus::Failure; }

// --- CallHelp and Alarm ------------------------------------------------------------------------

void CallHelp::DeclareParameters(TaskParameters& p) {
    p.Add("allianceLayer", allianceLayer);
    p.Add("animation", animation);
}

void CallHelp::OnStart() {
    CreatureAction::OnStart();
    timer_ = 0;
    duration_ = 0;
    if (!creature) return;
    for (engine::Collider2D* c : Around(transform(), creature->alertDistance, uint32_t(allianceLayer)))
        if (CreatureObject* ally = CreatureOf(&c->gameObject())) ally->SendAlert();
    // The length returned by FreeAction is how long the task waits; the allies have been alerted
    // before the animation begins.
    duration_ = creature->FreeAction(animation, false);
}

TaskStatus CallHelp::OnUpdate() { return UpdateTimer(timer_, duration_); }

void Alarm::DeclareParameters(TaskParameters& p) { p.Add("target", target); }

void Alarm::OnStart() {
    CreatureAction::OnStart();
    timer_ = 0;
    duration_ = 0;
    engine::Transform* t = target.Value();
    if (!t || !creature) return;
    duration_ = creature->FreeAction("alarm", false);
    creature->FlipX((t->position() - transform().position()).xy());
    // Having a target also keeps the creature from alerting itself in OnUpdate, which passes over
    // creatures that have one.
    creature->target = engine::MakeRef(&t->gameObject());
}

// The shared target is checked on every update, so losing it during the animation ends the task
// with Failure and no ally is alerted. Setting `isFinished` cuts the wait short but still lets the
// alert go out.
TaskStatus Alarm::OnUpdate() {
    if (!target.Value()) return TaskStatus::Failure;
    timer_ += engine::Time::deltaTime();
    if (timer_ <= duration_ && !isFinished) return TaskStatus::Running;
    // Only creatures on the alarmer's own layer hear it, and only those
    // that are not busy with a target of their own.
    for (engine::Collider2D* c : Around(transform(), kAlarmRadius, engine::Layers::Bit(gameObject().layer())))
        if (CreatureObject* ally = CreatureOf(&c->gameObject()); ally && !ally->target) ally->SendAlert();
    isFinished = true;
    return TaskStatus::Success;
}

namespace {
// Constructing these objects does the registering, so nothing refers to them by variable name. The
// strings are separate from the class names and do not follow when a class is renamed.
TaskRegistration<AggroDown> regAggroDown("AggroDown");
TaskRegistration<LostTarget> regLostTarget("LostTarget");
TaskRegistration<ChangeTarget> regChangeTarget("ChangeTarget");
TaskRegistration<FindPlayer> regFindPlayer("FindPlayer");
TaskRegistration<CallHelp> regCallHelp("CallHelp");
TaskRegistration<Alarm> regAlarm("Alarm");
}  // namespace

}  // namespace game
