#pragma once
// What the character buffs ask of the special player creatures, of a pet's
// follow add-on and of a robot. The classes live above this folder and
// implement these when they exist; a buff finds them with dynamic_cast on the
// holder, or with GetComponent on an object. A creature that implements none
// is no such character, and the buff leaves it alone.

namespace game {

class CreatureObject;
class Weapon;

// The panda: a small bamboo form after its first death, and a kung-fu rage.
class IPandaaCharacter {
public:
    virtual ~IPandaaCharacter() = default;
    virtual bool IsBamboo() const = 0;
    // Each does nothing when the panda already has that form.
    virtual void TurnToBamboo() = 0;
    virtual void TurnToPandaa() = 0;
    // Fists instead of the weapon, one blow each attackCoolDown seconds.
    virtual void Rage(float attackCoolDown) = 0;
    virtual void CancelRage() = 0;
};

// The glasses character (AlphaPlayerObject): its glasses on every peer.
class IAlphaCharacter {
public:
    virtual ~IAlphaCharacter() = default;
    virtual void RpcShowGlasses() = 0;
    virtual void RpcDropGlasses() = 0;
};

// The hunter: its pets are the player's pets (IPlayerObject::PetObjects).
class IHunterCharacter {
public:
    virtual ~IHunterCharacter() = default;
};

// The dual-gun character: a second weapon fired from the off hand.
class ILilyCharacter {
public:
    virtual ~ILilyCharacter() = default;
    virtual void SetupSecondWeapon(Weapon& weapon) = 0;
    virtual void ResetSecondWeapon() = 0;
};

// A pet's follow add-on.
class IPetFollow {
public:
    virtual ~IPetFollow() = default;
    virtual void SetMaster(CreatureObject& master) = 0;
    // A copy fights for a while and is put back, never saved.
    virtual void SetCopy() = 0;
    // Back to its pool (a copy) or off the field.
    virtual void PutBack() = 0;
};

// A player's robot: its own health, which the heart mode sets.
class IRobotHealth {
public:
    virtual ~IRobotHealth() = default;
    virtual void SetRobotHp(float maxHp, float currentHp) = 0;
};

}  // namespace game
