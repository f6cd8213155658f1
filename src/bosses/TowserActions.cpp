/*
 * Drives the boss through its sneeze, leap, rush, stun and healing by chaining animation
 * callbacks, coroutines and a tween. Each OnStart begins the work and returns, and a later
 * callback sets isFinished, which ends the node. Since the tree may abort or restart a node while
 * callbacks are pending, those that finish or advance a node go through WhileThisRun. The OnEnd
 * methods put back what an aborted action may have left behind, such as disabled contact damage or
 * a moving body. Damage, shield and minions are left to BossTowserObject.
 */
#include "bosses/TowserActions.h"

#include <cmath>
#include <functional>
#include <string>
#include <utility>

#include "bosses/BossTowserObject.h"
#include "enemies/tasks/ActionHelpers.h"
#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonData.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "frame/GlobalFunction.h"
#include "frame/ports/IBreakable.h"

namespace game {

using engine::TrackEntry;
using engine::TrackEntryPtr;
using engine::Vector2;
using engine::Vector3;
using engine::bt::TaskParameters;
using engine::bt::TaskRegistration;

namespace {

// Replaces whatever plays on track 0. The result is null when the creature has no animation state,
// so callers must test it before attaching a callback.
TrackEntryPtr Play(CreatureObject& c, const std::string& name, bool loop) {
    engine::AnimationState* state = SkeletonState(c);
    return state ? state->SetAnimation(0, name, loop) : nullptr;
}

// A missing animation counts as 0 seconds, so the routines go on without it.
float LengthOf(const TrackEntryPtr& e) { return e ? e->duration() : 0; }

void Face(CreatureObject& c, Vector3 from) {
    if (c.target) c.FlipX((c.target->transform().position() - from).xy());
}

// The sneezes, on the boss: each stores the target's position, then waits
// for its animation, whose "sneeze_shoot" fires at that position.
engine::Routine SneezeRoutine(engine::Ref<BossTowserObject> boss, int times, std::function<void()> done) {
    // The boss and its target are tested again before each sneeze, as either can vanish during the
    // wait. Losing the target ends the series early but still calls done, so the node finishes.
    for (int count = 0; boss && count < times && boss->target; ++count) {
        Face(*boss, boss->transform().position());
        const float length = LengthOf(Play(*boss, "sneeze", false));
        // Must be set before the wait: the shot's event fires while the animation plays and reads
        // this position.
        boss->TargetPos(boss->target->transform().position());
        co_await engine::WaitForSeconds(length);
    }
    if (boss) done();
}

engine::Routine WeakRoutine(engine::Ref<BossTowserObject> boss, std::function<void()> done) {
    auto look = [&boss](const char* skin) {
        if (!boss->skeleton) return;
        boss->skeleton->SetSkin(skin);
        boss->skeleton->SetToSetupPose();
    };
    look("towser_weak");
    Play(*boss, "stuporing_eye_plus", true);
    co_await engine::WaitForSeconds(1.0f);
    // The boss may have been destroyed during the wait, and look and SkeletonState below
    // dereference it.
    if (!boss) co_return;
    look("towser_heathy");
    float length = 0;
    if (engine::AnimationState* state = SkeletonState(*boss))
        length = LengthOf(state->AddAnimation(0, "stand_up", false, 0));
    co_await engine::WaitForSeconds(length);
    if (boss) done();
}

engine::Routine HealRoutine(engine::Ref<BossTowserObject> boss, std::function<void()> healing,
                            std::function<void()> done) {
    healing();
    TrackEntryPtr reborn = Play(*boss, "pg_reborn", false);
    // The shield returns at the animation's own event, before the routine ends. The callback holds
    // a Ref because it can fire after the boss is gone.
    if (reborn)
        reborn->onEvent = [boss](TrackEntry&, const engine::AnimationEvent& e) {
            if (boss && e.name == "PG_reborn") boss->ExitWeakStatus();
        };
    co_await engine::WaitForSeconds(LengthOf(reborn));
    if (boss) done();
}

}  // namespace

// --- TowserAction --------------------------------------------------------------------------------

void TowserAction::OnStart() {
    // The run number goes up at every start, which makes all callbacks of earlier runs stale. The
    // boss is looked up once and kept; on any other kind of creature the cast gives null, which
    // the actions test for.
    CreatureAction::OnStart();
    ++run_;
    if (!towser) towser = engine::MakeRef(dynamic_cast<BossTowserObject*>(creature.get()));
}

// The return type is deduced, so this definition must stay above its uses. The wrapper accepts and
// ignores any arguments, which lets one form serve animation, tween and routine callbacks.
template <class F>
auto TowserAction::WhileThisRun(F f) {
    return [tree = engine::MakeRef(&tree()), this, run = run_, f = std::move(f)](auto&&...) mutable {
        // The tree is tested first, before anything is read through the plain `this` pointer. The
        // number then rejects old runs: a callback made in run 3 does nothing once the node has
        // restarted as run 4, even though the node is running again.
        if (!tree || run != run_ || !IsRunning() || isFinished) return;
        f();
    };
}

// --- TowserFire ----------------------------------------------------------------------------------

void TowserFire::DeclareParameters(TaskParameters& p) { p.Add("times", times); }

void TowserFire::OnStart() {
    TowserAction::OnStart();
    if (!towser) {
        isFinished = true;
        return;
    }
    Face(*towser, transform().position());
    TrackEntryPtr ready = Play(*towser, "sneeze_ready", false);
    // Two guards are nested: the outer one keeps an aborted node from starting the sneezes, the
    // inner one keeps their end from finishing a later run.
    auto sneeze = WhileThisRun([this] {
        task = towser->StartRoutine(SneezeRoutine(towser, times, WhileThisRun([this] { isFinished = true; })));
    });
    if (ready) ready->onComplete = sneeze;
    else sneeze();
}

// --- TowserJump ----------------------------------------------------------------------------------

void TowserJump::DeclareParameters(TaskParameters& p) { p.Add("skillCD", skillCD); }

void TowserJump::OnStart() {
    TowserAction::OnStart();
    if (!towser) {
        isFinished = true;
        return;
    }
    // The landing point is fixed at take-off, so the target can walk away from it. Without a
    // target the boss lands where it stands.
    landing_ = towser->target ? towser->target->transform().position() : towser->transform().position();
    engine::AnimationState* state = SkeletonState(*towser);
    // The three animations are queued on one track and their completions form the leap's steps:
    // move, then blast and minions, then finish.
    TrackEntryPtr jump = state ? state->SetAnimation(0, "jump", false) : nullptr;
    TrackEntryPtr fall = state ? state->AddAnimation(0, "fall_down", false, 0) : nullptr;
    TrackEntryPtr ground = state ? state->AddAnimation(0, "fall_on_the_ground", false, 0) : nullptr;
    if (!jump || !fall || !ground) {
        // Without its animations the boss cannot leap; it stays put.
        isFinished = true;
        return;
    }
    jump->onComplete = WhileThisRun([this] {
        // Contact damage goes off before the boss is moved, so being placed on the target does not
        // hurt by touch. OnEnd turns it on again, also when the leap is aborted.
        towser->EnableAgainstPlayerCollider(false);
        towser->transform().SetPosition(landing_);
    });
    fall->onComplete = WhileThisRun([this] {
        // The boss already stands at landing_ here, so both the minions and the blast come after
        // the move.
        towser->CreateAroundAOE();
        towser->SummonMinion();
    });
    ground->onComplete = WhileThisRun([this] { isFinished = true; });
}

void TowserJump::OnEnd() {
    CreatureAction::OnEnd();
    // A boss killed in the air keeps its contact damage off.
    if (towser && towser->IsAlive()) towser->EnableAgainstPlayerCollider(true);
    // Runs at every end, so an aborted leap is stamped too.
    StampTime(skillCD);
}

// --- TowserRush ----------------------------------------------------------------------------------

void TowserRush::DeclareParameters(TaskParameters& p) { p.Add("skillCD", skillCD); }

void TowserRush::OnStart() {
    TowserAction::OnStart();
    rushing_ = false;
    if (!towser || NoTarget()) {
        isFinished = true;
        return;
    }
    const Vector3 centre = towser->Center().position();
    const Vector2 toTarget = (towser->target->transform().position() - centre).xy();
    // The direction is fixed now and kept through the warning and the rush; the target's later
    // movement does not bend it.
    direction = toTarget.normalized();
    towser->FlipX(toTarget);
    TrackEntryPtr ready = Play(*towser, "dash_ready", false);
    // Converts the direction to degrees for the warning: (1, 0) gives 0 and (0, 1) gives 90.
    const float angle = std::atan2(direction.y, direction.x) * engine::Mathf::Rad2Deg;
    GlobalFunction::GetAttackWarningL(centre, engine::Quaternion::Euler(0, 0, angle), -1, -1);
    auto start = WhileThisRun([this] { StartRush(); });
    if (ready) ready->onComplete = start;
    else start();
}

void TowserRush::StartRush() {
    Play(*towser, "dash", true);
    towser->FlipX(direction);
    // Starts from the boss's root position, not its centre. From (3, 2) with direction (1, 0) the
    // goal is (43, 2).
    const Vector2 to = transform().position().xy() + direction * kDistance;
    if (!towser->body2D) {
        isFinished = true;
        return;
    }
    // Set only now, so contacts during the "dash_ready" animation are ignored by
    // OnCollisionEnter2D.
    rushing_ = true;
    rush = engine::Tweens::Move(*towser->body2D, to, kDuration).OnComplete(WhileThisRun([this] {
        rushing_ = false;
        isFinished = true;
    }));
}

void TowserRush::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (!rushing_ || isFinished || !collision.gameObject) return;
    // The search includes parents, so a hit on a prop's child collider still breaks the prop. The
    // rush goes on afterwards.
    if (auto* prop = collision.gameObject->GetComponentInParent<IBreakable>(true)) {
        prop->Break(direction);
        return;
    }
    // Clearing the flag keeps further contacts from restarting the wall animation, and killing the
    // tween stops the body from being pushed on. The node finishes when that animation ends.
    rushing_ = false;
    rush.Kill();
    TrackEntryPtr wall = Play(*towser, "dash_on_wall", false);
    auto done = WhileThisRun([this] { isFinished = true; });
    if (wall) wall->onComplete = done;
    else done();
}

