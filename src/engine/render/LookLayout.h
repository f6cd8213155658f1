#pragma once
// How a look is laid into a drawn size, as pictures are: stretched (simple),
// sliced (the borders keep their widths, the middle stretches), tiled (the
// look repeats from the lower left, cut at the far edges) or filled (the
// simple drawing, cut to a fraction horizontally, vertically or radially:
// bars and cool-downs of the HUD).
//
// Work on the geometry of the look's shapes in look space, before a
// material is applied; renderers keep the result.

#include <cstdint>

#include "engine/core/Math.h"
#include "engine/render/Material.h"

namespace engine {

struct Look;

enum class LookDrawMode : uint8_t { Simple, Sliced, Tiled, Filled };
enum class FillMethod : uint8_t { Horizontal, Vertical, Radial360 };

struct LookLayout {
    LookDrawMode mode = LookDrawMode::Simple;
    // The drawn size in look units; zero on an axis keeps the native size there.
    Vector2 size;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1;
    // Where the fill starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom,
    // 1 top. Radial: 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    bool fillClockwise = true;  // radial only

    bool operator==(const LookLayout&) const = default;
    // Draws the look as authored: nothing to do.
    bool identity() const {
        return (mode == LookDrawMode::Simple || mode == LookDrawMode::Sliced || mode == LookDrawMode::Tiled) &&
               size == Vector2{};
    }
};

// Level of detail for extents and bounds: fine enough that a circle's box is
// within a thousandth of its radius.
inline constexpr float kExtentPixelsPerUnit = 400;

// The rectangle the look covers at its native size, in look units, with the
// look's origin at its pivot: the picture's when it has one, else the
// extent of its shapes.
Rect LookRect(const Look& look);
// The look's borders in look units (left, bottom, right, top).
void LookBorders(const Look& look, float out[4]);
// The rectangle a layout draws the look into (the pivot stays at the origin).
Rect LayoutRect(const Look& look, const LookLayout& layout);
// The point of the look as authored that a layout draws at `point` (look
// units, as LayoutRect); false where the layout draws none of the look
// (outside its rectangle, or beyond the fill).
bool LayoutToLook(const Look& look, const LookLayout& layout, Vector2 point, Vector2& out);
// Lays the geometry of the look's shapes out. Glow contours follow simple
// and sliced drawing and are dropped by tiled and filled drawing.
void ApplyLayout(const Look& look, const LookLayout& layout, ShapeGeometry& g);

}  // namespace engine
