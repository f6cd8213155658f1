#pragma once
// The hub scene's controller. Its two class-wide flags are read when the hub
// opens: play the intro (restarting the local host), or prepare a new run
// with the same players and walk them out at once.

#include "engine/core/Component.h"

namespace game {

class BasementScene : public engine::Component {
public:
    static bool WillShowIntro();
    static void SetWillShowIntro(bool value);
    static bool IsRestart();
    static void SetIsRestart(bool value);
};

}  // namespace game
