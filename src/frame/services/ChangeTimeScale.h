#pragma once
// Lets authored sequences set the engine's time scale through their events
// ("TimeScale" with a float). It sets the scale directly, past the pause keys
// of the run: the sequence that slows time owns it until it sets it back.

#include "engine/core/Component.h"

namespace game {

class ChangeTimeScale : public engine::Component {
public:
    void TimeScale(float value);
};

}  // namespace game
