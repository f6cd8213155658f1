#pragma once
// A line through a list of points, of one width and colour, drawn in world
// space (the points are world positions) or in the object's own space. Its
// material's "_MainTex" pattern runs along the line (scrolling beams).
//
// Scrolling: with a scroll speed the line moves `textureOffset` on by that
// many units a second, late in each frame, and writes it into its own
// material's "_MainTex" offset (x), so the pattern runs along the line.
// Dashes: with a dash length and a gap the line is drawn as dashes, moved by
// that same offset, so a scrolling line's dashes travel (a negative speed
// sends them from the first point toward the last).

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
    float textureScrollSpeed = 0;  // units a second; 0 leaves the material alone
    float textureOffset = 0;
    float dashLength = 0;  // 0: a solid line
    float dashGap = 0;     // 0: a solid line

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
    void LateUpdate() override;

    // The pieces of a line drawn as dashes: lit for `dash` of every `dash` +
    // `gap` units along it, the pattern moved back by `offset` (a point `u`
    // along the line is lit when (u + offset) mod (dash + gap) < dash). A
    // dash that runs over a corner keeps the corner.
    static std::vector<std::vector<Vector2>> Dashes(const std::vector<Vector2>& points, bool loop, float dash, float gap,
                                                    float offset);

private:
    std::vector<Vector3> points_;
};

}  // namespace engine
