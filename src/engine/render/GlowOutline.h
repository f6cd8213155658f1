#pragma once
// A glow around what the renderer on the same object draws, while this
// component is enabled: usable objects switch it on when a player is near.
// It writes the glow into the renderer's own material (a copy made on first
// use), so other objects sharing the material do not glow with it.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Renderer;

class GlowOutline : public Component {
public:
    GlowOutline() = default;
    GlowOutline(const GlowOutline&) = default;

    Color color() const { return color_; }
    void SetColor(Color c);
    float brightness() const { return brightness_; }
    void SetBrightness(float b);
    // How far the glow reaches beyond the shapes, in the renderer's local units.
    float width() const { return width_; }
    void SetWidth(float w);

    void OnEnable() override { Apply(true); }
    void OnDisable() override { Apply(false); }

private:
    void Apply(bool on);
    Renderer* Target() const;

    Color color_{1.0f, 0.9f, 0.45f, 1};
    float brightness_ = 1;
    float width_ = 0.08f;
};

}  // namespace engine
