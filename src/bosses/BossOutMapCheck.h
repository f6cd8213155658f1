#pragma once
// Keeps a boss on its room's terrain, in place of the common monsters'
// check (the host gives a monster that check only when it has none): when
// the boss stands over a cell without a tile, the host puts it back on safe
// ground, restarts its behaviour tree and shows a large smoke on every peer.
// The guest moves nothing (the synchronised position brings the host's
// move) and never switches the tree on. The boss and the tile map under the
// object tagged "Terrain" are found when the scene starts.

#include "creatures/EnemyOutMapCheck.h"

namespace game {

class BossOutMapCheck : public EnemyOutMapCheck {
public:
    void Start() override;
    // Host: nothing without a tile map, or while the boss stands on a tile.
    void Check() override;
};

}  // namespace game
