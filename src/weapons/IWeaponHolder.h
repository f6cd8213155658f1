#pragma once
// What a weapon knows of the creature that holds it. The armed creature (in
// the player folder) implements it; weapons never reach further into it.

#include "frame/ports/CombatRecords.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class Weapon;

class IWeaponHolder {
public:
    virtual ~IWeaponHolder() = default;
    // The holder's creature ID: every damage object carries it as its owner.
    virtual int ID() const = 0;
    virtual Faction GetFaction() const = 0;
    // The holder's root object.
    virtual engine::GameObject& HolderObject() = 0;
    // Where attacks start; its rotation follows the aim.
    virtual engine::Transform* AimPivotTransform() = 0;
    // Guest, when a weapon's copy starts: a holder whose first state named
    // it as held puts it in its slot and says so.
    virtual bool TakeHeldWeapon(Weapon&) { return false; }
};

}  // namespace game
