#pragma once
// What can be hit: the hit rules look for it on the parents of a touched
// collider and hand it the hit. Creatures, damageable props, chests and the
// hit-feedback components implement it.

#include "frame/ports/CombatRecords.h"

namespace game {

class IDamageable {
public:
    virtual ~IDamageable() = default;
    virtual void OnDamage(DamageInfo damageInfo) = 0;
};

}  // namespace game