void TowserRush::OnEnd() {
    rushing_ = false;
    // An aborted rush would otherwise keep moving the body after the node has ended.
    rush.Kill();
    CreatureAction::OnEnd();
    StampTime(skillCD);
}

// --- TowserWeak ----------------------------------------------------------------------------------

void TowserWeak::OnStart() {
    TowserAction::OnStart();
    if (!towser) {
        isFinished = true;
        return;
    }
    // Called here as well as from Hurt, so the stun empties the shield and restarts weakTime even
    // if the boss was already weak.
    towser->EnterWeakStatus();
    task = towser->StartRoutine(WeakRoutine(towser, WhileThisRun([this] { isFinished = true; })));
}

void TowserWeak::OnEnd() {
    // Stopped first, so the routine cannot change the skin or animation after the reset below. A
    // dead boss is not made healthy again.
    task.Stop();
    task = {};
    if (towser && towser->IsAlive()) {
        towser->ExitWeakStatus();
        towser->Idle();
    }
}

// --- TowserExitWeak ------------------------------------------------------------------------------

void TowserExitWeak::OnStart() {
    TowserAction::OnStart();
    isHealing = false;
    if (towser) towser->Idle();
}

TaskStatus TowserExitWeak::OnUpdate() {
    if (isFinished) return TaskStatus::Success;
    // Tested before CanHealWeak, so once healing has begun the node keeps running whatever that
    // answers, and no second routine starts. The routine itself sets the flag as its first step.
    if (isHealing) return TaskStatus::Running;
    if (!towser || !towser->CanHealWeak()) return TaskStatus::Failure;
    task = towser->StartRoutine(HealRoutine(towser, [this] { isHealing = true; },
                                            WhileThisRun([this] { isFinished = true; })));
    return TaskStatus::Running;
}

namespace {
// These objects register the actions during static initialisation, under the names given here as
// strings.
TaskRegistration<TowserFire> regTowserFire("TowserFire");
TaskRegistration<TowserJump> regTowserJump("TowserJump");
TaskRegistration<TowserRush> regTowserRush("TowserRush");
TaskRegistration<TowserWeak> regTowserWeak("TowserWeak");
TaskRegistration<TowserExitWeak> regTowserExitWeak("TowserExitWeak");
}  // namespace

}  // namespace game
