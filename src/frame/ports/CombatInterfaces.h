#pragma once
// The small interfaces through which the hit rules, the aim assist, the
// pets' target search and the input controller work on creatures and on
// other objects alike. The hit rules look for them on the parents of a
// touched collider, so a target may be a child of what implements them.
// IDamageable, the fifth, has its own header.

#include <cstdint>

#include "engine/core/Math.h"
#include "frame/ports/CombatRecords.h"
#include "frame/ports/IDamageable.h"

namespace engine {
class Transform;
}

namespace game {

// The owner identity and side of an object: every damage source carries its
// owner's, and a hit only counts against an object of another side.
class IFaction {
public:
    virtual ~IFaction() = default;
    virtual int ID() const = 0;
    virtual Faction GetFaction() const = 0;
};

// The commands through which input drives a creature.
class IPlayerControl {
public:
    virtual ~IPlayerControl() = default;
    virtual void CommandMove(engine::Vector2 direction) = 0;
    // isDir: the vector is a direction (true) or a world point to aim at.
    virtual void CommandAim(engine::Vector2 direction, bool isDir) = 0;
    virtual void CommandAttackStart() = 0;
    virtual void CommandAttack() = 0;
    virtual void CommandAttackEnd() = 0;
    virtual void CommandInteractionStart() = 0;
    virtual void CommandInteractionEnd() = 0;
    virtual void CommandSwitch() = 0;
    virtual void CommandPrepair() = 0;
    virtual void CommandMainSkillStart() = 0;
    virtual void CommandMainSkillEnd() = 0;
    virtual void CommandMinorSkill() = 0;
};

// What the aim assist may lock onto.
class IAimable {
public:
    virtual ~IAimable() = default;
    // A higher value is preferred.
    virtual float AimPriority() const = 0;
    // False removes the object from the choice.
    virtual bool CanAim() const = 0;
    virtual engine::Vector3 AimPos() const = 0;
};

// What a pet's or a creature's target search may pick.
class IPetAttackable {
public:
    virtual ~IPetAttackable() = default;
    virtual Faction GetFaction() const = 0;
    // The object's root placement.
    virtual engine::Transform& GetTransform() const = 0;
    // The placement to aim at.
    virtual engine::Transform& Center() const = 0;
    virtual bool CanHurt() const = 0;
    // Used to lead shots.
    virtual engine::Vector3 Velocity() const = 0;
};

}  // namespace game
