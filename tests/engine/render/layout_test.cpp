// Looks as pictures: their rectangle and borders, laid out sliced, tiled and
// filled; what renderers report they cover.

#include <gtest/gtest.h>

#include <limits>

#include "engine/core/BuildPaths.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/render/LookLayout.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/Text.h"
#include "support/TestSupport.h"

using namespace engine;

namespace {

// Sets kind, size, offset and fill and leaves the rest at Shape's defaults; a test that wants an
// outline adds it to the stored shape afterwards.
Shape BoxShape(Vector2 size, Vector2 offset, Color fill) {
    Shape s;
    s.kind = ShapeKind::Box;
    s.size = size;
    s.offset = offset;
    s.fill = fill;
    return s;
}

// A 200 by 100 pixel picture at 100 pixels per unit (2 by 1 units, centred),
// with 20-pixel borders; filled by one box.
Look Bar() {
    Look l;
    l.name = "bar";
    l.picture = LookPicture{{200, 100}, {0.5f, 0.5f}, 100, {20, 20, 20, 20}};
    // The box covers the picture exactly (200 / 100 = 2 by 100 / 100 = 1 units), so the area and
    // extent of its laid-out mesh are those of the drawn rectangle.
    l.shapes.push_back(BoxShape({2, 1}, {}, Color::white()));
    return l;
}

// Builds the look's unposed geometry first, then lets ApplyLayout rework that mesh in place. The
// placed shapes hold pointers into l, so l has to live through the call; a temporary such as Bar()
// does.
ShapeGeometry Laid(const Look& l, const LookLayout& layout) {
    std::vector<PlacedShape> shapes;
    for (const Shape& s : l.shapes) shapes.push_back({&s, {}});
    ShapeGeometry g;
    Materials::BuildGeometry(shapes, 100, true, g);
    ApplyLayout(l, layout, g);
    return g;
}

// The extent of the vertices of one colour.
Rect ExtentOf(const Mesh& m, Color c) {
    // Records that a matching vertex was seen. The first match seeds all four edges, since
    // starting from the zeros would stretch the rectangle to the origin; with no match the result
    // is a zero rectangle.
    bool any = false;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (const MeshVertex& v : m.vertices) {
        // The colour serves as a shape's tag, so shapes that share one are measured together.
        if (!(v.color == c)) continue;
        x0 = any ? std::min(x0, v.position.x) : v.position.x;
        y0 = any ? std::min(y0, v.position.y) : v.position.y;
        x1 = any ? std::max(x1, v.position.x) : v.position.x;
        y1 = any ? std::max(y1, v.position.y) : v.position.y;
        any = true;
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

TEST(LookLayoutTest, PictureRectangleAndBordersComeFromTheMetadata) {
    Look l = Bar();
    // With the pivot in the corner the left edge lies at 0; the centred pivot from Bar would put
    // it at -0.5 * 2 = -1.
    l.picture->pivot = {0, 0};
    Rect r = LookRect(l);
    EXPECT_FLOAT_EQ(r.x, 0);
    EXPECT_FLOAT_EQ(r.width, 2);
    EXPECT_FLOAT_EQ(r.height, 1);
    float b[4];
    LookBorders(l, b);
    // 20 pixels at 100 pixels per unit.
    EXPECT_FLOAT_EQ(b[0], 0.2f);
    // Without metadata: the shapes' extent, outlines included.
    Look plain;
    plain.shapes.push_back(BoxShape({1, 3}, {2, 0}, Color::white()));
    plain.shapes[0].outlineWidth = 0.2f;
    r = LookRect(plain);
    // The box spans 1.5 to 2.5 in x and half of the 0.2 outline lies outside it, so the left edge
    // is 1.5 - 0.1 = 1.4 and the height 3 + 2 * 0.1 = 3.2.
    EXPECT_NEAR(r.x, 1.4f, 1e-4f);
    EXPECT_NEAR(r.height, 3.2f, 1e-4f);
}

TEST(LookLayoutTest, SlicedBordersKeepTheirWidthAndTheMiddleStretches) {
    Look l = Bar();
    const Color corner{1, 0, 0, 1}, middle{0, 1, 0, 1};
    l.shapes.push_back(BoxShape({0.2f, 0.2f}, {-0.9f, -0.4f}, corner));  // inside the lower-left border
    l.shapes.push_back(BoxShape({0.2f, 0.2f}, {0, 0}, middle));
    LookLayout sliced;
    sliced.mode = LookDrawMode::Sliced;
    sliced.size = {4, 1};
    ShapeGeometry g = Laid(l, sliced);
    // Overlapping boxes are added up, not merged: the white one becomes 4 by 1, the corner stays
    // 0.2 by 0.2, and the middle one grows from 0.2 to 0.45 wide at an unchanged height of 0.2.
    EXPECT_NEAR(g.mesh.Area(), 4 + 0.04f + 0.2f * 0.45f, 1e-3f);
    Rect c = ExtentOf(g.mesh, corner);
    // The corner box began at the picture's left edge, -0.9 - 0.1 = -1, and has to follow that
    // edge to -4 / 2 = -2.
    EXPECT_NEAR(c.x, -2, 1e-4f);
    EXPECT_NEAR(c.width, 0.2f, 1e-4f);
    Rect m = ExtentOf(g.mesh, middle);
    EXPECT_NEAR(m.width, 0.2f * 3.6f / 1.6f, 1e-4f);  // the middle 1.6 units stretched to 3.6
    // Narrower than both borders: they shrink together.
    sliced.size = {0.2f, 1};
    c = ExtentOf(Laid(l, sliced).mesh, corner);
    // The two 0.2 borders need 0.4 units but have 0.2, so both are halved.
    EXPECT_NEAR(c.width, 0.1f, 1e-4f);
}

TEST(LookLayoutTest, TiledAndFilledCoverWhatTheySay) {
    struct Case {
        const char* what;
        LookLayout layout;
        float area;
        Rect extent;
    };
    // Sets no size, so the expected numbers are those of the picture's own 2 by 1 rectangle.
    // Origin 0 means left for horizontal and bottom for radial fills; origin 1 means right or top.
    auto filled = [](FillMethod m, float amount, int origin) {
        LookLayout l;
        l.mode = LookDrawMode::Filled;
        l.fillMethod = m;
        l.fillAmount = amount;
        l.fillOrigin = origin;
        return l;
    };
    LookLayout tiled;
    tiled.mode = LookDrawMode::Tiled;
    tiled.size = {5, 1};
    LookLayout stretched;
    stretched.size = {4, 2};
    // Extents are x, y, width, height with y pointing up. Tiling 5 units with a 2-unit picture
    // gives two whole copies and a half. The radial fill starts straight down and runs clockwise:
    // a quarter covers the lower-left quadrant, 0.25 * 2 = 0.5, while three quarters already touch
    // all four sides, so there the area alone shows the missing part.
    const Case cases[] = {
        {"tiled 2.5 times, cut at the right", tiled, 5, {-2.5f, -0.5f, 5, 1}},
        {"simple stretched", stretched, 8, {-2, -1, 4, 2}},
        {"a quarter from the left", filled(FillMethod::Horizontal, 0.25f, 0), 0.5f, {-1, -0.5f, 0.5f, 1}},
        {"a quarter from the right", filled(FillMethod::Horizontal, 0.25f, 1), 0.5f, {0.5f, -0.5f, 0.5f, 1}},
        {"half from the top", filled(FillMethod::Vertical, 0.5f, 1), 1, {-1, 0, 2, 0.5f}},
        {"a radial quarter from the bottom", filled(FillMethod::Radial360, 0.25f, 0), 0.5f, {-1, -0.5f, 1, 0.5f}},
        {"three radial quarters", filled(FillMethod::Radial360, 0.75f, 0), 1.5f, {-1, -0.5f, 2, 1}},
        {"nothing filled", filled(FillMethod::Radial360, 0, 0), 0, {}},
        {"all filled", filled(FillMethod::Horizontal, 1, 0), 2, {-1, -0.5f, 2, 1}},
    };
    Look l = Bar();
    for (const Case& c : cases) {
        ShapeGeometry g = Laid(l, c.layout);
        EXPECT_NEAR(g.mesh.Area(), c.area, 1e-3f) << c.what;
        // An empty fill has no rectangle to compare; the area check above is its whole test.
        if (c.area == 0) continue;
        Rect e = ExtentOf(g.mesh, Color::white());
        EXPECT_NEAR(e.x, c.extent.x, 1e-4f) << c.what;
        EXPECT_NEAR(e.y, c.extent.y, 1e-4f) << c.what;
        EXPECT_NEAR(e.width, c.extent.width, 1e-4f) << c.what;
        EXPECT_NEAR(e.height, c.extent.height, 1e-4f) << c.what;
    }
}

TEST(LookLayoutTest, SizesFromFilesFarBeyondTheLookStayWithinTheTileCap) {
    // A tiled size or a circle's pixels read from a file may be anything:
    // counts are held within int's range and the caps.
    LookLayout tiled;
    tiled.mode = LookDrawMode::Tiled;
    // Each size strains the count differently: 3e38 / 2 tiles do not fit an int at all, while 1e9
    // gives 5e8 by 1e9 tiles, which fit one by one but not multiplied. Converting a float beyond
    // int's range is undefined in C++, so the limit has to apply before the conversion.
    for (Vector2 size : {Vector2{3e38f, 3e38f}, Vector2{3e38f, 1}, Vector2{1e9f, 1e9f}}) {
        tiled.size = size;
        ShapeGeometry g = Laid(Bar(), tiled);
        // 65,536 vertices is a ceiling, not an expected count.
        EXPECT_LE(g.mesh.vertices.size(), 4096u * 16u) << size.x << " by " << size.y;
    }
    Shape round;
    round.kind = ShapeKind::Circle;
    round.radius = 1;
    for (float pixelsPerUnit : {3e38f, std::numeric_limits<float>::infinity()})
        EXPECT_LE(Tessellate::Outline(round, pixelsPerUnit).size(), 96u);
    for (float pixels : {-std::numeric_limits<float>::infinity(), 3e38f, std::numeric_limits<float>::quiet_NaN(), 20.4f})
        EXPECT_EQ(TextCache::ClampSize(pixels), pixels == 20.4f ? 20 : pixels > 0 ? 256 : 4);
}

class BoundsTest : public testing_support::WorldTest {};

TEST_F(BoundsTest, LooksReportTheirShapesTurnedAndScaledAndTextItsMeasuredBlock) {
    Look l;
    l.name = "plank";
    l.shapes.push_back(BoxShape({2, 1}, {}, Color::white()));
    // The renderer below refers to the look by name, so the look is put in the library first.
    world.Singleton<LookLibrary>().Add(l);
    GameObject* go = world.CreateGameObject("plank");
    go->transform().SetPosition({3, 4, 2});
    go->transform().SetRotation(Quaternion::Euler(0, 0, 90));
    go->transform().SetLocalScale({2, 1, 1});
    auto* r = go->AddComponent<LookRenderer>("plank");
    Bounds b = r->bounds();
    EXPECT_NEAR(b.center.x, 3, 1e-4f);
    EXPECT_NEAR(b.center.y, 4, 1e-4f);
    EXPECT_NEAR(b.center.z, 2, 1e-4f);
    EXPECT_NEAR(b.size.x, 1, 1e-4f);  // 2 units wide, doubled, then turned upright
    EXPECT_NEAR(b.size.y, 4, 1e-4f);
    // A shape posed by an animation moves the box.
    r->Pose("")->offset = {1, 0};
    // The pose offset is in the look's own space: 1 is doubled by the scale, then turned by 90
    // degrees to point up, so the centre moves from 4 to 6.
    EXPECT_NEAR(r->bounds().center.y, 6, 1e-4f);
    r->ResetPose();
    // A laid-out look covers its drawn rectangle.
    r->SetDrawMode(LookDrawMode::Sliced);
    r->SetSize({3, 1});
    // The drawn width of 3 is doubled and turned upright, replacing the shape's own 2.
    EXPECT_NEAR(r->bounds().size.y, 6, 1e-4f);

    GameObject* t = world.CreateGameObject("text");
    t->transform().SetPosition({0, 10, 0});
    TextStyle st;
    st.size = 0.5f;
    st.pivot = {0.5f, 1};  // its bottom on its position (pivots count from the top)
    auto* text = t->AddComponent<TextRenderer>("Halbrook", st);
    Bounds tb = text->bounds();
    EXPECT_NEAR(tb.size.y, 0.5f, 1e-4f);
    EXPECT_NEAR(tb.min().y, 10, 1e-4f);
    EXPECT_NEAR(tb.center.x, 0, 0.02f);
    EXPECT_GT(tb.size.x, 1.0f);  // eight letters at half a unit
    text->SetText("Halbrook Halbrook");
    // Two words and a space measure more than twice one word; 1.9 leaves room for rounding.
    EXPECT_GT(text->bounds().size.x, 1.9f * tb.size.x);
}

TEST(LookParse, ReadsPictureMetadataAndRefusesImpossibleOnes) {
    auto look = ParseLook(R"({ "shapes": [],
        "picture": { "size": [64, 32], "pivot": [0.5, 0], "pixelsPerUnit": 32, "border": [4, 2, 4, 2] } })",
                          "p");
    // Stops the test here on failure, because the lines below dereference both.
    ASSERT_TRUE(look && look->picture);
    EXPECT_EQ(look->picture->size, (Vector2{64, 32}));
    EXPECT_EQ(look->picture->pivot, (Vector2{0.5f, 0}));
    EXPECT_FLOAT_EQ(look->picture->border[1], 2);
    // 32 pixels at 32 pixels per unit.
    EXPECT_FLOAT_EQ(LookRect(*look).height, 1);
    EXPECT_FALSE(ParseLook(R"({ "shapes": [] })", "p")->picture);
    // In order: a zero width, a negative scale, borders that take 6 + 6 = 12 of 10 pixels, three
    // borders instead of four, and a number where an object belongs.
    const char* refused[] = {
        R"({ "shapes": [], "picture": { "size": [0, 32] } })",
        R"({ "shapes": [], "picture": { "pixelsPerUnit": -1 } })",
        R"({ "shapes": [], "picture": { "size": [10, 10], "border": [6, 0, 6, 0] } })",
        R"({ "shapes": [], "picture": { "border": [1, 2, 3] } })",
        R"({ "shapes": [], "picture": 5 })",
    };
    for (const char* json : refused) {
        std::string err;
        EXPECT_FALSE(ParseLook(json, "p", &err)) << json;
        // The reason has to name the member at fault, so that whoever wrote the file can find it.
        EXPECT_NE(err.find("picture"), std::string::npos) << json << ": " << err;
    }
}

class PictureTest : public testing_support::WorldTest {
protected:
    // Runs before the test body, so the lookups there already read from the default resource
    // paths.
    PictureTest() { BuildPaths::UseDefaultResourcePaths(); }
};

TEST_F(PictureTest, PicturePathsResolveThroughTheTableAndContentMaterialsParse) {
    auto& lib = world.Singleton<LookLibrary>();
    auto fill = lib.FindPicture("Textures/UI/HealthBarFill");
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->name, "ui/bar_fill");
    EXPECT_TRUE(fill->picture);
    LogCapture log;
    EXPECT_EQ(lib.FindPicture("Textures/Nothing/Here"), nullptr);
    // Asked twice on purpose: the miss must be remembered, so that a path looked up again and
    // again fills the log with one message.
    EXPECT_EQ(lib.FindPicture("Textures/Nothing/Here"), nullptr);
    EXPECT_EQ(log.Count("Textures/Nothing/Here"), 1);
    // Every look the table names exists.
    auto table = LookLibrary::ReadPictureTable();
    // Without this an empty table would let the loop below pass with nothing checked.
    ASSERT_FALSE(table.empty());
    for (const auto& [path, look] : table) EXPECT_NE(lib.Find(look), nullptr) << path;

