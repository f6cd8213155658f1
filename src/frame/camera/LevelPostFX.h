#pragma once
// The post-processing profile of one level theme (profiles are names).

#include <string>

#include "frame/data/GameTypes.h"

namespace game {

struct LevelPostFX {
    LevelCategory level = LevelCategory::Basement;
    std::string post;
};

}  // namespace game
