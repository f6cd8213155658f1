#pragma once
// The base of every close-combat weapon: each attack takes a new damage
// object from the pool, places it `range` units from the holder's aim pivot
// along the aim, turned to it, and plays the swing sound on every peer.
// Attacks within half a second of each other alternate between a downward
// and an upward swing on the holder.

#include "weapons/Weapon.h"

namespace engine {
struct Quaternion;
}

namespace game {

class MeleeWeapon : public Weapon {
public:
    float comboTimer = 0;  // seconds since the last swing
    int combo = 0;         // which swing comes next while attacks follow quickly

    // The attack animation with "_down" or "_up"; each read advances the
    // alternation (the attacker reads it before the swing restarts the timer).
    std::string AttackAnimation() override;
    bool CanAttack() override { return attackTimer >= AttackInterval(); }
    void InitDamage(engine::GameObject& obj, const AttackInfo& info) override;

    // The rotation that turns +x onto the aim, and the end of the reach.
    static engine::Quaternion GetAttackRotation(const AttackInfo& info);
    engine::Vector3 GetAttackPosition(const AttackInfo& info) const;

    // Every peer: the swing sound (none until the weapon has a sound player).
    void RpcPlaySound(int accumulatedLevel);

    void Update() override;

protected:
    void AttackInside(const AttackInfo& info) override;
};

}  // namespace game
