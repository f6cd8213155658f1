/*
 * Applies and undoes changes of a creature's movement. The percent kinds keep what ChangeMoveSpeed
 * returns instead of what was asked for, so that removal can pass back its exact negative. A solid
 * freeze and a stop also hold a keyed block on the creature, which has to be released under the
 * same key.
 */
#include "creatures/BuffSpeed.h"

#include <algorithm>

#include "creatures/BuffCreater.h"
#include "creatures/BuffImmune.h"
#include "creatures/CreatureObject.h"
#include "engine/core/Time.h"

namespace game {

namespace {
const BuffConstructor<BuffFreeze, float, float> regFreeze("BuffFreeze");
const BuffConstructor<BuffSlowDown, float> regSlowDown("BuffSlowDown");
const BuffConstructor<BuffStop, float> regStop("BuffStop");
const BuffConstructor<BuffChangeSpeed, float, float> regChangeSpeed("BuffChangeSpeed");
const BuffConstructor<SlowDebuffWhenHurt> regSlowWhenHurt("SlowDebuffWhenHurt");

constexpr const char* kStopKey = "BuffStop";

// Shared by freeze and slow. BuffStop does not use it, so slow immunity alone does not keep a
// creature from being stopped.
bool RefusesSlows(CreatureObject& creature) { return creature.IsIgnoreForceBuff() || IsSlowImmune(creature); }

void RemoveSelf(Buff& buff) {
    if (CreatureObject* holder = buff.target.get()) holder->RemoveBuff(&buff);
}
}  // namespace

bool IsSlowImmune(const CreatureObject& creature) { return creature.GetBuff<BuffImmuneSlow>() != nullptr; }

// --- freeze ----------------------------------------------------------------------------------------

BuffFreeze::BuffFreeze(float percent, float time) : changePercent(percent) {
    isUnique = true;
    duration = time;
    fxName = "FX_SpeedDown_Cold";
}

// Built from the ID, so the ID must stay the same between Stun and HealStun or the keys differ.
std::string BuffFreeze::StunKey() const { return "BuffFreeze" + std::to_string(ID); }

bool BuffFreeze::IsBuffValid(CreatureObject& creature) { return !RefusesSlows(creature); }

bool BuffFreeze::OnCast(CreatureObject& creature) {
    if (!Buff::OnCast(creature)) return false;
    // The asked percent is replaced by the change made: a monster at 30 % asked for -50 gives -30,
    // and removal returns 30.
    changePercent = creature.ChangeMoveSpeed(changePercent);
    return true;
}

void BuffFreeze::Merge(Buff& sameBuff) {
    CreatureObject* holder = target.get();
    // Once frozen, further offers are dropped whole: they neither restart the timer nor lengthen
    // the duration.
    if (isFrozon || !holder) return;
    // The cast is unchecked, so only another BuffFreeze may be passed in.
    auto& offered = static_cast<BuffFreeze&>(sameBuff);
    durationTimer = 0;
    changePercent += holder->ChangeMoveSpeed(offered.changePercent);
    duration = std::max(offered.duration, duration);
    // For a monster at 100 %, a cast of -60 and a merge of -60 store -60 and -40, together -100,
    // and the speed is 0. The test stands only here, so one cast that reaches 0 does not freeze
    // solid.
    if (holder->MoveSpeed() > 0) return;
    // The cold effect is hidden while fxName still names it; the ice effect is shown after the
    // name has changed.
    HideFX();
    isFrozon = true;
    holder->Stun(StunKey(), true);
    fxName = "FX_Frozon";
    ShowFX();
}

void BuffFreeze::OnRemoveInside() {
    HideFX();
    CreatureObject* holder = target.get();
    if (!holder) return;
    holder->ChangeMoveSpeed(-changePercent);
    if (isFrozon) holder->HealStun(StunKey(), true);
}

void BuffFreeze::BeforeKilled() { RemoveSelf(*this); }

// --- slow ------------------------------------------------------------------------------------------

BuffSlowDown::BuffSlowDown(float time) {
    duration = time;
    fxName = "FX_SpeedDown";
}

bool BuffSlowDown::IsBuffValid(CreatureObject& creature) { return !RefusesSlows(creature); }

bool BuffSlowDown::OnCast(CreatureObject& creature) {
    if (!Buff::OnCast(creature)) return false;
    changePercent = creature.ChangeMoveSpeed(-40);
    return true;
}

void BuffSlowDown::Merge(Buff& sameBuff) {
    // Only the time is renewed. The speed is left alone, so changePercent still matches what the
    // cast took.
    durationTimer = 0;
    duration = std::max(sameBuff.duration, duration);
}

void BuffSlowDown::OnRemoveInside() {
    HideFX();
    if (CreatureObject* holder = target.get()) holder->ChangeMoveSpeed(-changePercent);
}

void BuffSlowDown::BeforeKilled() { RemoveSelf(*this); }

// --- stop ------------------------------------------------------------------------------------------

BuffStop::BuffStop(float time) {
    isUnique = true;
    duration = time;
    fxName = "FX_Stop";
}

bool BuffStop::IsBuffValid(CreatureObject& creature) {
    return !creature.IsIgnoreForceBuff() && !creature.CanNotBeHurt();
}

bool BuffStop::OnCast(CreatureObject& creature) {
    if (!Buff::OnCast(creature)) return false;
    creature.SetCanNotMove(kStopKey);
    return true;
}

void BuffStop::OnRemoveInside() {
    HideFX();
    if (CreatureObject* holder = target.get()) holder->SetCanMove(kStopKey);
}

void BuffStop::BeforeKilled() { RemoveSelf(*this); }

// --- change of speed ------------------------------------------------------------------------------------

BuffChangeSpeed::BuffChangeSpeed(float percent, float time) : changePercent(percent) { duration = time; }

bool BuffChangeSpeed::OnCast(CreatureObject& creature) {
    if (!Buff::OnCast(creature)) return false;
    changePercent = creature.ChangeMoveSpeed(changePercent);
    return true;
}

void BuffChangeSpeed::OnRemoveInside() {
    HideFX();
    if (CreatureObject* holder = target.get()) holder->ChangeMoveSpeed(-changePercent);
}

// --- slow after a hurt -----------------------------------------------------------------------------------

SlowDebuffWhenHurt::SlowDebuffWhenHurt() = default;

void SlowDebuffWhenHurt::OnHurt(DamageInfo) {
    CreatureObject* holder = target.get();
    if (holder && !IsSlowImmune(*holder)) StartSlow();
}

void SlowDebuffWhenHurt::StartSlow() {
    CreatureObject* holder = target.get();
    // A hurt during the slow changes nothing, not even lastHurtTime: hurts at 10 s and 13 s still
    // end the slow just after 15 s.
    if (isDebuff || !holder) return;
    isDebuff = true;
    speedChange += holder->ChangeMoveSpeed(slowPercent);
    lastHurtTime = engine::Time::time();
    fxName = "FX_SpeedDown";
    ShowFX();
}

void SlowDebuffWhenHurt::Update(float time) {
    Buff::Update(time);
    if (isDebuff && engine::Time::time() - lastHurtTime > 5) EndSlow();
}

void SlowDebuffWhenHurt::EndSlow() {
    // Reached from the timer and from removal; the flag keeps the speed from being given back
    // twice.
    if (!isDebuff) return;
    isDebuff = false;
    if (CreatureObject* holder = target.get()) holder->ChangeMoveSpeed(-speedChange);
    speedChange = 0;
    HideFX();
}

void SlowDebuffWhenHurt::OnRemoveInside() {
    HideFX();
    EndSlow();
}

}  // namespace game
