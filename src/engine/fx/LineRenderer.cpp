#include "engine/fx/LineRenderer.h"

#include <algorithm>

#include "engine/core/Transform.h"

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
    Transform2D toPixels = useWorldSpace ? ctx.view() : ctx.ToPixels(transform());
    ctx.DrawLine(flat, width, lineColor * color(), toPixels, loop, sharedMaterial().get());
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
    float h = width * 0.5f;
    return Bounds::MinMax({lo.x - h, lo.y - h, lo.z}, {hi.x + h, hi.y + h, hi.z});
}

}  // namespace engine
