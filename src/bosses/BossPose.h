#pragma once
// The pose picture of one boss on the game-clear screen: shown when a boss
// of that creature key died during the run. The screen that holds these
// records comes with the game-clear screen.

#include <string>

#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace game {

struct BossPose {
    // The creature key of the boss.
    std::string key;
    // The picture object shown for it.
    engine::Ref<engine::GameObject> pose;
};

}  // namespace game
