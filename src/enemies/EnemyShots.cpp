/*
 * Reads the target's place relative to a given point, and turns a creature before firing its
 * emitter.
 */
#include "enemies/EnemyShots.h"

#include "damage/DamageEmitter.h"
#include "engine/core/GameObject.h"

namespace game::EnemyShots {

std::optional<engine::Vector2> ToTarget(const CreatureObject& creature, engine::Vector2 from) {
    const engine::GameObject* target = creature.target.get();
    if (!target) return std::nullopt;
    // Not normalized: from (1, 2) to a target at (4, 6) it is (3, 4).
    return target->transform().position().xy() - from;
}

void FaceAndEmit(CreatureObject& creature, DamageEmitter& emitter, engine::Vector2 d, engine::Vector2 direction) {
    creature.FlipX(d);
    emitter.Emit(direction);
}

}  // namespace game::EnemyShots
