#include "creatures/BuffStunByMelee.h"

#include "creatures/BuffCreater.h"
#include "creatures/CreatureObject.h"

namespace game {

namespace {
const BuffConstructor<BuffStunByMelee, float, float> regStunByMelee("BuffStunByMelee");
}

BuffStunByMelee::BuffStunByMelee(float effectTime, float coolDown) : effectDuration(effectTime) {
    isUnique = true;
    duration = effectTime + coolDown;
}

std::string BuffStunByMelee::Key() const { return "BuffStunByMelee" + std::to_string(ID); }

bool BuffStunByMelee::IsBuffValid(CreatureObject& creature) {
    return !creature.IsIgnoreForceBuff() && !creature.CanNotBeHurt();
}

bool BuffStunByMelee::OnCast(CreatureObject& creature) {
    if (!Buff::OnCast(creature)) return false;
    creature.PlayAnimation(2, "hited", false, true, false);
    creature.Stun(Key(), true);
    return true;
}

void BuffStunByMelee::Update(float time) {
    Buff::Update(time);
    if (!target) return;  // the time was up and the buff is gone
    if (durationTimer > effectDuration && !hadHeal) Release();
}

void BuffStunByMelee::Release() {
    if (CreatureObject* holder = target.get()) holder->HealStun(Key(), true);
    hadHeal = true;
    HideFX();
}

void BuffStunByMelee::OnRemoveInside() {
    HideFX();
    if (!hadHeal) Release();
}

void BuffStunByMelee::BeforeKilled() {
    if (CreatureObject* holder = target.get()) holder->RemoveBuff(this);
}

}  // namespace game
