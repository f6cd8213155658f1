#pragma once
// Sets its canvas's scale factor on every layout pass, from the screen size
// in points as it is then: window resizes, full screen, high DPI and the
// chosen render resolution reach the layout without a call from the game.
// Drawing maps canvas units to pixels through the scale and the pixel ratio,
// so text is rendered at the pixel size it is shown at.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class CanvasScaler : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
    // ConstantPixelSize: points per canvas unit.
    float scaleFactor = 1;
    // ScaleWithScreenSize: the screen the layout is made for (may change any
    // frame), and how far the scale follows the height rather than the
    // width (0 the width, 1 the height, between: a blend of the two in
    // powers of two).
    Vector2 referenceResolution{1920, 1080};
    float matchWidthOrHeight = 0;

    // The scale for a screen of that size in points.
    float ScaleFor(Vector2 screenSize) const;
    // Sets the canvas's scale factor now (the layout pass calls it).
    void Apply();
};

}  // namespace engine
