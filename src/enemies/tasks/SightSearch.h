#pragma once
// The sight search of the conditions that look for targets: candidates in a
// circle of view distance, seen within a cone ahead or all around within
// alert distance, and only with a clear line unless walls are ignored.

#include <functional>

#include "engine/core/Math.h"

namespace engine {
class Transform;
}

namespace game {

class CreatureObject;
class IPetAttackable;

// The fixed view angle (degrees) of the sight conditions.
inline constexpr float kViewAngle = 150.0f;

// The nearest creature seen by `self` from the owner transform, as its
// centre transform; none when nothing is seen.
engine::Transform* FindSeenCreature(const CreatureObject& self, const engine::Transform& owner);

// The same search for a pet: attackable things on the layers "Enemy" and
// "InteractiveObject", measured to their own transform, never through walls.
engine::Transform* FindSeenAttackable(const CreatureObject& self, const engine::Transform& owner,
                                      const std::function<bool(IPetAttackable&)>& filter);

}  // namespace game
