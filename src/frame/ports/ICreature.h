#pragma once
// What the frame reads of a creature. The creature base (CreatureObject, in
// the creatures folder) implements it; events carry creatures as this
// interface so the frame's managers can react to them without depending on
// the later subsystems. Code that knows CreatureObject casts down to it.

#include <cstdint>
#include <string>

#include "engine/core/Component.h"

namespace game {

// The side an object fights on.
enum class Faction : int32_t { Neutral = 0, Player = 1, Monster = 2 };

class ICreature {
public:
    virtual ~ICreature() = default;

    virtual int ID() const = 0;
    // The creature's template key (its row in the enemy table, or the
    // character's creature key).
    virtual const std::string& Key() const = 0;
    virtual Faction GetFaction() const = 0;
    virtual bool IsAlive() const = 0;
    virtual bool IsLeader() const = 0;
    // A boss (BossObject).
    virtual bool IsBoss() const = 0;
    // Summoned by a leader or a boss: its kill credits no weapon.
    virtual bool IsMinion() const = 0;
    virtual float HpMax() const = 0;
    // Adds to the maximum and the current health alike.
    virtual void MaxHPChange(float value) = 0;
    // Starts the creature's death; isKilled false when it is only removed.
    virtual void TryDead(bool isKilled) = 0;
};

// The creature's object: every creature is a component.
inline engine::GameObject* GameObjectOf(ICreature* c) {
    auto* comp = dynamic_cast<engine::Component*>(c);
    return comp ? &comp->gameObject() : nullptr;
}

}  // namespace game
