#pragma once
// Small pieces the generic actions share: callbacks that outlive their
// node, random directions and the bullet search.

#include <functional>
#include <utility>

#include "creatures/CreatureObject.h"
#include "engine/bt/BehaviorTree.h"
#include "engine/core/Math.h"
#include "frame/ports/CombatRecords.h"

namespace engine {
class AnimationState;
}

namespace game {

class DamageObject;

// A callback handed to the creature (path ends, dash ends, routines) that
// may come after the node has ended: it runs only while the task's tree
// still exists, since the task lives exactly as long as its tree.
template <class F>
std::function<void()> WhileTreeLives(engine::bt::Task& task, F f) {
    return [tree = engine::MakeRef(&task.tree()), f = std::move(f)]() mutable {
        if (tree) f();
    };
}

// A unit vector in a random direction: x and y uniform in [-1, 1], normalised.
engine::Vector2 RandomPlanarUnit();

// A point at `distance` from `origin` in a random direction (z = 0).
engine::Vector2 RandomPointAround(engine::Vector3 origin, float distance);

// The nearest (squared planar distance, the first on a tie) ranged damage
// object within `radius` of `from` on the layer "Damage" whose faction is not
// `ignored`; `Neutral` ignores nothing. bulletsOnly keeps bullets alone.
DamageObject* NearestRangedDamage(engine::Vector2 from, float radius, Faction ignored, bool bulletsOnly);

// The creature's skeleton animation state, none without a skeleton.
engine::AnimationState* SkeletonState(CreatureObject& c);

// The creature that owns a collider or a target: the first in its parents.
CreatureObject* CreatureOf(engine::GameObject* go);

}  // namespace game
