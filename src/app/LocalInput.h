#pragma once
// The app's scenes hand the keyboard and the mouse to player 1.

#include "engine/input/InputManager.h"
#include "frame/GlobalFunction.h"

namespace app {

inline void GiveKeyboardAndMouseToPlayerOne(engine::InputManager& input) {
    engine::InputPlayer* one = input.GetPlayer(0);
    if (!one) return;
    game::GlobalFunction::AddControllerToPlayer(input.keyboard(), *one);
    game::GlobalFunction::AddControllerToPlayer(input.mouse(), *one);
}

}  // namespace app
