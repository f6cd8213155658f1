/*
 * Fits a look's triangles and glow contours into a drawn rectangle, and maps a point of that
 * rectangle back to the look as authored. ApplyLayout does the first and LayoutToLook the second;
 * both take the native rectangle from LookRect and the drawn one from LayoutRect, so a point found
 * matches what is drawn. Tiled geometry is copied and cut, while the other modes move vertices
 * through one AxisMap per axis, with sliced triangles cut beforehand and filled ones clipped
 * afterwards. A change to the forward path needs the same change in the way back: Fill pairs with
 * InsideFill, and AxisMap's call operator with Inverse.
 */
#include "engine/render/LookLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/WholeNumbers.h"
#include "engine/render/Look.h"

namespace engine {
namespace {

// Most copies a tiled look makes; beyond it the tiles are too small to see.
constexpr int kMaxTiles = 4096;

// Cuts every triangle in two along the line, so a map that differs on both
// sides bends no triangle.
void Split(Mesh& m, const CutLine& line) {
    Mesh out;
    out.vertices.reserve(m.vertices.size() + m.vertices.size() / 2);
    VertexPolygon tri(3), below, above;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        // The indices are resolved to whole vertices here, because the cut pieces get new corners
        // that the old index list can't name.
        for (int k = 0; k < 3; ++k) tri[size_t(k)] = m.vertices[size_t(m.indices[i + size_t(k)])];
        Tessellate::Cut(tri, line, &below, &above);
        Tessellate::AppendFan(below, out);
        Tessellate::AppendFan(above, out);
    }
    m = std::move(out);
}

// Clip writes to a separate mesh, so the source stays readable until the result replaces it.
void ClipInPlace(Mesh& m, const CutLine& line) {
    Mesh out;
    Tessellate::Clip(m, line, out);
    m = std::move(out);
}

// Sliced drawing along one axis: [lo, lo + b0] and [hi - b1, hi] keep their
// width, the middle stretches; borders wider than the drawn size shrink
// together.
struct AxisMap {
    // The four source positions pair with the four drawn ones: outer edge, inner edge, inner edge,
    // outer edge.
    float from0, from1, fromLo, fromHi;  // source: rect and the inner edges
    float to0, to1, toLo, toHi;

