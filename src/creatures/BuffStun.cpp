/*
 * Holds a creature stunned for the effect time and stays on it through the cool-down. OnCast sets
 * the stun under the buff's key, and Release lifts it, called by Update when the effect time has
 * passed or by OnRemoveInside if the buff goes earlier.
 */
#include "creatures/BuffStun.h"

#include "creatures/BuffCreater.h"
#include "creatures/CreatureObject.h"

namespace game {

namespace {
const BuffConstructor<BuffStun, float, float> regStun("BuffStun");
}

TimedStunBuff::TimedStunBuff(std::string keyPrefix, float effectTime, float coolDown)
    : effectDuration(effectTime), keyPrefix_(std::move(keyPrefix)) {
    isUnique = true;
    // With an effect of 2 and a cool-down of 3 the buff lasts 5, and the stun is lifted just after
    // 2.
    duration = effectTime + coolDown;
}

std::string TimedStunBuff::Key() const { return keyPrefix_ + std::to_string(ID); }

bool TimedStunBuff::IsBuffValid(CreatureObject& creature) {
    return !creature.IsIgnoreForceBuff() && !creature.CanNotBeHurt();
}

bool TimedStunBuff::OnCast(CreatureObject& creature) {
    if (!Buff::OnCast(creature)) return false;
    creature.PlayAnimation(2, "hited", false, true, false);
    creature.Stun(Key(), true);
    return true;
}

void TimedStunBuff::Update(float time) {
    Buff::Update(time);
    if (!target) return;  // the time was up and the buff is gone
    if (durationTimer > effectDuration && !hadHeal) Release();
}

void TimedStunBuff::Release() {
    if (CreatureObject* holder = target.get()) holder->HealStun(Key(), true);
    // Not set back to false later, so a timer restarted during the cool-down does not stun again.
    hadHeal = true;
    HideFX();
}

void TimedStunBuff::OnRemoveInside() {
    HideFX();
    if (!hadHeal) Release();
}

void TimedStunBuff::BeforeKilled() {
    if (CreatureObject* holder = target.get()) holder->RemoveBuff(this);
}

BuffStun::BuffStun(float effectTime, float coolDown) : TimedStunBuff("BuffStun", effectTime, coolDown) {
    fxName = "FX_Vertigo";
}

}  // namespace game
