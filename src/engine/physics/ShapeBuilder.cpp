/*
 * Maps an outline's points by the pose first, then cleans them and emits Box2D shapes, so the size
 * limits apply to the final, scaled outline. Circles and convex polygons become one shape, other
 * polygons a set of triangles, open paths one edge per pair of points, and loops a single chain.
 * The helpers for area and convexity expect counter-clockwise order, which BuildShapes and
 * Triangulate establish by reversing.
 */
#include "engine/physics/ShapeBuilder.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

namespace engine::physics_detail {
namespace {

// Points closer than this are merged: the engine needs edges longer than its slop.
constexpr float kWeld = 2.0f * b2_linearSlop;
// Smallest polygon area passed on, in square world units.
constexpr float kMinArea = 1e-5f;

// Twice the signed area of triangle o, a, b: positive when b lies left of the line from o to a.
// (0,0), (1,0), (0,1) gives 1.
float Cross(Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Shoelace sum, positive for counter-clockwise outlines; the modulo closes the last edge.
float SignedArea(const std::vector<Vector2>& p) {
    float a = 0;
    for (size_t i = 0, n = p.size(); i < n; ++i) {
        const Vector2& u = p[i];
        const Vector2& v = p[(i + 1) % n];
        a += u.x * v.y - v.x * u.y;
    }
    return a * 0.5f;
}

// Drops points too close to the one before (and, for closed outlines, the last to the first).
void Weld(std::vector<Vector2>& p, bool closed) {
    // Each point is compared with the last one kept, so a run of tiny steps is thinned, not
    // swallowed: at 0, 0.6 and 1.2 times kWeld, the second goes and the third stays.
    std::vector<Vector2> out;
    for (const Vector2& v : p)
        if (out.empty() || (v - out.back()).magnitude() > kWeld) out.push_back(v);
    if (closed)
        while (out.size() > 1 && (out.front() - out.back()).magnitude() <= kWeld) out.pop_back();
    p = std::move(out);
}

// Removes points that lie on the line through their neighbours.
void DropCollinear(std::vector<Vector2>& p) {
    bool changed = true;
    // Erasing moves the next point into slot i, which the loop then steps past; passes repeat
    // until one removes nothing. Three points are always left.
    while (changed && p.size() > 3) {
        changed = false;
        for (size_t i = 0; i < p.size() && p.size() > 3; ++i) {
            const Vector2& a = p[(i + p.size() - 1) % p.size()];
            const Vector2& c = p[(i + 1) % p.size()];
            if (std::fabs(Cross(a, p[i], c)) < 1e-6f) {
                p.erase(p.begin() + long(i));
                changed = true;
            }
        }
    }
}

// A straight corner fails too, hence DropCollinear() before this test.
bool IsConvexCcw(const std::vector<Vector2>& p) {
    for (size_t i = 0, n = p.size(); i < n; ++i)
        if (Cross(p[i], p[(i + 1) % n], p[(i + 2) % n]) <= 0) return false;
    return true;
}

void EmitConvex(const std::vector<Vector2>& p, const std::function<void(const b2Shape&)>& emit) {
    // A clockwise outline has negative area and is dropped here as well. The count check also
    // protects the fixed array below.
    if (p.size() < 3 || p.size() > size_t(b2_maxPolygonVertices) || SignedArea(p) < kMinArea) return;
    b2Vec2 v[b2_maxPolygonVertices];
    for (size_t i = 0; i < p.size(); ++i) v[i] = {p[i].x, p[i].y};
    b2PolygonShape s;
    s.Set(v, int32(p.size()));
    emit(s);
}

}  // namespace

// Each clipped ear removes one point, so n points give n - 2 triangles: an L of 6 takes three
// clips, and the 3 points left form the fourth.
std::vector<std::vector<Vector2>> Triangulate(std::vector<Vector2> p) {
    std::vector<std::vector<Vector2>> tris;
    if (SignedArea(p) < 0) std::reverse(p.begin(), p.end());
    // Ear clipping; a guard stops on outlines that cross themselves.
    size_t guard = p.size() * p.size() + 8;
    while (p.size() > 3 && guard-- > 0) {
        bool clipped = false;
        for (size_t i = 0, n = p.size(); i < n; ++i) {
            Vector2 a = p[(i + n - 1) % n], b = p[i], c = p[(i + 1) % n];
            if (Cross(a, b, c) <= 0) continue;  // reflex corner
            bool inside = false;
            for (size_t j = 0; j < n && !inside; ++j) {
                if (j == i || j == (i + 1) % n || j == (i + n - 1) % n) continue;
                Vector2 q = p[j];
                // Points on the border count as inside, so an ear touching another corner is not
                // cut.
                inside = Cross(a, b, q) >= 0 && Cross(b, c, q) >= 0 && Cross(c, a, q) >= 0;
            }
            if (inside) continue;
            tris.push_back({a, b, c});
            p.erase(p.begin() + long(i));
            clipped = true;
            break;
        }
        if (!clipped) break;
    }
    if (p.size() == 3 && SignedArea(p) > 0) tris.push_back(p);
    return tris;
}

// The shape given to `emit` is a local that dies after the call, so the callee must copy what it
// keeps.
void BuildShapes(const ColliderShape& shape, const Pose2& pose, const std::function<void(const b2Shape&)>& emit) {
    std::vector<Vector2> pts;
    pts.reserve(shape.points.size());
    for (const Vector2& v : shape.points) pts.push_back(pose.Apply(v));

    switch (shape.kind) {
        case ColliderShape::Kind::Circle: {
            if (pts.empty()) return;
            // The lengths of the matrix columns are the scales along x and y. A circle can't
            // become an ellipse, so the larger wins: radius 0.5 scaled by 2 and 3 gives 1.5.
            float sx = std::sqrt(pose.m00 * pose.m00 + pose.m10 * pose.m10);
            float sy = std::sqrt(pose.m01 * pose.m01 + pose.m11 * pose.m11);
            float r = shape.radius * std::max(sx, sy);
            // Written as a negation so that NaN is rejected too.
            if (!(r > 1e-4f)) return;
            b2CircleShape s;
            s.m_p = {pts[0].x, pts[0].y};
            s.m_radius = r;
            emit(s);
            return;
        }
        case ColliderShape::Kind::Polygon: {
            Weld(pts, true);
            if (pts.size() < 3) return;
            if (SignedArea(pts) < 0) std::reverse(pts.begin(), pts.end());
            DropCollinear(pts);
            if (pts.size() <= size_t(b2_maxPolygonVertices) && IsConvexCcw(pts)) {
                EmitConvex(pts, emit);
                return;
            }
            for (const auto& t : Triangulate(pts)) EmitConvex(t, emit);
            return;
        }
        case ColliderShape::Kind::Segments: {
            // Open path: the ends are not merged, so a path may finish where it began.
            Weld(pts, false);
            for (size_t i = 0; i + 1 < pts.size(); ++i) {
                b2EdgeShape s;
                s.SetTwoSided({pts[i].x, pts[i].y}, {pts[i + 1].x, pts[i + 1].y});
                emit(s);
            }
            return;
        }
        case ColliderShape::Kind::Loop: {
            // A mirrored object turns the winding round; keep the solid side where it was.
            if (pose.det() < 0) std::reverse(pts.begin(), pts.end());
            Weld(pts, true);
            if (pts.size() < 3) return;
            std::vector<b2Vec2> v;
            v.reserve(pts.size());
            for (const Vector2& p : pts) v.push_back({p.x, p.y});
            b2ChainShape s;
            // A chain loop collides on one side only, chosen by point order. That is why the
            // winding is not normalised here as it is for polygons.
            s.CreateLoop(v.data(), int32(v.size()));
            emit(s);
            return;
        }
    }
}

}  // namespace engine::physics_detail
