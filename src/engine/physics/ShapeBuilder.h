#pragma once
// Turns collider outlines into physics-engine shapes (internal to the physics
// layer). Degenerate pieces (zero size, points too close together) are left
// out rather than handed to the engine, which would reject them.

#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Collider2D.h"

class b2Shape;

namespace engine::physics_detail {

// A 2D affine map: x' = m00 x + m01 y + tx, y' = m10 x + m11 y + ty.
struct Pose2 {
    float m00 = 1, m10 = 0, m01 = 0, m11 = 1, tx = 0, ty = 0;
    Vector2 Apply(Vector2 p) const { return {m00 * p.x + m01 * p.y + tx, m10 * p.x + m11 * p.y + ty}; }
    float det() const { return m00 * m11 - m01 * m10; }
};

// Calls `emit` for every engine shape of `shape` mapped by `pose`.
void BuildShapes(const ColliderShape& shape, const Pose2& pose, const std::function<void(const b2Shape&)>& emit);

// Splits a simple polygon (either winding) into triangles, counter-clockwise.
std::vector<std::vector<Vector2>> Triangulate(std::vector<Vector2> points);

}  // namespace engine::physics_detail