    AxisMap(float lo, float hi, float b0, float b1, float tlo, float thi) {
        from0 = lo, from1 = hi, fromLo = lo + b0, fromHi = hi - b1;
        float span = thi - tlo, borders = b0 + b1;
        // Source 0 to 1 with borders of 0.2, drawn 0 to 3, gives k = 1 and inner edges at 0.2 and
        // 2.8. Drawn 0 to 0.2, the borders' 0.4 exceeds the span, so k = 0.5 and both inner edges
        // meet at 0.1, leaving the middle no width.
        float k = borders > span && borders > 0 ? span / borders : 1.0f;
        to0 = tlo, to1 = thi, toLo = tlo + b0 * k, toHi = thi - b1 * k;
    }
    float operator()(float v) const {
        auto lerp = [](float v, float a0, float a1, float b0, float b1) {
            // A source stretch of no width has no slope; it maps to its start instead of dividing
            // by zero.
            return a1 - a0 > 1e-9f ? b0 + (v - a0) / (a1 - a0) * (b1 - b0) : b0;
        };
        // Points outside the source rectangle carry on at the border's slope, or at slope 1 where
        // there is no border, so parts that overhang the rectangle are moved but not stretched
        // with the middle.
        if (v <= fromLo) return to0 + (v - from0) * (fromLo > from0 ? (toLo - to0) / (fromLo - from0) : 1.0f);
        if (v >= fromHi) return toHi + (v - fromHi) * (from1 > fromHi ? (to1 - toHi) / (from1 - fromHi) : 1.0f);
        return lerp(v, fromLo, fromHi, toLo, toHi);
    }
    // The source point drawn at `v`.
    float Inverse(float v) const {
        auto lerp = [](float v, float a0, float a1, float b0, float b1) {
            return a1 - a0 > 1e-9f ? b0 + (v - a0) / (a1 - a0) * (b1 - b0) : b0;
        };
        // With no border toLo equals to0, and the guard in lerp then returns the rectangle's own
        // edge.
        if (v <= toLo) return lerp(v, to0, toLo, from0, fromLo);
        if (v >= toHi) return lerp(v, toHi, to1, fromHi, from1);
        return lerp(v, toLo, toHi, fromLo, fromHi);
    }
};

void MapGeometry(ShapeGeometry& g, const AxisMap& mx, const AxisMap& my) {
    for (MeshVertex& v : g.mesh.vertices) v.position = {mx(v.position.x), my(v.position.y)};
    for (ShapeGeometry::Contour& c : g.contours)
        for (Vector2& p : c.points) p = {mx(p.x), my(p.y)};
}

Vector2 Direction(float deg) { return {std::cos(deg * Mathf::Deg2Rad), std::sin(deg * Mathf::Deg2Rad)}; }

// The part of `m` within the counter-clockwise wedge from angle a0 to a1
// (at most 180 degrees) around `c`.
void AppendWedge(const Mesh& m, Vector2 c, float a0, float a1, Mesh& out) {
    // A wedge is the overlap of two half planes, which is why it can't span more than 180 degrees.
    // Clip keeps the side where the line's value is not positive, so each normal points out of the
    // wedge.
    Vector2 d0 = Direction(a0), d1 = Direction(a1);
    // Left of the ray at a0 and right of the ray at a1.
    CutLine left{{d0.y, -d0.x}, {}, d0.y * c.x - d0.x * c.y};
    CutLine right{{-d1.y, d1.x}, {}, -d1.y * c.x + d1.x * c.y};
    Mesh half;
    Tessellate::Clip(m, left, half);
    Tessellate::Clip(half, right, out);
}

// Whether a point of the laid-out rectangle `t` is inside the fill.
bool InsideFill(const LookLayout& l, const Rect& t, Vector2 p) {
    float amount = Mathf::Clamp01(l.fillAmount);
    if (amount >= 1) return true;
    if (amount <= 0) return false;
    switch (l.fillMethod) {
    case FillMethod::Horizontal:
        return l.fillOrigin == 1 ? p.x >= t.x + t.width * (1 - amount) : p.x <= t.x + t.width * amount;
    case FillMethod::Vertical:
        return l.fillOrigin == 1 ? p.y >= t.y + t.height * (1 - amount) : p.y <= t.y + t.height * amount;
    case FillMethod::Radial360: {
        static const float kStart[4] = {-90, 0, 90, 180};
        float start = kStart[std::clamp(l.fillOrigin, 0, 3)];
        Vector2 d = p - t.center();
        float angle = std::atan2(d.y, d.x) * Mathf::Rad2Deg;
        // The angle is measured from the start in the direction of the fill. Clockwise from the
        // top (90), a point to the right (0) lies 90 degrees along and is inside from an amount of
        // 0.25.
        float from = Mathf::Repeat360(l.fillClockwise ? start - angle : angle - start);
        return from <= 360 * amount;
    }
    }
    return true;
}

void Fill(ShapeGeometry& g, const LookLayout& l, const Rect& t) {
    float amount = Mathf::Clamp01(l.fillAmount);
    // Cleared before the early returns, so even a full fill loses its contours.
    g.contours.clear();
    if (amount >= 1) return;
    if (amount <= 0) {
        g.mesh.Clear();
        return;
    }
    switch (l.fillMethod) {
    case FillMethod::Horizontal:
        // Keeping the right part means keeping large x, so both the normal and the value are
        // negated.
        if (l.fillOrigin == 1) ClipInPlace(g.mesh, {{-1, 0}, {}, -(t.x + t.width * (1 - amount))});
        else ClipInPlace(g.mesh, CutLine::X(t.x + t.width * amount));
        return;
    case FillMethod::Vertical:
        if (l.fillOrigin == 1) ClipInPlace(g.mesh, {{0, -1}, {}, -(t.y + t.height * (1 - amount))});
        else ClipInPlace(g.mesh, CutLine::Y(t.y + t.height * amount));
        return;
    case FillMethod::Radial360: {
        static const float kStart[4] = {-90, 0, 90, 180};  // bottom, right, top, left
        float start = kStart[std::clamp(l.fillOrigin, 0, 3)];
        float sweep = 360 * amount;
        // Wedges run counter-clockwise, so a clockwise fill begins at its far end and sweeps up to
        // the start.
        float a0 = l.fillClockwise ? start - sweep : start;
        Mesh out;
        // Steps of 90 degrees keep each wedge within AppendWedge's limit. Clockwise from the top
        // at 0.75 the sweep is 270 and the wedges start at -180, -90 and 0. The small tolerance
        // stops rounding from adding a sliver.
        for (float a = a0; a < a0 + sweep - 1e-4f; a += 90)
            AppendWedge(g.mesh, t.center(), a, std::min(a + 90, a0 + sweep), out);
        g.mesh = std::move(out);
        return;
    }
    }
}

void Tile(ShapeGeometry& g, const Rect& r, const Rect& t) {
    g.contours.clear();
    if (r.width <= 1e-6f || r.height <= 1e-6f) return;
    // Sizes come from looks in files: the counts are held within int's range
    // and multiplied in 64 bits.
    int nx = std::max(1, Mathf::CeilToInt(double(t.width) / r.width - 1e-4));
    // The 1e-4 keeps a rounding excess from adding a row: a ratio of 3.00001 gives 3 copies, 2.5
    // also gives 3, the last one cut.
    int ny = std::max(1, Mathf::CeilToInt(double(t.height) / r.height - 1e-4));
    if (int64_t(nx) * ny > kMaxTiles) {
        float k = float(std::sqrt(double(nx) * double(ny) / kMaxTiles));
        nx = std::max(1, int(float(nx) / k)), ny = std::max(1, int(float(ny) / k));
    }
    Mesh one = std::move(g.mesh);
    g.mesh.Clear();
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
            Vector2 shift{t.x + float(i) * r.width - r.x, t.y + float(j) * r.height - r.y};
            Mesh tile = one;
            for (MeshVertex& v : tile.vertices) v.position += shift;
            // Only the last column and row can cross the far edges, so the other copies skip the
            // clipping.
            if (i == nx - 1) ClipInPlace(tile, CutLine::X(t.x + t.width));
            if (j == ny - 1) ClipInPlace(tile, CutLine::Y(t.y + t.height));
            int base = int(g.mesh.vertices.size());
            g.mesh.vertices.insert(g.mesh.vertices.end(), tile.vertices.begin(), tile.vertices.end());
            for (int k : tile.indices) g.mesh.indices.push_back(base + k);
        }
}

}  // namespace

