#pragma once
// The sound-effect player. Its channel rings and keyed sounds come with the
// audio work; the manager host only needs it to exist from start-up.

#include "engine/core/Component.h"

namespace game {

class SFXManager : public engine::Component {
public:
    // The world's sound-effect player, made from the "SFXManager" template on
    // first use and kept across scene loads.
    static SFXManager* SharedInstance();
};

}  // namespace game
