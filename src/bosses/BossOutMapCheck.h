#pragma once
// Keeps a boss on its room's terrain: when the boss stands over a cell
// without a tile, the host puts it back on safe ground, restarts its
// behaviour tree and shows a large smoke on every peer. The guest moves
// nothing (the synchronised position brings the host's move) and never
// switches the tree on.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Tilemap;
}

namespace game {

class CreatureObject;

class BossOutMapCheck : public engine::Component {
public:
    // Seconds between two checks.
    float interval = 0.1f;
    float timer = 0;
    // The boss among the children, and the tile map under the object tagged
    // "Terrain"; both found when the scene starts.
    engine::Ref<CreatureObject> enemy;
    engine::Ref<engine::Tilemap> tilemap;

    // Hooks: Start finds the boss and the terrain; Update counts the interval.
    void Start() override;
    void Update() override;

    // Host: nothing without a tile map, or while the boss stands on a tile.
    void Check();
};

}  // namespace game