Rect LookRect(const Look& look) {
    if (look.picture) {
        const LookPicture& p = *look.picture;
        // A picture of 200 by 40 pixels at 100 per unit with a centred pivot gives the rectangle
        // from (-1, -0.2), 2 wide and 0.4 high.
        Vector2 size = p.size / p.pixelsPerUnit;
        return {-p.pivot.x * size.x, -p.pivot.y * size.y, size.x, size.y};
    }
    bool any = false;
    Vector2 lo, hi;
    for (const Shape& s : look.shapes) {
        if (!s.visible) continue;
        Transform2D place = Transform2D::TRS(s.offset, s.rotation, s.scale);
        // A stroke is centred on its path, so half its scaled width reaches past the outline on
        // each side.
        float half = 0.5f * place.MeanScale() * (s.kind == ShapeKind::Line ? s.lineWidth : s.outlineWidth);
        for (Vector2 p : Tessellate::PlacedOutline(s, {}, kExtentPixelsPerUnit)) {
            Vector2 a = p - Vector2{half, half}, b = p + Vector2{half, half};
            lo = any ? Vector2{std::min(lo.x, a.x), std::min(lo.y, a.y)} : a;
            hi = any ? Vector2{std::max(hi.x, b.x), std::max(hi.y, b.y)} : b;
            any = true;
        }
    }
    return any ? Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y} : Rect{};
}

