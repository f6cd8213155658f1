/*
 * Checks the geometry code by measuring what it produces: most tests build a mesh through
 * Tessellate and compare its area with one worked out by hand or by PolygonArea. Area catches gaps
 * whatever way the triangles are cut, so the tests do not depend on a particular triangulation.
 * Gradient colours are checked vertex by vertex, and Transform2D by a round trip through its
 * inverse.
 */
#include <gtest/gtest.h>

#include "engine/render/Look.h"
#include "engine/render/Mesh.h"

using namespace engine;

namespace {

// Shoelace sum, with the modulo closing the last edge. The absolute value makes either winding
// give the same area: the 2 by 2 square sums to 8 or -8, and half of that is 4.
float PolygonArea(const std::vector<Vector2>& p) {
    float a = 0;
    for (size_t i = 0; i < p.size(); ++i) a += p[i].x * p[(i + 1) % p.size()].y - p[(i + 1) % p.size()].x * p[i].y;
    return std::fabs(a) * 0.5f;
}

Mesh Fill(const std::vector<Vector2>& poly) {
    Mesh m;
    for (Vector2 p : poly) m.AddVertex(p, Color::white());
    // The indices count into poly, so the vertices above must be added in the same order.
    m.indices = Tessellate::Triangulate(poly);
    return m;
}

TEST(Tessellate, TriangulationCoversThePolygonExactly) {
    struct Case {
        const char* name;
        std::vector<Vector2> poly;
    };
    std::vector<Case> cases = {
        {"square", {{0, 0}, {2, 0}, {2, 2}, {0, 2}}},
        {"square clockwise", {{0, 0}, {0, 2}, {2, 2}, {2, 0}}},
        {"L shape", {{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}}},
        {"arrow (two reflex corners)", {{0, 0.9f}, {0.8f, 0.2f}, {0.5f, -0.8f}, {0, -0.3f}, {-0.5f, -0.8f}, {-0.8f, 0.2f}}},
        {"collinear point on an edge", {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {0, 1}}},
    };
    for (const Case& c : cases) {
        Mesh m = Fill(c.poly);
        // A polygon of n corners splits into n - 2 triangles: the L shape has 6 corners, so 4
        // triangles and 12 indices. The collinear point counts as a corner too, giving 3 triangles
        // for 5 points.
        EXPECT_EQ(m.indices.size(), (c.poly.size() - 2) * 3) << c.name;
        EXPECT_NEAR(m.Area(), PolygonArea(c.poly), 1e-4f) << c.name;
    }
}

TEST(Tessellate, DegenerateInputEndsWithoutLooping) {
    EXPECT_TRUE(Tessellate::Triangulate({{0, 0}, {1, 1}}).empty());
    // All points on one line: no real ear, the fan fallback still ends.
    auto idx = Tessellate::Triangulate({{0, 0}, {1, 0}, {2, 0}, {3, 0}});
    // Checks for whole triangles, not for how many.
    EXPECT_EQ(idx.size() % 3, 0u);
}

TEST(Tessellate, ShapesFillTheirArea) {
    Shape box;
    box.kind = ShapeKind::Box;
    box.size = {2, 1};
    Shape circle;
    circle.kind = ShapeKind::Circle;
    circle.radius = 1;
    Shape rounded;
    rounded.kind = ShapeKind::RoundedBox;
    rounded.size = {2, 2};
    rounded.radius = 5;  // more than half the size: clamped to a circle of radius 1
    struct Case {
        const Shape* s;
        float area;
        float tol;
    };
    // Circles are made of straight edges, so their area only comes near pi and they get wider
    // tolerances than the box.
    for (Case c : {Case{&box, 2, 1e-4f}, Case{&circle, Mathf::PI, 0.05f}, Case{&rounded, Mathf::PI, 0.08f}}) {
        Mesh m;
        Tessellate::AppendShape(*c.s, {}, Color::white(), 100, m);
        EXPECT_NEAR(m.Area(), c.area, c.tol);
    }
    // Scale and the place transform both grow the area.
    box.scale = {2, 1};
    Mesh m;
    Tessellate::AppendShape(box, Transform2D::Scale({1, 3}), Color::white(), 100, m);
    // 2 by 1 becomes 4 by 1 through the shape's scale, then 4 by 3 through the transform.
    EXPECT_NEAR(m.Area(), 12, 1e-3f);
}

TEST(Tessellate, StrokeHasItsWidthAlongItsLength) {
    Mesh m;
    Tessellate::AppendStroke({{0, 0}, {4, 0}, {4, 3}}, false, 0.5f, Color::white(), m);
    EXPECT_NEAR(m.Area(), 7 * 0.5f, 0.1f);  // miter join: a corner square counted once
    Mesh closed;
    Tessellate::AppendStroke({{0, 0}, {2, 0}, {2, 2}, {0, 2}}, true, 0.2f, Color::white(), closed);
    // The outer square is 2.2 wide and the inner 1.8: 4.84 - 3.24 = 1.6.
    EXPECT_NEAR(closed.Area(), 8 * 0.2f, 1e-3f);
    Mesh none;
    Tessellate::AppendStroke({{1, 1}, {1, 1}}, false, 0.5f, Color::white(), none);
    // A stroke between equal points has no direction to be widened across, so nothing is drawn.
    EXPECT_TRUE(none.indices.empty());
}

TEST(Tessellate, GradientColoursRunAcrossTheShape) {
    Shape s;
    s.kind = ShapeKind::Box;
    s.size = {2, 2};
    s.fill = Color::black();
    s.gradient = GradientKind::Vertical;
    s.gradientTo = Color::white();
    Mesh m;
    Tessellate::AppendShape(s, {}, Color::white(), 100, m);
    // y runs from -1 to 1, so the expected red goes from 0 at the bottom to 1 at the top.
    for (const MeshVertex& v : m.vertices) EXPECT_NEAR(v.color.r, (v.position.y + 1) / 2, 1e-4f);
}

TEST(Transform2DTest, InverseUndoesTRS) {
    // Unequal scales with a rotation make the order matter: the inverse must undo the move, then
    // the turn, then the scale.
    Transform2D t = Transform2D::TRS({3, -2}, 30, {2, 0.5f});
    Vector2 p{1.5f, 4};
    Vector2 back = t.Inverse().Apply(t.Apply(p));
    EXPECT_NEAR(back.x, p.x, 1e-4f);
    EXPECT_NEAR(back.y, p.y, 1e-4f);
    // The geometric mean, sqrt(2 * 0.5) = 1; a plain average would give 1.25.
    EXPECT_NEAR(t.MeanScale(), 1.0f, 1e-5f);
}

}  // namespace
