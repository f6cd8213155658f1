#pragma once
// The persistent camera rig. Its framing, fixed shots and sequences come with
// the camera work; the manager host makes it at start-up and stores it as the
// main camera controller.

#include "engine/core/Component.h"

namespace game {

class CameraController : public engine::Component {
public:
    // The world's main camera controller, or nothing before the host built it.
    static CameraController* Main();
    static void SetMain(CameraController* c);
};

}  // namespace game
