/*
 * Drives attacks through the creature's own control calls: aim, start, hold for a time, end. In
 * the holding tasks OnStart presses, OnUpdate waits and OnEnd releases. MonsterDash works by
 * callbacks instead: Rush plays the ready animation, its completion calls StartDash, and the end
 * of the move or a collision sets `isFinished`, which the inherited OnUpdate turns into Success.
 * Since those callbacks can arrive late, they check that the tree still exists, and the ready
 * callback also compares `run_`.
 */
#include "enemies/tasks/AttackActions.h"

#include <cmath>

#include "enemies/tasks/ActionHelpers.h"
#include "engine/anim/AnimationState.h"
#include "engine/core/Time.h"
#include "frame/GlobalFunction.h"
#include "player/HumanoidObject.h"
#include "weapons/Weapon.h"

namespace game {

using engine::Vector2;
using engine::Vector3;
using engine::bt::TaskParameters;
using engine::bt::TaskRegistration;

namespace {

// A weapon that charges while held and fires on release.
bool FiresOnRelease(const Weapon& w) {
    return w.attackTime == Weapon::AttackTime::end || w.attackTime == Weapon::AttackTime::endDelay;
}

}  // namespace

// --- Attack ------------------------------------------------------------------------------------

void Attack::OnStart() {
    CreatureAction::OnStart();
    // Cleared at each start, since OnUpdate takes a false value as a failed attack and a value
    // left from an earlier run would hide that.
    attacked_ = false;
    if (!creature) return;
    if (!NoTarget())
        creature->Aim((creature->target->transform().position() - transform().position()).xy().normalized(), true);
    creature->AttackStart();
    if (creature->CanAttack()) {
        creature->Attack();
        attacked_ = true;
        timer_ = 0;
    }
}

TaskStatus Attack::OnUpdate() {
    if (!attacked_) return TaskStatus::Failure;
    // CurrentWeapon belongs to humanoids, so for another creature the cast yields null and the
    // attack succeeds on the first update. The weapon is read again at each update, so the hold
    // follows the weapon now in hand.
    auto* humanoid = dynamic_cast<HumanoidObject*>(creature.get());
    Weapon* weapon = humanoid ? humanoid->CurrentWeapon() : nullptr;
    if (weapon && FiresOnRelease(*weapon)) {
        // Hold the trigger until the weapon is fully charged.
        timer_ += engine::Time::deltaTime();
        // With a full charge of 1.2 seconds and frames of 0.5, the timer reads 0.5 and 1.0
        // (Running), then 1.5 (Success). OnEnd then calls AttackEnd, which is the release.
        if (timer_ < weapon->MaxAccumulatedTime()) return TaskStatus::Running;
    }
    return TaskStatus::Success;
}

void Attack::OnEnd() {
    CreatureAction::OnEnd();
    if (attacked_ && creature) creature->AttackEnd();
}

// --- ContinuedAttack ---------------------------------------------------------------------------

void ContinuedAttack::DeclareParameters(TaskParameters& p) { p.Add("duration", duration); }

void ContinuedAttack::OnStart() {
    CreatureAction::OnStart();
    // No aiming and no CanAttack check here: the creature attacks in whatever direction it already
    // has.
    if (creature) creature->AttackStart();
    timer_ = 0;
}

TaskStatus ContinuedAttack::OnUpdate() { return UpdateTimer(timer_, duration); }

void ContinuedAttack::OnEnd() {
    CreatureAction::OnEnd();
    if (creature) creature->AttackEnd();
}

// --- MainSkill ---------------------------------------------------------------------------------

void MainSkill::DeclareParameters(TaskParameters& p) {
    p.Add("duration", duration);
    p.Add("offset", offset);
}

void MainSkill::OnStart() {
    CreatureAction::OnStart();
    // Zeroed before the target check, so a run without a target still waits out `duration`.
    timer_ = 0;
    if (NoTarget()) return;
    // The offset is added in world axes and shifts the aim, not the distance: with the target 4
    // units to the right and the default offset, (4, 0.5) normalises to about (0.99, 0.12).
    const Vector3 aim = creature->target->transform().position() + offset - transform().position();
    creature->Aim(aim.xy().normalized(), true);
    creature->MainSkillStart();
}

TaskStatus MainSkill::OnUpdate() { return UpdateTimer(timer_, duration); }

void MainSkill::OnEnd() {
    CreatureAction::OnEnd();
    if (creature) creature->MainSkillEnd();
}

// --- MonsterDash -------------------------------------------------------------------------------

void MonsterDash::DeclareParameters(TaskParameters& p) {
    p.Add("duration", duration);
    p.Add("distance", distance);
}

void MonsterDash::Rush(const std::string& readyAnimation, const std::string& dashAnimation,
                       std::function<void()> rushStartCallback, std::function<void()> rushEndCallBack,
                       bool isWarningFx) {
    // Counted before the early return, so even a run that finds no target cancels a ready callback
    // left over from an earlier one.
    ++run_;
    if (NoTarget()) {
        isFinished = true;
        return;
    }
    const Vector3 centre = creature->Center().position();
    const Vector2 toTarget = (creature->target->transform().position() - centre).xy();
    // The direction is fixed here, before the ready animation. The dash later goes to where the
    // target stood now, along the line that the warning shows, even if the target has moved.
    const Vector2 direction = toTarget.normalized();
    creature->FlipX(toTarget);
    engine::AnimationState* state = SkeletonState(*creature);
    engine::TrackEntryPtr ready = state ? state->SetAnimation(0, readyAnimation, false) : nullptr;
    if (isWarningFx) {
        // atan2 gives the angle from the positive x axis, turned into degrees for Euler: a target
        // straight above gives 90.
        const float angle = std::atan2(direction.y, direction.x) * engine::Mathf::Rad2Deg;
        GlobalFunction::GetAttackWarningS(centre, engine::Quaternion::Euler(0, 0, angle), distance, -1);
    }
    if (!ready) {
        // Without its ready animation the creature dashes at once rather
        // than waiting for a completion that never comes.
        StartDash(direction, dashAnimation, std::move(rushStartCallback), std::move(rushEndCallBack));
        return;
    }
    // `this` is a raw pointer, valid only while the tree lives, so `alive` must be tested before
    // `run_` or any other member is read. The lambda is mutable because it moves the two callbacks
    // out when it fires.
    ready->onComplete = [alive = engine::MakeRef(&tree()), this, run = run_, direction, dashAnimation,
                         start = std::move(rushStartCallback),
                         end = std::move(rushEndCallBack)](engine::TrackEntry&) mutable {
        // Only the run that played it, and only while it runs, may dash.
        if (!alive || run != run_ || !IsRunning() || isFinished) return;
        StartDash(direction, dashAnimation, std::move(start), std::move(end));
    };
}

void MonsterDash::StartDash(Vector2 direction, const std::string& dashAnimation,
                            std::function<void()> rushStartCallback, std::function<void()> rushEndCallBack) {
    if (!creature) return;
    if (rushStartCallback) rushStartCallback();
    // Looped, because the dash lasts `duration` whatever the length of its animation.
    if (engine::AnimationState* state = SkeletonState(*creature)) state->SetAnimation(0, dashAnimation, true);
    creature->FlipX(direction);
    // The defaults, 10 units in 1.5 seconds, give about 6.67 units per second. A duration of zero
    // or less gives speed 0 instead of a division by zero.
    const float speed = duration > 0 ? distance / duration : 0;
    creature->Move(Vector3(direction * speed), duration, WhileTreeLives(*this, [this, end = std::move(rushEndCallBack)] {
                       // The subclass's callback runs before the flag is set, so it still sees the
                       // node as unfinished.
                       if (end) end();
                       isFinished = true;
                   }),
                   true);
}

void MonsterDash::OnCollisionEnter2D(const engine::Collision2D&) {
    // StopMove fires the dash's own end callback at once.
    if (!isFinished && creature) creature->StopMove();
    // Needed as well as StopMove: a collision during the ready animation may have no dash callback
    // to fire, and the flag then also keeps the ready callback from starting the dash.
    isFinished = true;
}

namespace {
TaskRegistration<Attack> regAttack("Attack");
TaskRegistration<ContinuedAttack> regContinuedAttack("ContinuedAttack");
TaskRegistration<MainSkill> regMainSkill("MainSkill");
TaskRegistration<MonsterDash> regMonsterDash("MonsterDash");
}  // namespace

}  // namespace game
