/*
 * Registers the melee stun by name and hands its key prefix and times to TimedStunBuff, which does
 * the work.
 */
#include "creatures/BuffStunByMelee.h"

#include "creatures/BuffCreater.h"

namespace game {

namespace {
const BuffConstructor<BuffStunByMelee, float, float> regStunByMelee("BuffStunByMelee");
}

BuffStunByMelee::BuffStunByMelee(float effectTime, float coolDown)
    : TimedStunBuff("BuffStunByMelee", effectTime, coolDown) {}

}  // namespace game
