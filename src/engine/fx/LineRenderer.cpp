/*
 * Keeps a list of points and draws it as one solid stroke or as many short ones. Draw flattens the
 * points to x and y and chooses between the two; Dashes does the cutting and touches no member
 * state. Scrolling and dashes meet in the material's "_MainTex" x offset: LateUpdate writes it and
 * Draw reads it back as the shift of the pattern.
 */
#include "engine/fx/LineRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"

namespace engine {

void LineRenderer::SetPositionCount(int n) { points_.resize(size_t(std::max(0, n))); }

void LineRenderer::SetPosition(int i, Vector3 p) {
    if (i >= 0 && size_t(i) < points_.size()) points_[size_t(i)] = p;
}

Vector3 LineRenderer::GetPosition(int i) const {
    return i >= 0 && size_t(i) < points_.size() ? points_[size_t(i)] : Vector3{};
}

void LineRenderer::SetPositions(const std::vector<Vector3>& points) { points_ = points; }

void LineRenderer::Draw(DrawContext& ctx) {
    if (points_.size() < 2 || width <= 0) return;
    std::vector<Vector2> flat;
    flat.reserve(points_.size());
    for (const Vector3& p : points_) flat.push_back(p.xy());
    // The points stay in their own units until this transform is applied, so dash and gap lengths
    // are measured in those units, not in pixels.
    Transform2D toPixels = useWorldSpace ? ctx.view() : ctx.ToPixels(transform());
    const Material* m = sharedMaterial().get();
    if (dashLength <= 0 || dashGap <= 0) {
        ctx.DrawLine(flat, width, lineColor * color(), toPixels, loop, m);
        return;
    }
    const float offset = m ? m->GetTextureOffset("_MainTex").x : 0;
    // Dashes has already walked the closing leg of a loop, so each piece is drawn open.
    for (const auto& piece : Dashes(flat, loop, dashLength, dashGap, offset))
        ctx.DrawLine(piece, width, lineColor * color(), toPixels, false, m);
}

void LineRenderer::LateUpdate() {
    if (textureScrollSpeed == 0) return;
    textureOffset += textureScrollSpeed * world().time().deltaTime;
    Material& m = material();
    m.SetTextureOffset("_MainTex", {textureOffset, m.GetTextureOffset("_MainTex").y});
}

std::vector<std::vector<Vector2>> LineRenderer::Dashes(const std::vector<Vector2>& points, bool loop, float dash,
                                                       float gap, float offset) {
    std::vector<std::vector<Vector2>> out;
    if (points.size() < 2 || !(dash > 0) || !(gap > 0) || !std::isfinite(offset)) return out;
    // Past this many the dashes are too fine to see; the rest of the line is left out.
    constexpr size_t kMaxDashes = 4096;
    const float period = dash + gap;
    // fmod keeps the sign of the offset, hence the correction below. With dash 2, gap 1 and offset
    // -0.5, f becomes 2.5: the line starts in a gap and the first dash runs from 0.5 to 2.5.
    float f = std::fmod(offset, period);  // where along its period the line starts
    if (f < 0) f += period;
    std::vector<Vector2> current;
    const size_t n = points.size(), legs = loop ? n : n - 1;
    for (size_t i = 0; i < legs && out.size() < kMaxDashes; ++i) {
        const Vector2 a = points[i], b = points[(i + 1) % n];
        const float len = (b - a).magnitude();
        float u = 0;
        // A leg of zero length never enters this loop, so the divisions by len are safe from zero.
        while (u < len && out.size() < kMaxDashes) {
            const bool lit = f < dash;
            const float edge = lit ? dash : period;  // where this dash or gap ends
            float step = edge - f;
            const bool ends = step <= len - u;
            if (ends) {
                f = lit ? dash : 0;  // to the edge exactly, so rounding never stalls the walk
            } else {
                step = len - u;
                f += step;
            }
            const Vector2 p0 = a + (b - a) * (u / len);
            u = ends ? u + step : len;
            const Vector2 p1 = a + (b - a) * std::min(u / len, 1.0f);
            if (!lit) continue;
            // A dash still open from the previous leg already ends at this corner, so only its
            // next point is added.
            if (current.empty()) current.push_back(p0);
            current.push_back(p1);
            if (ends) {
                out.push_back(std::move(current));
                current.clear();
            }
        }
    }
    // The line ran out inside a dash: keep the part that was drawn.
    if (current.size() >= 2) out.push_back(std::move(current));
    return out;
}

Bounds LineRenderer::bounds() {
    if (points_.empty()) return Renderer::bounds();
    auto world = [&](Vector3 p) { return useWorldSpace ? p : transform().TransformPoint(p); };
    Vector3 lo = world(points_[0]), hi = lo;
    for (Vector3 q : points_) {
        Vector3 p = world(q);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    // Points (0,0) and (3,1) with width 0.2 give x from -0.1 to 3.1 and y from -0.1 to 1.1; z is
    // not padded.
    float h = width * 0.5f;
    return Bounds::MinMax({lo.x - h, lo.y - h, lo.z}, {hi.x + h, hi.y + h, hi.z});
}

}  // namespace engine