void LookBorders(const Look& look, float out[4]) {
    for (int i = 0; i < 4; ++i) out[i] = look.picture ? look.picture->border[i] / look.picture->pixelsPerUnit : 0;
}

Rect LayoutRect(const Look& look, const LookLayout& l) {
    Rect r = LookRect(look);
    // An axis without a positive size falls back to the native one, so a layout may set the width
    // alone.
    Vector2 size{l.size.x > 0 ? l.size.x : r.width, l.size.y > 0 ? l.size.y : r.height};
    // The pivot's place in the rectangle stays where it was.
    float px = r.width > 1e-9f ? -r.x / r.width : 0.5f, py = r.height > 1e-9f ? -r.y / r.height : 0.5f;
    // With r from -1 to 3 the pivot lies at a quarter; drawn 8 wide, the rectangle runs from -2 to
    // 6 and the origin is still at a quarter.
    return {-px * size.x, -py * size.y, size.x, size.y};
}

bool LayoutToLook(const Look& look, const LookLayout& l, Vector2 p, Vector2& out) {
    Rect r = LookRect(look), t = LayoutRect(look, l);
    if (p.x < t.x || p.y < t.y || p.x > t.x + t.width || p.y > t.y + t.height) return false;
    if (l.mode == LookDrawMode::Filled && !InsideFill(l, t, p)) return false;
    if (l.mode == LookDrawMode::Tiled) {
        if (r.width <= 1e-6f || r.height <= 1e-6f) return false;
        // The rectangle test above makes both differences non-negative, so fmod gives the place
        // within one copy.
        out = {r.x + std::fmod(p.x - t.x, r.width), r.y + std::fmod(p.y - t.y, r.height)};
        return true;
    }
    float b[4] = {0, 0, 0, 0};
    if (l.mode == LookDrawMode::Sliced) LookBorders(look, b);
    // The drawing's map back: from the laid-out rectangle to the look's.
    AxisMap mx(r.x, r.x + r.width, b[0], b[2], t.x, t.x + t.width);
    AxisMap my(r.y, r.y + r.height, b[1], b[3], t.y, t.y + t.height);
    out = {mx.Inverse(p.x), my.Inverse(p.y)};
    return true;
}

void ApplyLayout(const Look& look, const LookLayout& l, ShapeGeometry& g) {
    // Filled drawing goes on even at the native size, since its amount may still cut the look.
    if (l.mode != LookDrawMode::Filled && l.identity()) return;
    Rect r = LookRect(look), t = LayoutRect(look, l);
    if (l.mode == LookDrawMode::Tiled) {
        Tile(g, r, t);
        return;
    }
    float b[4] = {0, 0, 0, 0};
    if (l.mode == LookDrawMode::Sliced) {
        LookBorders(look, b);
        // The inner edges of the borders; the triangles are cut there first.
        float cuts[4] = {r.x + b[0], r.y + b[1], r.x + r.width - b[2], r.y + r.height - b[3]};
        // Only vertices are moved, so a triangle across an inner edge would drag the border along
        // with the stretched middle. Even entries are left and right, cut on x; odd ones are
        // bottom and top, cut on y.
        for (int i = 0; i < 4; ++i)
            if (b[i] > 0) Split(g.mesh, i % 2 == 0 ? CutLine::X(cuts[i]) : CutLine::Y(cuts[i]));
    }
    AxisMap mx(r.x, r.x + r.width, b[0], b[2], t.x, t.x + t.width);
    AxisMap my(r.y, r.y + r.height, b[1], b[3], t.y, t.y + t.height);
    MapGeometry(g, mx, my);
    // The fill's edges are measured in the drawn rectangle, so the clipping has to follow the
    // mapping.
    if (l.mode == LookDrawMode::Filled) Fill(g, l, t);
}

}  // namespace engine
