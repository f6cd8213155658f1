#pragma once
// A line through a list of points, of one width and colour, drawn in world
// space (the points are world positions) or in the object's own space. Its
// material's "_MainTex" pattern runs along the line (scrolling beams).

#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"

namespace engine {

class LineRenderer : public Renderer {
public:
    LineRenderer() = default;
    LineRenderer(const LineRenderer&) = default;

    float width = 0.1f;
    Color lineColor = Color::white();
    bool useWorldSpace = true;
    bool loop = false;  // also joins the last point to the first

    int positionCount() const { return int(points_.size()); }
    // Grows with points at the origin, or drops the last ones.
    void SetPositionCount(int n);
    // Out-of-range indices are ignored (and read as the origin).
    void SetPosition(int i, Vector3 p);
    Vector3 GetPosition(int i) const;
    void SetPositions(const std::vector<Vector3>& points);
    const std::vector<Vector3>& positions() const { return points_; }

    // The points, grown by half the width.
    Bounds bounds() override;
    void Draw(DrawContext& ctx) override;

private:
    std::vector<Vector3> points_;
};

}  // namespace engine
