/*
 * Turns movement nodes into requests to the creature: a node picks a point, hands it to SeekTo or
 * Move with a completion callback, and learns from a flag set by that callback that the way is
 * done. Nodes that follow something moving ask again on each update, while Wander, WanderBack and
 * Evade ask once per leg or run. Callbacks that capture `this` are wrapped in WhileTreeLives,
 * because the creature keeps them after the call returns. Time limits set the same flag as an
 * arrival, so running out of time counts as finishing, not as failing.
 */
#include "enemies/tasks/MoveActions.h"

#include "creatures/Skill.h"
#include "damage/Bullet.h"
#include "enemies/tasks/ActionHelpers.h"
#include "engine/anim/AnimationState.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "frame/GlobalConstant.h"

namespace game {

using engine::Vector2;
using engine::Vector3;
using engine::bt::TaskParameters;
using engine::bt::TaskRegistration;

namespace {

Vector3 PositionOf(const engine::GameObject& go) { return go.transform().position(); }

}  // namespace

// --- Wander ------------------------------------------------------------------------------------

void Wander::DeclareParameters(TaskParameters& p) {
    p.Add("wanderDistance", wanderDistance);
    p.Add("wanderTime", wanderTime);
}

// Only prepares the state: with `legDone_` true and the timer at 0, the first update requests the
// first leg.
void Wander::OnStart() {
    CreatureAction::OnStart();
    origin_ = transform().position();
    legsLeft_ = wanderTime;
    legDone_ = true;
    legTimer_ = 0;
}

TaskStatus Wander::OnUpdate() {
    if (!creature || creature->CanNotMove()) return TaskStatus::Failure;
    legTimer_ += engine::Time::deltaTime();
    if (legTimer_ > kLegTimeLimit) legDone_ = true;  // an unreachable point is given up
    // With wanderTime 3, `legsLeft_` goes 3, 2, 1, 0 as the legs are requested, and the node
    // finishes when the third is done. A wanderTime of 0 finishes on the first update without a
    // step.
    if (legDone_ && legsLeft_ > 0) {
        // Cleared before the request, so that a callback arriving from within SeekTo is not
        // overwritten.
        legDone_ = false;
        creature->SeekTo(RandomPointAround(origin_, wanderDistance), WhileTreeLives(*this, [this] { legDone_ = true; }));
        legTimer_ = 0;
        --legsLeft_;
        return CreatureAction::OnUpdate();
    }
    // Reached with `legDone_` set only when no legs are left, as the branch above returns.
    if (legDone_) isFinished = true;
    return CreatureAction::OnUpdate();
}

// --- WanderBack --------------------------------------------------------------------------------

void WanderBack::DeclareParameters(TaskParameters& p) {
    p.Add("wanderDistance", wanderDistance);
    p.Add("standDuration", standDuration);
    p.Add("wanderTime", wanderTime);
}

void WanderBack::OnStart() {
    CreatureAction::OnStart();
    origin_ = transform().position();
    counter_ = wanderTime;
    idleTimer_ = 0;
    idled_ = false;
    legDone_ = false;
    // The first leg starts here, not in the update, so `legDone_` has to be cleared before this
    // call.
    RequestLeg();
}

void WanderBack::RequestLeg() {
    if (!creature) return;
    creature->SeekTo(RandomPointAround(origin_, wanderDistance), WhileTreeLives(*this, [this] { legDone_ = true; }));
}

TaskStatus WanderBack::OnUpdate() {
    if (!creature || creature->CanNotMove()) return TaskStatus::Failure;
    if (legDone_) {
        // Idle is requested once per stand, not on every update while the timer runs.
        if (!idled_) {
            creature->Idle();
            idled_ = true;
        }
        idleTimer_ += engine::Time::deltaTime();
        if (idleTimer_ < standDuration) return TaskStatus::Running;
        legDone_ = false;
        idled_ = false;
        idleTimer_ = 0;
        // The final return counts as one of the `wanderTime` legs. With 3, the counter drops to 2
        // after the first stand (another random leg) and to 1 after the second (back to the
        // origin). Values of 1 and 2 both give one random leg and the return. The return sets
        // `isFinished` instead of `legDone_`, so no stand follows it.
        if (--counter_ < 2)
            creature->SeekTo(origin_.xy(), WhileTreeLives(*this, [this] { isFinished = true; }));
        else
            RequestLeg();
    }
    return CreatureAction::OnUpdate();
}

// --- Seek and Rush -----------------------------------------------------------------------------

void Seek::DeclareParameters(TaskParameters& p) {
    p.Add("isLimitDuration", isLimitDuration);
    p.Add("duration", duration);
}

void Seek::OnStart() {
    CreatureAction::OnStart();
    timer = 0;
}

TaskStatus Seek::OnUpdate() {
    // NoTarget comes first because the rest of the condition, and the lines below, dereference the
    // creature and its target.
    if (NoTarget() || creature->CanNotMove()) return TaskStatus::Failure;
    if (isLimitDuration) {
        timer += engine::Time::deltaTime();
        if (timer > duration) isFinished = true;
    }
    // Tested before the next request, so that a finished node does not send the creature off
    // again.
    if (isFinished) return TaskStatus::Success;
    creature->SeekTo(PositionOf(*creature->target).xy(), WhileTreeLives(*this, [this] { isFinished = true; }));
    return CreatureAction::OnUpdate();
}

void Rush::DeclareParameters(TaskParameters& p) {
    // Keeps Seek's time limit available to Rush as well.
    Seek::DeclareParameters(p);
    p.Add("speedChange", speedChange);
}

void Rush::OnStart() {
    Seek::OnStart();
    // What ChangeMoveSpeed returns is stored, not `speedChange`, so that OnEnd takes back the
    // amount reported as applied even if the two differ.
    appliedChange_ = creature ? creature->ChangeMoveSpeed(speedChange) : 0;
}

void Rush::OnEnd() {
    Seek::OnEnd();
    if (creature) creature->ChangeMoveSpeed(-appliedChange_);
    // Cleared so that another end without a new start takes nothing back.
    appliedChange_ = 0;
}

// --- Chase -------------------------------------------------------------------------------------

TaskStatus Chase::OnUpdate() {
    if (NoTarget() || creature->CanNotMove()) return TaskStatus::Failure;
    if (isFinished) return TaskStatus::Success;
    CreatureObject* other = CreatureOf(creature->target.get());
    // A target that is no creature has nothing to be chased, and the node succeeds at once.
    if (!other) return TaskStatus::Success;
    const Vector3 at = PositionOf(other->gameObject());
    // The side is chosen anew on each update. With a range of 1.5 and the target at x = 5, a
    // chaser at x = 0 heads for 3.5 and one at x = 9 for 6.5. Equal x counts as standing on the
    // left.
    const float side = at.x >= transform().position().x ? -creature->besiegeRange : creature->besiegeRange;
    creature->SeekTo({at.x + side, at.y}, WhileTreeLives(*this, [this] { isFinished = true; }));
    return CreatureAction::OnUpdate();
}

// --- Besiege -----------------------------------------------------------------------------------

void Besiege::DeclareParameters(TaskParameters& p) {
    p.Add("isLimitedDuration", isLimitedDuration);
    p.Add("duration", duration);
}

void Besiege::OnStart() {
    CreatureAction::OnStart();
    if (NoTarget()) return;
    timer_ = 0;
    angle_ = world().random().Range(-70, 70);
    // Points from the target to the creature, so an angle of 0 keeps the creature on the side it
    // came from. With the target at (0, 0), the creature at (4, 0) and a range of 2, angle 0 gives
    // the offset (2, 0), and 60 degrees one that is 1 in x and about 1.73 up or down.
    const Vector2 away = (transform().position() - PositionOf(*creature->target)).xy().normalized();
    offset_ = Vector3(away.Rotated(float(angle_)) * creature->besiegeRange);
}

TaskStatus Besiege::OnUpdate() {
    if (NoTarget() || creature->CanNotMove()) return TaskStatus::Failure;
    timer_ += engine::Time::deltaTime();
    if (isLimitedDuration && timer_ > duration) isFinished = true;
    if (isFinished) return TaskStatus::Success;
    // The offset is fixed at the start and added to the target's current position, so the chosen
    // place moves along with the target.
    creature->SeekTo((PositionOf(*creature->target) + offset_).xy(), WhileTreeLives(*this, [this] { isFinished = true; }));
    return CreatureAction::OnUpdate();
}

// --- Evade -------------------------------------------------------------------------------------

void Evade::DeclareParameters(TaskParameters& p) {
    p.Add("evadeDistance", evadeDistance);
    p.Add("duration", duration);
}

void Evade::OnStart() {
    CreatureAction::OnStart();
    timer_ = 0;
    if (NoTarget()) {
        // With nothing to evade the node counts as finished, not as failed.
        isFinished = true;
        return;
    }
    const float turn = world().random().Range(-90.0f, 90.0f);
    const Vector3 own = transform().position();
    // A turn of at most 90 degrees means the end point is never nearer to the target's position at
    // the start. From 3 units away with evadeDistance 2, no turn ends 5 away and a full 90 degrees
    // about 3.6.
    const Vector2 away = (own - PositionOf(*creature->target)).xy().Rotated(turn).normalized();
    creature->SeekTo(own.xy() + away * evadeDistance, WhileTreeLives(*this, [this] { isFinished = true; }));
}

TaskStatus Evade::OnUpdate() {
    // No target is needed here: the path was set at the start and is completed even if the target
    // is lost meanwhile.
    if (!creature || creature->CanNotMove()) return TaskStatus::Failure;
    if (duration > 0) {
        timer_ += engine::Time::deltaTime();
        if (timer_ > duration) isFinished = true;
    }
    return CreatureAction::OnUpdate();
}

// --- SeekBullet and DashBullet -----------------------------------------------------------------

void SeekBullet::DeclareParameters(TaskParameters& p) { p.Add("faction", faction); }

TaskStatus SeekBullet::OnUpdate() {
    // Comes before the search, so a finished run still succeeds when the bullet has vanished.
    if (isFinished) return TaskStatus::Success;
    if (!creature) return TaskStatus::Failure;
    DamageObject* bullet =
        NearestRangedDamage(transform().position().xy(), creature->alertDistance, Faction(faction), false);
    // Losing sight of all bullets in midrun fails the node; a nearer one that appears simply
    // becomes the new goal.
    if (!bullet) return TaskStatus::Failure;
    creature->SeekTo(bullet->transform().position().xy(), WhileTreeLives(*this, [this] { isFinished = true; }));
    return CreatureAction::OnUpdate();
}

void DashBullet::DeclareParameters(TaskParameters& p) {
    p.Add("faction", faction);
    p.Add("speed", speed);
    p.Add("duration", duration);
}

void DashBullet::OnStart() {
    CreatureAction::OnStart();
    if (!creature) return;
    auto* bullet = dynamic_cast<Bullet*>(
        NearestRangedDamage(transform().position().xy(), creature->alertDistance, Faction(faction), true));
    // Also taken when the object found is not a Bullet, since the cast then gives null and there
    // is no `speed` to read.
    if (!bullet) {
        isFinished = true;
        return;
    }
    // Lead the shot: where the bullet will be by the time the dash covers
    // the distance to it now.
    const Vector3 own = transform().position();
    const Vector3 at = bullet->transform().position();
    // Despite its name this is a time in seconds. A bullet 4 units away and a dash speed of 8 give
    // 0.5; a bullet flying at 6 is then aimed at 3 units ahead of its position. A speed of 0 skips
    // the division and aims at the present position.
    const float reach = speed > 0 ? Vector2::Distance(own.xy(), at.xy()) / speed : 0;
    const Vector3 aim = at + bullet->transform().right() * (bullet->speed.Get() * reach);
    const Vector2 dir = (aim - own).xy().normalized();
    if (engine::AnimationState* state = SkeletonState(*creature)) state->SetAnimation(0, "surround", true);
    creature->FlipX(dir);
    // The dash gets the fixed `duration`, not the distance to the aim point.
    creature->Move(Vector3(dir * speed), duration, WhileTreeLives(*this, [this] { isFinished = true; }), true);
}

// --- SeekToHeal --------------------------------------------------------------------------------

void SeekToHeal::DeclareParameters(TaskParameters& p) {
    p.Add("target", target);
    p.Add("skillCD", skillCD);
    p.Add("healDistance", healDistance);
    p.Add("healValue", healValue);
}

void SeekToHeal::OnStart() {
    CreatureAction::OnStart();
    healing_ = false;
}

TaskStatus SeekToHeal::OnUpdate() {
    if (NoTarget()) return TaskStatus::Failure;
    engine::GameObject* ally = target.Value();
    // Once the song has begun a lost ally no longer fails the node, which waits for the routine to
    // finish it.
    if (!ally) return healing_ ? CreatureAction::OnUpdate() : TaskStatus::Failure;
    if (Vector2::Distance(transform().position().xy(), PositionOf(*ally).xy()) < healDistance) {
        if (healing_) return CreatureAction::OnUpdate();
        StartHealing();
    }
    // Tested again because StartHealing may just have run above; a new path would break the stand
    // it began.
    if (!healing_)
        creature->SeekTo(PositionOf(*ally).xy(), WhileTreeLives(*this, [this] { StartHealing(); }));
    return CreatureAction::OnUpdate();
}

void SeekToHeal::StartHealing() {
    // Both the distance check and SeekTo's callback lead here, so the flag keeps a second heal
    // from starting.
    if (healing_ || !creature) return;
    healing_ = true;
    creature->Idle();
    engine::TrackEntryPtr song = creature->PlayAnimation(0, "sing_HP", false);
    const float length = song ? song->duration() : 0;
    // The routine gets its values as arguments, not captures: arguments are kept in the
    // coroutine's own frame, while captures would die with the temporary lambda at the first wait.
    engine::Ref<engine::GameObject> ally = engine::MakeRef(target.Value());
    const float value = healValue;
    auto done = WhileTreeLives(*this, [this] { isFinished = true; });
    // Started on the creature, not held in `task`: ending the node does not
    // stop a heal once the song has begun.
    creature->StartRoutine([](float wait, engine::Ref<engine::GameObject> ally, float value,
                              std::function<void()> done) -> engine::Routine {
        co_await engine::WaitForSeconds(wait);
        // Tested after the wait, as the ally may be gone by the time the song ends. `done` is
        // called in either case, so the node does not hang on a missing ally.
        if (ally) {
            CreatureObject* healed = ally->GetComponentInChildren<CreatureObject>();
            if (healed) SkillHealHp(value, healed).Cast();
        }
        done();
    }(length, ally, value, std::move(done)));
}

namespace {
// Constructed during static initialisation, so no function here has to register the nodes.
TaskRegistration<Wander> regWander("Wander");
TaskRegistration<WanderBack> regWanderBack("WanderBack");
TaskRegistration<Seek> regSeek("Seek");
TaskRegistration<Rush> regRush("Rush");
TaskRegistration<Chase> regChase("Chase");
TaskRegistration<Besiege> regBesiege("Besiege");
TaskRegistration<Evade> regEvade("Evade");
TaskRegistration<SeekBullet> regSeekBullet("SeekBullet");
TaskRegistration<DashBullet> regDashBullet("DashBullet");
TaskRegistration<SeekToHeal> regSeekToHeal("SeekToHeal");
}  // namespace

}  // namespace game
