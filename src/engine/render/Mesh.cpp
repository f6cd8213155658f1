/*
 * Turns looks' shapes into coloured triangles and cuts such triangles along straight lines. A
 * shape goes through Outline for its corner points, then a Transform2D moves them, then
 * AppendShape fills them and hands outlines and lines to AppendStroke. Cutting works on small
 * convex polygons: Clip feeds each triangle to Cut and sends what is left to AppendFan. The
 * appending functions only add to the end of the mesh they are given, so several shapes can share
 * one mesh and later ones come after earlier ones.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>

#include "engine/core/WholeNumbers.h"
#include "engine/render/Look.h"

namespace engine {

// The columns are the images of the x and y axes. With 90 degrees and scale (2, 1), a is 0 and b
// is 2, so the point (1, 0) lands on (0, 2).
Transform2D Transform2D::TRS(Vector2 t, float deg, Vector2 s) {
    float r = deg * Mathf::Deg2Rad, cs = std::cos(r), sn = std::sin(r);
    return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
}

Transform2D Transform2D::FromAffine(const Affine& m) {
    return {m.m[0][0], m.m[1][0], m.m[0][1], m.m[1][1], m.t.x, m.t.y};
}

Transform2D Transform2D::Inverse() const {
    float det = a * d - b * c;
    // A transform that flattens the plane has no inverse; the caller gets the identity instead,
    // with no other sign of it.
    if (std::fabs(det) < 1e-12f) return {};
    float id = 1.0f / det;
    Transform2D r{d * id, -b * id, -c * id, a * id, 0, 0};
    // The translation is the old one sent through the inverted axes and negated, so r.a to r.d
    // must be set first.
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    return r;
}

Vector2 Transform2D::MirrorUndo(bool turnsOverByDesign) const {
    const float det = a * d - b * c;
    // The sign of the determinant tells whether the frame is turned over. With a = -1, d = 1 and
    // no turn by design it is -1, and the x flip (-1, 1) comes back.
    if (det == 0 || (det < 0) == turnsOverByDesign) return {1, 1};
    return a < 0 ? Vector2{-1, 1} : Vector2{1, -1};
}

// The square root of the area growth: scale (4, 1) gives 2. The sign is dropped, so mirroring does
// not matter.
float Transform2D::MeanScale() const { return std::sqrt(std::fabs(a * d - b * c)); }

// Each triangle counts as positive whatever its winding, so overlapping triangles add up twice.
float Mesh::Area() const {
    float sum = 0;
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        Vector2 p = vertices[size_t(indices[i])].position, q = vertices[size_t(indices[i + 1])].position,
                r = vertices[size_t(indices[i + 2])].position;
        sum += std::fabs((q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x)) * 0.5f;
    }
    return sum;
}

namespace Tessellate {
namespace {

// Twice the signed area of o, a, b: positive when they run counter-clockwise, zero when they lie
// on one line.
float Cross(Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    // Counter-clockwise triangle; points on an edge count as inside, so no ear swallows a vertex.
    return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

// One segment for about 6 pixels of a full circle: a radius of 20 pixels gives 20.9, so 21
// segments, before the limits.
int ArcSegments(float radiusPx, int lo, int hi) {
    int n = Mathf::CeilToInt(2.0 * Mathf::PI * radiusPx / 6.0);
    return std::clamp(n, lo, hi);
}

// p, lo and hi must be in the same frame. An extent of zero leaves t at 0, the plain fill, rather
// than dividing by it. The radial t is 1 at half the longer side: 2 units from the centre of a 4
// by 2 box.
Color GradientAt(const Shape& s, Vector2 p, Vector2 lo, Vector2 hi) {
    if (s.gradient == GradientKind::None) return s.fill;
    float t = 0;
    if (s.gradient == GradientKind::Vertical) t = hi.y > lo.y ? (p.y - lo.y) / (hi.y - lo.y) : 0;
    else if (s.gradient == GradientKind::Horizontal) t = hi.x > lo.x ? (p.x - lo.x) / (hi.x - lo.x) : 0;
    else {
        Vector2 c = (lo + hi) * 0.5f;
        float r = std::max((hi - lo).x, (hi - lo).y) * 0.5f;
        t = r > 0 ? (p - c).magnitude() / r : 0;
    }
    return Color::Lerp(s.fill, s.gradientTo, t);
}

}  // namespace

namespace {

// Compares with the last point only; Settle checks the last against the first once the polygon is
// complete.
void PushDistinct(VertexPolygon& p, const MeshVertex& v) {
    if (p.empty() || (p.back().position - v.position).sqrMagnitude() > 1e-14f) p.push_back(v);
}

// Drops a polygon without area: a cut through a corner leaves slivers of
// repeated points, and the software rasteriser takes runs of triangles for
// rectangles, which such slivers can spoil.
void Settle(VertexPolygon& p) {
    if (p.size() > 1 && (p.front().position - p.back().position).sqrMagnitude() <= 1e-14f) p.pop_back();
    float area = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        Vector2 a = p[i].position, b = p[(i + 1) % p.size()].position;
        area += a.x * b.y - b.x * a.y;
    }
    if (p.size() < 3 || std::fabs(area) < 1e-12f) p.clear();
}

}  // namespace

// Walks the edges once, sending each corner to its side and each crossing point to both, so the
// two parts meet without a gap. Corners exactly on the line count as below. Neither output may be
// the input polygon, because both are emptied before it is read.
void Cut(const VertexPolygon& in, const CutLine& line, VertexPolygon* below, VertexPolygon* above) {
    if (below) below->clear();
    if (above) above->clear();
    size_t n = in.size();
    for (size_t i = 0; i < n; ++i) {
        const MeshVertex& a = in[i];
        const MeshVertex& b = in[(i + 1) % n];
        float da = line.At(a), db = line.At(b);
        if (da <= 0) {
            if (below) PushDistinct(*below, a);
        } else if (above) {
            PushDistinct(*above, a);
        }
        if ((da <= 0) != (db <= 0)) {
            // The two distances lie on different sides, so da - db is never zero here. With da =
            // -1 and db = 3, t is 0.25. A corner on the line gives t = 0, a repeat of that corner,
            // which PushDistinct drops from the part below.
            float t = da / (da - db);
            MeshVertex m{a.position + (b.position - a.position) * t, Color::Lerp(a.color, b.color, t),
                         a.uv + (b.uv - a.uv) * t};
            if (below) PushDistinct(*below, m);
            if (above) PushDistinct(*above, m);
        }
    }
    if (below) Settle(*below);
    if (above) Settle(*above);
}

// Polygons that Settle emptied add nothing. The fan from the first corner covers the polygon
// properly only if it is convex.
void AppendFan(const VertexPolygon& poly, Mesh& out) {
    if (poly.size() < 3) return;
    int base = int(out.vertices.size());
    out.vertices.insert(out.vertices.end(), poly.begin(), poly.end());
    for (int i = 1; i + 1 < int(poly.size()); ++i) out.AddTriangle(base, base + i, base + i + 1);
}

// A cut triangle keeps up to four corners and so becomes up to two triangles, with vertices of
// their own. `out` must be another mesh than `in`, whose index count is read again on every round.
void Clip(const Mesh& in, const CutLine& line, Mesh& out) {
    VertexPolygon tri(3), kept;
    for (size_t i = 0; i + 2 < in.indices.size(); i += 3) {
        for (int k = 0; k < 3; ++k) tri[size_t(k)] = in.vertices[size_t(in.indices[i + size_t(k)])];
        Cut(tri, line, &kept, nullptr);
        AppendFan(kept, out);
    }
}

// Ear clipping: cuts off one convex corner that holds no other corner, then starts again on the
// rest. The square 0, 1, 2, 3, counter-clockwise, gives (3, 0, 1) and then (1, 2, 3).
std::vector<int> Triangulate(const std::vector<Vector2>& poly) {
    std::vector<int> out;
    size_t n = poly.size();
    if (n < 3) return out;
    float area = 0;
    for (size_t i = 0; i < n; ++i) {
        const Vector2 &p = poly[i], &q = poly[(i + 1) % n];
        area += p.x * q.y - q.x * p.y;
    }
    std::vector<int> v(n);
    // Walks a clockwise polygon backwards, as the corner and inside tests below expect
    // counter-clockwise order. The indices still refer to the caller's points.
    for (size_t i = 0; i < n; ++i) v[i] = int(area >= 0 ? i : n - 1 - i);
    size_t guard = 2 * v.size();
    while (v.size() > 3) {
        bool found = false;
        for (size_t i = 0; i < v.size(); ++i) {
            int ia = v[(i + v.size() - 1) % v.size()], ib = v[i], ic = v[(i + 1) % v.size()];
            Vector2 a = poly[size_t(ia)], b = poly[size_t(ib)], c = poly[size_t(ic)];
            if (Cross(a, b, c) <= 1e-9f) continue;  // reflex or flat corner
            bool empty = true;
            for (int j : v) {
                if (j == ia || j == ib || j == ic) continue;
                Vector2 p = poly[size_t(j)];
                // A different index at the same place as an ear's corner must not block the ear,
                // since InTriangle counts edges and corners as inside.
                if (p == a || p == b || p == c) continue;
                if (InTriangle(p, a, b, c)) {
                    empty = false;
                    break;
                }
            }
            if (!empty) continue;
            out.insert(out.end(), {ia, ib, ic});
            v.erase(v.begin() + long(i));
            found = true;
            break;
        }
        if (!found || --guard == 0) {
            // Self-touching or flat remains: close them with a fan rather than loop.
            for (size_t i = 1; i + 1 < v.size(); ++i) out.insert(out.end(), {v[0], v[i], v[i + 1]});
            return out;
        }
    }
    out.insert(out.end(), {v[0], v[1], v[2]});
    return out;
}

std::vector<Vector2> Outline(const Shape& s, float pixelsPerUnit) {
    std::vector<Vector2> pts;
    // The larger axis decides the detail, so a stretched circle stays smooth along its long side.
    float scalePx = pixelsPerUnit * std::max(std::fabs(s.scale.x), std::fabs(s.scale.y));
    switch (s.kind) {
    case ShapeKind::Circle: {
        int n = ArcSegments(s.radius * scalePx, 12, 96);
        for (int i = 0; i < n; ++i) {
            float a = 2.0f * Mathf::PI * float(i) / float(n);
            pts.push_back({s.radius * std::cos(a), s.radius * std::sin(a)});
        }
        break;
    }
    case ShapeKind::Box: {
        float hx = s.size.x * 0.5f, hy = s.size.y * 0.5f;
        // Counter-clockwise from the lower left; AppendShape's two box triangles rely on these
        // four corners in this order.
        pts = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
        break;
    }
    case ShapeKind::RoundedBox: {
        float hx = s.size.x * 0.5f, hy = s.size.y * 0.5f;
        float r = std::clamp(s.radius, 0.0f, std::min(hx, hy));
        // Steps per corner: a radius of 20 pixels gives 21 / 4 = 5, hence 6 points a corner and 24
        // in all.
        int k = std::clamp(ArcSegments(r * scalePx, 8, 48) / 4, 2, 12);
        // Starts at the lower right, so that the arcs starting at -90, 0, 90 and 180 degrees join
        // into one counter-clockwise outline.
        Vector2 centres[4] = {{hx - r, -hy + r}, {hx - r, hy - r}, {-hx + r, hy - r}, {-hx + r, -hy + r}};
        for (int c = 0; c < 4; ++c) {
            float start = -90.0f + 90.0f * float(c);
            for (int i = 0; i <= k; ++i) {
                float a = (start + 90.0f * float(i) / float(k)) * Mathf::Deg2Rad;
                pts.push_back(centres[c] + Vector2{r * std::cos(a), r * std::sin(a)});
            }
        }
        break;
    }
    case ShapeKind::Polygon:
    case ShapeKind::Line:
        pts = s.points;
        break;
    }
    return pts;
}

std::vector<Vector2> PlacedOutline(const Shape& s, const Transform2D& toLocal, float pixelsPerUnit) {
    Transform2D t = toLocal * Transform2D::TRS(s.offset, s.rotation, s.scale);
    // The shape's own scale is left out here because Outline already multiplies by it.
    std::vector<Vector2> pts = Outline(s, pixelsPerUnit * std::max(toLocal.MeanScale(), 1e-4f));
    for (Vector2& p : pts) p = t.Apply(p);
    return pts;
}

void AppendShape(const Shape& s, const Transform2D& toLocal, Color tint, float pixelsPerUnit, Mesh& out) {
    if (!s.visible) return;
    Transform2D t = toLocal * Transform2D::TRS(s.offset, s.rotation, s.scale);
    float ppu = pixelsPerUnit * std::max(toLocal.MeanScale(), 1e-4f);
    std::vector<Vector2> pts = Outline(s, ppu);
    if (pts.empty()) return;
    std::vector<Vector2> moved(pts.size());
    for (size_t i = 0; i < pts.size(); ++i) moved[i] = t.Apply(pts[i]);
    // Strokes get one width all round, even where the shape is stretched unevenly: scale (4, 1)
    // doubles it.
    float widthScale = t.MeanScale();

    if (s.kind == ShapeKind::Line) {
        // Returns before the texture coordinates are overwritten at the end, so a line keeps the
        // distances AppendStroke gave it.
        AppendStroke(moved, s.closed, s.lineWidth * widthScale, s.fill * tint, out);
        return;
    }
    int first = int(out.vertices.size());
    if (s.filled) {
        // Bounds and gradients use the untransformed points, so a gradient turns along with its
        // shape.
        Vector2 lo = pts[0], hi = pts[0];
        for (Vector2 p : pts) {
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
        }
        int base = int(out.vertices.size());
        // A radial gradient needs a vertex at the centre, so such a box takes the fan below
        // instead.
        if (s.kind == ShapeKind::Box && s.gradient != GradientKind::Radial) {
            // Two triangles: a straight gradient is linear across them, and
            // the software rasteriser pays per triangle.
            for (size_t i = 0; i < 4; ++i) out.AddVertex(moved[i], GradientAt(s, pts[i], lo, hi) * tint);
            out.AddTriangle(base, base + 1, base + 2);
            out.AddTriangle(base, base + 2, base + 3);
        } else if (s.kind == ShapeKind::Polygon) {
            for (size_t i = 0; i < pts.size(); ++i) out.AddVertex(moved[i], GradientAt(s, pts[i], lo, hi) * tint);
            // Triangulated in the shape's own frame: the indices hold for the moved points too,
            // whichever way the transform turns them.
            for (int i : Triangulate(pts)) out.indices.push_back(base + i);
        } else {
            // Convex outlines around their own centre: a fan gives the radial gradient its centre colour.
            out.AddVertex(t.Apply({0, 0}), GradientAt(s, {0, 0}, lo, hi) * tint);
            for (size_t i = 0; i < pts.size(); ++i) out.AddVertex(moved[i], GradientAt(s, pts[i], lo, hi) * tint);
            int n = int(pts.size());
            for (int i = 0; i < n; ++i) out.AddTriangle(base, base + 1 + i, base + 1 + (i + 1) % n);
        }
    }
    if (s.outlineWidth > 0) AppendStroke(moved, true, s.outlineWidth * widthScale, s.outline * tint, out);
    // Patterns lie on areas in look space, the outline included.
    for (size_t i = size_t(first); i < out.vertices.size(); ++i) out.vertices[i].uv = out.vertices[i].position;
}

// Places two vertices at each point, one on either side, and joins neighbouring pairs with two
// triangles. Open ends are cut off flat at the end points.
void AppendStroke(const std::vector<Vector2>& input, bool closed, float width, Color color, Mesh& out) {
    std::vector<Vector2> p;
    // Repeated points would give a segment without direction, and so no normal.
    for (Vector2 q : input)
        if (p.empty() || (q - p.back()).sqrMagnitude() > 1e-12f) p.push_back(q);
    if (closed && p.size() > 2 && (p.front() - p.back()).sqrMagnitude() <= 1e-12f) p.pop_back();
    size_t n = p.size();
    if (n < 2 || width <= 0) return;
    // Two points enclose nothing; closed, each end would count as a full turn back.
    if (n == 2) closed = false;
    float hw = width * 0.5f;
    auto normal = [](Vector2 a, Vector2 b) {
        Vector2 d = (b - a).normalized();
        return Vector2{-d.y, d.x};
    };
    int base = int(out.vertices.size());
    float along = 0;
    for (size_t i = 0; i < n; ++i) {
        // Length so far, for patterns: points (0, 0), (3, 0), (3, 4) get 0, 3 and 7.
        if (i > 0) along += (p[i] - p[i - 1]).magnitude();
        bool hasPrev = closed || i > 0, hasNext = closed || i + 1 < n;
        Vector2 n1 = hasPrev ? normal(p[(i + n - 1) % n], p[i]) : Vector2{};
        Vector2 n2 = hasNext ? normal(p[i], p[(i + 1) % n]) : Vector2{};
        Vector2 m;
        float len = hw;
        if (hasPrev && hasNext) {
            m = (n1 + n2).normalized();
            if (m.sqrMagnitude() < 1e-6f) m = n1;  // a full turn back
            // Lengthening by the cosine of half the turn keeps the width even through a corner: at
            // a right angle it is 0.707, so the offset is 1.41 half widths. The limit takes hold
            // at turns above 120 degrees.
            float cosHalf = Vector2::Dot(m, n1);
            len = hw / std::max(cosHalf, 0.5f);  // miter, limited to twice the half width
        } else {
            m = hasPrev ? n1 : n2;
        }
        out.AddVertex(p[i] + m * len, color, {along, 0});
        out.AddVertex(p[i] - m * len, color, {along, 1});
    }
    // A closed stroke has one more segment, from the last pair back to the first; only there does
    // the modulo below wrap.
    size_t segs = closed ? n : n - 1;
    for (size_t i = 0; i < segs; ++i) {
        int a = base + int(2 * i), b = base + int(2 * ((i + 1) % n));
        out.AddTriangle(a, a + 1, b + 1);
        out.AddTriangle(a, b + 1, b);
    }
}

}  // namespace Tessellate
}  // namespace engine
