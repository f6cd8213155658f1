#pragma once
// The value records every attacker, damage source and target exchange: one
// attack as it leaves a creature, one hit as it reaches a target. Plain
// values, copied, never shared. The network session keeps their wire forms.

#include <cstdint>

#include "engine/core/Math.h"
#include "frame/data/GameTypes.h"  // DamageAttribute, the element of a hit

namespace game {

// The side an object fights on.
enum class Faction : int32_t { Neutral = 0, Player = 1, Monster = 2 };

// How a hit was delivered.
enum class DamageCategory : int32_t { Unknown = 0, Range = 1, Melee = 2, AOE = 3 };

struct DamageInfo {
    int32_t ownerID = 0;  // ID of the creature or object that caused the hit
    Faction faction = Faction::Neutral;
    float damage = 0;     // the target's buffs may rewrite it before it applies
    bool isCrit = false;  // already multiplied into damage
    DamageCategory category = DamageCategory::Unknown;
    DamageAttribute attribute = DamageAttribute::Normal;
    engine::Vector2 forceVector;  // knock-back in world units
    engine::Vector3 position;     // where the hit landed; zero: the target's own position

    bool operator==(const DamageInfo&) const = default;
};

struct AttackInfo {
    int32_t ownerID = 0;  // ID of the attacking creature
    Faction faction = Faction::Neutral;
    engine::Vector3 aimPivot;   // where shots start
    engine::Vector2 direction;
    int32_t accumulatedLevel = 0;  // charge level at release; 0 uncharged
    float critRateAdd = 0;         // critical rate added for this attack only

    bool operator==(const AttackInfo&) const = default;
};

}  // namespace game
