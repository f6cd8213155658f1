#pragma once
// Triangles for the renderer: a 2D transform, a coloured (optionally
// textured) triangle list, and the tessellation of shapes into it. All of it
// is plain maths, so it is tested without a display.

#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct Affine;
struct Shape;

// x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Transform2D {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Transform2D Translate(Vector2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static Transform2D Scale(Vector2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
    // Translation, rotation (degrees, counter-clockwise) and scale, applied scale first.
    static Transform2D TRS(Vector2 t, float deg, Vector2 s);
    // The x-y part of a 3D transform (depth is dropped).
    static Transform2D FromAffine(const Affine& m);

    Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // this * o: o first, then this.
    Transform2D operator*(const Transform2D& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
                a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Transform2D Inverse() const;
    // The flip of the local frame, (-1, 1), (1, -1) or none (1, 1), that
    // undoes a mirroring of this transform about the local origin, for what
    // must read the right way whatever its parents do (text). A transform
    // mirrors when it turns the frame over, or, with `turnsOverByDesign` (a
    // y-up world drawn to y-down pixels), when it does not. The x axis is
    // flipped back when it runs leftward, else y: a left-facing creature's
    // text stays upright.
    Vector2 MirrorUndo(bool turnsOverByDesign) const;
    // How much a unit length grows, on average over both axes.
    float MeanScale() const;
};

struct MeshVertex {
    Vector2 position;
    Color color;
    Vector2 uv;  // texture coordinates, 0..1; ignored without a texture
};

struct Mesh {
    std::vector<MeshVertex> vertices;
    std::vector<int> indices;  // three per triangle

    void Clear() {
        vertices.clear();
        indices.clear();
    }
    int AddVertex(Vector2 p, Color c, Vector2 uv = {}) {
        vertices.push_back({p, c, uv});
        return int(vertices.size()) - 1;
    }
    void AddTriangle(int i0, int i1, int i2) { indices.insert(indices.end(), {i0, i1, i2}); }
    // Total area of the triangles (for tests and sanity checks).
    float Area() const;
};

// A convex polygon of mesh vertices, as cutting triangles gives them.
using VertexPolygon = std::vector<MeshVertex>;

// A straight cut through a mesh: the vertices where At(v) <= 0 lie below it.
// It may run through positions (a slice of a picture) or through texture
// coordinates (bands of a pattern), or through both.
struct CutLine {
    Vector2 onPosition;
    Vector2 onUv;
    float offset = 0;

    float At(const MeshVertex& v) const {
        return onPosition.x * v.position.x + onPosition.y * v.position.y + onUv.x * v.uv.x + onUv.y * v.uv.y - offset;
    }
    // Below: x <= c (or y <= c; u <= c; v <= c).
    static CutLine X(float c) { return {{1, 0}, {}, c}; }
    static CutLine Y(float c) { return {{0, 1}, {}, c}; }
    static CutLine U(float c) { return {{}, {1, 0}, c}; }
    static CutLine V(float c) { return {{}, {0, 1}, c}; }
};

namespace Tessellate {
// Cuts a convex polygon in two; colours and texture coordinates are
// interpolated where the cut crosses an edge. Either part may be null.
void Cut(const VertexPolygon& in, const CutLine& line, VertexPolygon* below, VertexPolygon* above);
// Appends a convex polygon as a fan of triangles.
void AppendFan(const VertexPolygon& poly, Mesh& out);
// Appends the part of `in` below the line.
void Clip(const Mesh& in, const CutLine& line, Mesh& out);

// Indices (into `poly`) of triangles covering a simple polygon, convex or
// not, in either winding. Degenerate input gives what it can, never loops.
std::vector<int> Triangulate(const std::vector<Vector2>& poly);

// Corner points of a shape's outline in its own frame (before offset,
// rotation and scale), at a level of detail fit for `pixelsPerUnit`.
std::vector<Vector2> Outline(const Shape& s, float pixelsPerUnit);

// The outline of a shape at its place in the look (offset, rotation and
// scale applied, then `toLocal`).
std::vector<Vector2> PlacedOutline(const Shape& s, const Transform2D& toLocal, float pixelsPerUnit);

// Appends the filled area and the outline of a shape, transformed by `toLocal`
// (the shape's place in its look) and tinted. Texture coordinates are what
// patterns run along: the point in look space for areas and outlines, the
// distance along the line (and 0 or 1 across it) for lines.
void AppendShape(const Shape& s, const Transform2D& toLocal, Color tint, float pixelsPerUnit, Mesh& out);

// A polyline of the given width (miter joins, limited at sharp corners);
// texture coordinates as for lines above.
void AppendStroke(const std::vector<Vector2>& points, bool closed, float width, Color color, Mesh& out);
}  // namespace Tessellate

}  // namespace engine
