#pragma once
// The enemy spawner of a room. For now only its class-wide test of whether a
// spot is outside the walkable room, which spawning and the shared safe-spot
// search both use.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

class EnemySpawn : public engine::Component {
public:
    // True when a circle of `radius` around `position` touches a solid
    // collider of the layers "Terrain", "Obstacle" or "Default", when the room
    // has no object tagged "Terrain", or when that object's tile map has no
    // tile under `position`.
    static bool IsOutMap(engine::Vector3 position, float radius);
};

}  // namespace game
