#pragma once
// One queued floating damage number, as the damage-number panel fills it.

#include "engine/core/Math.h"
#include "frame/data/GameTypes.h"

namespace game {

struct HurtNumberData {
    engine::Vector3 pos;
    float num = 0;
    bool isCrit = false;
    DamageAttribute attribute = DamageAttribute::Normal;
};

}  // namespace game
