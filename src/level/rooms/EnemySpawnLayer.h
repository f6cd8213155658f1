#pragma once
// One wave of a room's encounter: the spawn points below this object,
// started together (the first wave) or one after another with warnings
// (later waves). A point that is inactive while its layer is active is never
// used. Host only.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace game {

class EnemySpawn;

class EnemySpawnLayer : public engine::Component {
public:
    // Every point of the layer. The first wave's all come at once and the
    // routine ends at once; a later wave's come 0 to 0.4 s apart, and the
    // routine ends 0.8 s after the last one was started, when its enemy is out.
    engine::Routine StartSpawn(bool isFirst, bool loadHpBar);
    // `count` distinct points drawn at random (at most as many as there are),
    // each with its leader's bar requested, at the pace of StartSpawn.
    engine::Routine RandomSpawn(int count, bool isFirst);
    // Activates the layer and fills the pools of its points' kinds.
    void Preload();

    // The active points in hierarchy order, activating the layer first.
    std::vector<EnemySpawn*> ActivePoints();

private:
    engine::Routine StartPoints(std::vector<EnemySpawn*> points, bool isFirst, bool loadHpBar);
};

}  // namespace game