    auto names = Resources::ListJson("materials");
    ASSERT_FALSE(names.empty());
    for (const std::string& n : names) {
        std::string err;
        // The listed names are relative to the folder, so it is put back in front.
        auto bytes = Resources::LoadBytes("materials/" + n);
        ASSERT_TRUE(bytes) << n;
        EXPECT_TRUE(ParseMaterial(*bytes, n, &err)) << n << ": " << err;
    }
    EXPECT_FLOAT_EQ(world.Singleton<MaterialLibrary>().Find("Usable")->GetFloat("_GlowBrightness"), 1.5f);
}

TEST(MaterialParse, RefusesBrokenMaterialsWithAReason) {
    struct Case {
        const char* json;
        // A piece of text the error must contain, mostly the name of the offending member; the
        // rest of the wording is free to change.
        const char* reason;
    };
    const Case cases[] = {
        {"[]", "not a JSON object"},
        {R"({"colors": {"_Black": "black"}})", "_Black"},
        {R"({"floats": {"_glimmer": "bright"}})", "_glimmer"},
        {R"({"vectors": {"_Wind": [1]}})", "_Wind"},
        {R"({"textures": {"_MainTex": {"period": [-1, 0]}}})", "negative"},
        {R"({"colors": 3})", "colors"},
    };
    for (const Case& c : cases) {
        // Fresh for each case, so a reason left by an earlier one cannot satisfy the check.
        std::string err;
        EXPECT_FALSE(ParseMaterial(c.json, "m", &err)) << c.json;
        EXPECT_NE(err.find(c.reason), std::string::npos) << c.json << " gave: " << err;
    }
}
