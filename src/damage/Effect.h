#pragma once
// Hit effects: what a weapon buff, an emitter or a swing attaches to a damage
// object so that its hits do more than their damage. The weapons own most
// kinds; the melee stun lives here because every swing carries one.

#include <memory>

#include "frame/ports/CombatRecords.h"

namespace game {

class DamageObject;
class ICreature;

class Effect {
public:
    // When an effect acts on a hit.
    enum class Timing { OnHit = 0, OnCrit = 1, OnKill = 2 };

    virtual ~Effect() = default;
    // The attacker's identity that the damage-over-time and slow-down kinds
    // give the creature buff they add; 0 where a kind takes none.
    int ID = 0;
    // Once, when the effect is attached to a damage object (AddEffect).
    virtual void OnCast(DamageObject& /*dmgSource*/) {}
    // Before each hit of the object on a creature (host); may change the
    // object's numbers, which that hit then reads.
    virtual void OnDamageBefore(DamageObject& /*dmgSource*/, ICreature& /*dmgTarget*/) {}
    // After each hit on a creature (host), with the hit's record.
    virtual void OnDamageAfter(DamageObject& /*dmgSource*/, ICreature& /*dmgTarget*/, const DamageInfo& /*dmgInfo*/) {}
};

using EffectPtr = std::shared_ptr<Effect>;

// Every swing carries one: a living creature hit by a melee damage object is
// stunned for a moment (BuffStunByMelee). OnHit and OnCrit both stun on every
// such hit; OnKill never does.
class EffectStunByMelee : public Effect {
public:
    EffectStunByMelee(float duration, float coolDown, Timing timing)
        : duration(duration), coolDown(coolDown), timing(timing) {}
    void OnDamageAfter(DamageObject& dmgSource, ICreature& dmgTarget, const DamageInfo& dmgInfo) override;

    float duration, coolDown;
    Timing timing;
};

}  // namespace game
