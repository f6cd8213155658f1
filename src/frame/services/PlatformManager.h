#pragma once
// The eighth core manager: the platform's own services. This platform has
// none to start, so its steps are empty.

#include "frame/IManager.h"

namespace engine {
class InputPlayer;
}

namespace game {

class PlatformManager : public IManager {
public:
    void Init() override {}
    void Release() override {}
    void Update() override {}

    // Whether the controller is a pair of one-handed pads, which show their
    // own icon for the attack action. No such controller exists here.
    bool IsJoyLeftOrRight(const engine::InputPlayer* /*controller*/) const { return false; }
};

}  // namespace game
