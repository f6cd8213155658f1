#pragma once
// One player's place in the same-device join window: a waiting picture
// until a controller claims it, then the ready picture with the kind of
// controller that claimed it (the keyboard, or a game controller).

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace game {

class UIDeviceJoin : public engine::Component {
public:
    engine::Ref<engine::GameObject> wait, ready, keyboard, joystick;

    // Waiting: the waiting picture on, the ready one off, both device pictures on.
    void OnEnable() override;
    // Claimed: ready instead of waiting, and the keyboard picture alone when
    // `isKeyborad`, else the game controller's alone.
    void Ready(bool isKeyborad);
    bool IsReady() const;
};

}  // namespace game
