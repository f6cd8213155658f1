/*
 * Answers yes-or-no questions for the tree about the creature, its target and its surroundings, as
 * Success or Failure and never Running. Most conditions compute the answer in OnUpdate;
 * IsAllianceHurt and IsCDOver settle it in OnStart, and IsInRange draws its limit there, so
 * repeated updates of one run agree on it. Some also write: the search conditions fill shared
 * variables for other tasks, IsCDOver stamps its time, IsHpRatio advances its threshold and
 * IsTargetAlive drops a dead target.
 */
#include "enemies/tasks/GenericConditions.h"

#include <cmath>
#include <cstdlib>

#include "creatures/IBossWeakStatus.h"
#include "enemies/tasks/SightSearch.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "player/HumanoidObject.h"
#include "weapons/Weapon.h"

namespace game {
namespace {

using engine::bt::TaskRegistration;
using engine::Vector2;

TaskStatus Answer(bool yes) { return yes ? TaskStatus::Success : TaskStatus::Failure; }

// Drops z, so the distances and angles measured from these positions are planar.
Vector2 PositionOf(const engine::Transform& t) { return Vector2(t.position()); }

}  // namespace

TaskStatus HasFoundTarget::OnUpdate() { return Answer(!NoTarget()); }

TaskStatus IsTargetNear::OnUpdate() {
    engine::Transform* seen = creature ? FindSeenCreature(*creature, transform()) : nullptr;
    // Written even when nothing is seen, so an old sighting does not linger in the shared
    // variable. `creature->target` itself is left alone.
    target.SetValue(seen);
    return Answer(seen != nullptr);
}

TaskStatus HasNewTarget::OnUpdate() {
    engine::Transform* seen = creature ? FindSeenCreature(*creature, transform()) : nullptr;
    // Seeing the current target again is not news. Unlike IsTargetNear, a failure here leaves the
    // shared variable as it was.
    if (!seen || &seen->gameObject() == creature->target.get()) return TaskStatus::Failure;
    target.SetValue(seen);
    return TaskStatus::Success;
}

TaskStatus IsEnemyNear::OnUpdate() {
    engine::Transform* seen = creature ? FindSeenAttackable(*creature, transform(), filter) : nullptr;
    target.SetValue(seen);
    return Answer(seen != nullptr);
}

void IsAllianceHurt::OnStart() {
    CreatureConditional::OnStart();
    // Cleared before the search, since OnUpdate judges by this variable alone and an earlier find
    // would otherwise count again.
    result.SetValue(nullptr);
    if (!creature) return;
    const Vector2 own = PositionOf(transform());
    CreatureObject* best = nullptr;
    float bestDistance = 0;
    const engine::QueryFilter filter{uint32_t(allianceLayer)};
    for (engine::Collider2D* col : engine::Physics2D::OverlapCircleAll(own, creature->besiegeRange, filter)) {
        auto* c = col->gameObject().GetComponentInParent<CreatureObject>();
        // Unhurt creatures are passed over: of a maximum of 100, 100 is skipped and 99 counts.
        // Among the hurt ones the nearest wins, not the weakest.
        if (!c || !(c->CurrentHp() < c->HpMax())) continue;
        const float d = Vector2::Distance(own, PositionOf(c->transform()));
        if (!best || d < bestDistance) {
            best = c;
            bestDistance = d;
        }
    }
    if (best) result.SetValue(&best->gameObject());
}

TaskStatus IsAllianceHurt::OnUpdate() { return Answer(result.Value() != nullptr); }

TaskStatus IsBesiege::OnUpdate() {
    if (NoTarget()) return TaskStatus::Failure;
    auto* c = creature->target->GetComponentInParent<CreatureObject>();
    if (!c) return TaskStatus::Failure;
    const float d = Vector2::Distance(PositionOf(transform()), PositionOf(c->transform()));
    // The 0.1 is slack on top of the range: with a range of 5, a distance of 5.05 succeeds and 5.2
    // fails.
    return Answer(d - creature->besiegeRange < 0.1f);
}

// With the flag set, the stamp is put back by a whole cooldown, so the condition is ready almost
// at once. Awake at 10 with a cooldown of 4 stamps 6, and at 10.1 the elapsed 4.1 is past 4.
// Without the flag the stamp is 10 and the first success comes after 14.
void IsCDOver::OnAwake() { lastTime.MakeLocal(GameTime() - (isCoolDownOnAwake ? cdDuration : 0.0f)); }

void IsCDOver::OnStart() {
    CreatureConditional::OnStart();
    // Decided once per start, because a success spends the cooldown: after the stamp, the same
    // test in OnUpdate would fail at once.
    isOver_ = GameTime() - lastTime.Value() > cdDuration;
    if (isOver_) StampTime(lastTime);
}

TaskStatus IsCDOver::OnUpdate() { return Answer(isOver_); }

TaskStatus IsCanAttack::OnUpdate() { return Answer(creature && creature->CanAttack()); }

TaskStatus IsHpRatio::OnUpdate() {
    if (!creature) return TaskStatus::Failure;
    const float share = creature->HpMax() * ratio;
    const float lost = creature->HpMax() - creature->CurrentHp();
    // `lastHp_` holds the loss already answered for, not a hit point value. With a maximum of 100
    // and a ratio of 0.25, a loss of 25 fails and 26 succeeds, moving the threshold to 50. A
    // single loss of 60 succeeds on two checks in a row (past 25, then past 50) and fails on the
    // third.
    if (!(lost > lastHp_ + share)) return TaskStatus::Failure;
    lastHp_ += share;
    return TaskStatus::Success;
}

TaskStatus IsInAngle::OnUpdate() {
    if (NoTarget()) return TaskStatus::Failure;
    const Vector2 v = PositionOf(creature->target->transform()) - PositionOf(transform());
    float angle = std::atan2(v.y, v.x) * engine::Mathf::Rad2Deg;
    // atan2 answers from -180 to 180; negative angles are shifted so that the bounds can be given
    // in 0 to 360. A target straight below gives -90, so 270. Both bounds are inclusive, and
    // minAngle must not be above maxAngle.
    if (angle < 0) angle += 360;
    return Answer(minAngle <= angle && angle <= maxAngle);
}

void IsInRange::OnStart() {
    CreatureConditional::OnStart();
    limit_ = range.Value();
    // Drawn once per start, so the limit does not jitter between updates. A range of 6 with a draw
    // of 1 gives a limit of 5.
    if (isRandomRange) limit_ -= world().random().Range(randomMin, randomMax);
}

TaskStatus IsInRange::OnUpdate() {
    if (NoTarget()) return TaskStatus::Failure;
    const float d = Vector2::Distance(PositionOf(transform()), PositionOf(creature->target->transform()));
    return Answer(d - limit_ < 0.1f);
}

TaskStatus IsSameHorizon::OnUpdate() {
    if (NoTarget()) return TaskStatus::Failure;
    // Height alone counts; the horizontal distance may be anything.
    return Answer(std::abs(creature->target->transform().position().y - transform().position().y) < 0.5f);
}

void IsSightlineObstruction::OnStart() {
    CreatureConditional::OnStart();
    isObstruction_ = false;
    blockLayer_ = engine::Layers::GetMask({"Default", "Terrain"});
}

TaskStatus IsSightlineObstruction::OnUpdate() {
    if (NoTarget()) return TaskStatus::Failure;
    const Vector2 own = PositionOf(transform());
    engine::GameObject& target = *creature->target;
    // A target beyond the view distance counts as obstructed without a line being cast.
    if (Vector2::Distance(own, PositionOf(target.transform())) > creature->viewDistance) {
        isObstruction_ = true;
    } else if (auto* c = target.GetComponentInParent<CreatureObject>()) {
        // The line ends at the creature that owns the target, not at the target object itself. A
        // target with no creature above it counts as unobstructed.
        isObstruction_ = bool(engine::Physics2D::Linecast(own, PositionOf(c->transform()), {blockLayer_}));
    } else {
        isObstruction_ = false;
    }
    return Answer(isObstruction_);
}

TaskStatus IsTargetAlive::OnUpdate() {
    if (NoTarget()) return TaskStatus::Failure;
    engine::GameObject& target = *creature->target;
    if (target.activeInHierarchy()) {
        auto* c = target.GetComponentInParent<CreatureObject>();
        // A creature that cannot be hurt is given up as a target, except on the player's side,
        // where it stays one through its invulnerability.
        if (c && c->IsAlive() && (!c->CanNotBeHurt() || c->GetFaction() == Faction::Player))
            return TaskStatus::Success;
    }
    // Clearing the target here makes NoTarget true for the other tasks that read this creature.
    creature->target = {};
    return TaskStatus::Failure;
}

void IsWeaponNeedReload::OnStart() {
    CreatureConditional::OnStart();
    // Looked up on the owner alone, whereas the base class may find its creature on a child.
    host_ = GetComponent<HumanoidObject>();
    needReload_ = false;
}

TaskStatus IsWeaponNeedReload::OnUpdate() {
    Weapon* weapon = host_ ? host_->CurrentWeapon() : nullptr;
    needReload_ = weapon && weapon->NeedReload();
    return Answer(needReload_);
}

void IsSummonMAX::OnStart() {
    CreatureConditional::OnStart();
    // A host that is already set is kept; the lookup runs again at a later start only while none
    // has been found.
    if (!host) host = GetComponent<ISummonControl>();
}

TaskStatus IsSummonMAX::OnUpdate() { return Answer(host && host->IsSummonMAX()); }

TaskStatus IsBossWeak::OnUpdate() {
    // A cross-cast from the creature to the interface: a null creature, or one that does not
    // implement it, gives null and so Failure.
    const auto* boss = dynamic_cast<const IBossWeakStatus*>(creature.get());
    return Answer(boss && boss->IsWeak());
}

namespace {
const TaskRegistration<HasFoundTarget> regHasFoundTarget("HasFoundTarget");
const TaskRegistration<IsTargetNear> regIsTargetNear("IsTargetNear");
const TaskRegistration<HasNewTarget> regHasNewTarget("HasNewTarget");
const TaskRegistration<IsEnemyNear> regIsEnemyNear("IsEnemyNear");
const TaskRegistration<IsAllianceHurt> regIsAllianceHurt("IsAllianceHurt");
const TaskRegistration<IsBesiege> regIsBesiege("IsBesiege");
const TaskRegistration<IsCDOver> regIsCDOver("IsCDOver");
const TaskRegistration<IsCanAttack> regIsCanAttack("IsCanAttack");
const TaskRegistration<IsHpRatio> regIsHpRatio("IsHpRatio");
const TaskRegistration<IsInAngle> regIsInAngle("IsInAngle");
const TaskRegistration<IsInRange> regIsInRange("IsInRange");
const TaskRegistration<IsSameHorizon> regIsSameHorizon("IsSameHorizon");
const TaskRegistration<IsSightlineObstruction> regIsSightlineObstruction("IsSightlineObstruction");
const TaskRegistration<IsTargetAlive> regIsTargetAlive("IsTargetAlive");
const TaskRegistration<IsWeaponNeedReload> regIsWeaponNeedReload("IsWeaponNeedReload");
const TaskRegistration<IsSummonMAX> regIsSummonMAX("IsSummonMAX");
const TaskRegistration<IsBossWeak> regIsBossWeak("IsBossWeak");
}  // namespace

}  // namespace game
