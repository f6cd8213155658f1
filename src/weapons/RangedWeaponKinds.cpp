/*
 * Lets the base restart the timers, then fires the same attack.
 */
#include "weapons/RangedWeaponKinds.h"

namespace game {

void NormalRangedWeapon::AttackInside(const AttackInfo& info) {
    RangedWeapon::AttackInside(info);
    Fire(info);
}

}  // namespace game
