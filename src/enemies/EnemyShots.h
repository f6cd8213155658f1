#pragma once
// What the shooting enemies share at their attack events: where the target
// lies, and the shot toward it.

#include <optional>

#include "creatures/CreatureObject.h"
#include "engine/core/Math.h"

namespace game {

class DamageEmitter;

namespace EnemyShots {

// The vector from `from` to the creature's target; nothing while it has none
// (a lost target cancels the attack).
std::optional<engine::Vector2> ToTarget(const CreatureObject& creature, engine::Vector2 from);

// Turns the creature toward `d` and fires the emitter along `direction`.
void FaceAndEmit(CreatureObject& creature, DamageEmitter& emitter, engine::Vector2 d, engine::Vector2 direction);

}  // namespace EnemyShots
}  // namespace game
