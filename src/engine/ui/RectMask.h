#pragma once
// Clips the drawing and the pointer hits of its object's children (and of its
// own graphic) to its rectangle. Drawn with the target's clip rectangle;
// nested masks intersect.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class RectMask : public Component {
public:
    // The clip in screen points (y down): the box around the rectangle.
    Rect screenClip() const;
    // Inside this mask and every enabled one above it.
    static bool InsideAll(const class Transform& t, Vector2 screenPoint);
};

}  // namespace engine
