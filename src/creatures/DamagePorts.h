#pragma once
// What creature buffs and skills ask of damage objects, emitters and bullets,
// which live in the damage folder above this one: turning them to another
// side, ending a bullet or changing its speed, and arming a pooled damage
// object. DamageObject, DamageEmitter and Bullet implement these; a buff finds
// them on an object with GetComponent.

#include "frame/ports/CombatRecords.h"

namespace game {

// A damage object or an emitter whose side can be changed (an enchanted
// creature's shots hit its own kind).
class IFactionChangeable {
public:
    virtual ~IFactionChangeable() = default;
    virtual void SetFaction(Faction faction) = 0;
};

// A flying bullet: its synchronised speed, and ending its flight.
class IBulletControl {
public:
    virtual ~IBulletControl() = default;
    virtual float SyncSpeed() const = 0;
    virtual void SetSyncSpeed(float value) = 0;
    // Host: ends the bullet on every peer, as a hit that stops it does.
    virtual void EndBullet() = 0;
};

// A pooled damage object armed by code (a fire pool left behind a player).
class IDamageObjectInit {
public:
    virtual ~IDamageObjectInit() = default;
    virtual void InitDamage(int ownerID, Faction faction, float damage, float force, float critRate,
                            float critMultiple) = 0;
};

}  // namespace game
