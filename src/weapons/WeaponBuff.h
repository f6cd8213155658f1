#pragma once
// A modifier of one weapon. Kinds are built by name from the buff text form
// (BuffCreater::GetBuff<WeaponBuff>), each registered in its own file. The
// weapon calls the hooks below; a hook called from a walk over the live list
// (every one except OnAttackAfter) must not add or remove weapon buffs of the
// same weapon.

#include "frame/data/Json.h"
#include "frame/ports/CombatRecords.h"
#include "frame/ports/IWeaponBuffCard.h"

namespace game {

class Weapon;
class DamageObject;

class WeaponBuff : public IBuff {
public:
    // 1 to 3.
    int Level = 1;
    // Put on by a weapon-buff card: at most 9 such buffs stand on one weapon.
    bool IsWeaponIncreaseBuff = false;

    // When the weapon takes the buff (kept only on true) and after every star
    // change (result ignored): apply the change to the weapon.
    virtual bool OnCast(Weapon* weapon) {
        weapon_ = weapon;
        return true;
    }
    // When the buff leaves the weapon, and before every star change: undo
    // exactly what OnCast did.
    virtual void OnRemove() {}
    // Every frame, on every peer.
    virtual void OnUpdate() {}
    // Host, before the weapon's attack step; the record is the buff's own copy.
    virtual void OnAttack(AttackInfo) {}
    // Host, after the attack step; may remove its own buff.
    virtual void OnAttackAfter(AttackInfo) {}
    // Host, for each new damage object once the weapon has set it up: attach
    // hit effects here.
    virtual void OnDamageEntitySpawn(DamageObject*) {}
    // Host, when a ranged reload starts and when it finishes.
    virtual void OnReload() {}
    virtual void OnReloadFinish() {}

    // The text form under the registered class name.
    Json Serialize() const override;

    Weapon* weapon() const { return weapon_; }

protected:
    Weapon* weapon_ = nullptr;
};

}  // namespace game
