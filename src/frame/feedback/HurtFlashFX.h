#pragma once
// The brief red flash over the screen when a player of this peer is hurt or
// pays with health: each time its overlay is enabled the flash rises to
// `value` and falls back over `duration` each, then the overlay hides
// itself. The window manager makes the overlay ("UI/HurtFlashFX") at start-up
// and enables it.

#include "engine/core/Component.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tween.h"

namespace game {

class HurtFlashFX : public engine::Component {
public:
    HurtFlashFX() = default;
    HurtFlashFX(const HurtFlashFX& o) : Component(o), flash(o.flash), duration(o.duration), value(o.value) {}

    engine::Ref<engine::Renderer> flash;
    float duration = 0.08f;  // seconds up, and again down
    float value = 0.2f;      // peak opacity

    // Builds the one reusable flash, paused.
    void Awake() override;
    // Plays it from the beginning.
    void OnEnable() override;

private:
    engine::Sequence fade;
};

}  // namespace game
