#pragma once
// A camera shake of one of four fixed strengths, raised each time the
// component is enabled, or from code by level (a hurt player, a falling prop).

#include <cstdint>

#include "engine/core/Component.h"
#include "frame/events/GameEvents.h"

namespace game {

enum class ShakeAmplitude : int32_t { Mild = 0, Normal = 1, Strong = 2, Extreme = 3 };

class ShakeCamera : public engine::Component {
public:
    ShakeAmplitude amplitude = ShakeAmplitude::Normal;

    // The level's shake (duration, amplitude, frequency); any other value
    // gives a shake of zeros.
    static CameraShakeEvent ShakeOf(ShakeAmplitude level);
    // Raises the level's CameraShakeEvent.
    static void StartShake(ShakeAmplitude level);

    void OnEnable() override { StartShake(amplitude); }
};

}  // namespace game
