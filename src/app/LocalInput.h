#pragma once
// The app's scenes hand the keyboard and the mouse to player 1.

#include "engine/input/InputManager.h"

namespace app {

inline void GiveKeyboardAndMouseToPlayerOne(engine::InputManager& input) {
    engine::InputPlayer* one = input.GetPlayer(0);
    if (!one) return;
    one->AddController(input.keyboard(), true);
    one->AddController(input.mouse(), true);
    one->SetMapsEnabled(true, 0, engine::ControllerType::Keyboard);
    one->SetMapsEnabled(true, 0, engine::ControllerType::Mouse);
}

}  // namespace app
