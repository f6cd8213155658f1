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

namespace Tessellate {
// Indices (into `poly`) of triangles covering a simple polygon, convex or
// not, in either winding. Degenerate input gives what it can, never loops.
std::vector<int> Triangulate(const std::vector<Vector2>& poly);

// Corner points of a shape's outline in its own frame (before offset,
// rotation and scale), at a level of detail fit for `pixelsPerUnit`.
std::vector<Vector2> Outline(const Shape& s, float pixelsPerUnit);

// Appends the filled area and the outline of a shape, transformed by `toLocal`
// (the shape's place in its look) and tinted.
void AppendShape(const Shape& s, const Transform2D& toLocal, Color tint, float pixelsPerUnit, Mesh& out);

// A polyline of the given width (miter joins, limited at sharp corners).
void AppendStroke(const std::vector<Vector2>& points, bool closed, float width, Color color, Mesh& out);
}  // namespace Tessellate

}  // namespace engine
