// Drawing into an offscreen target: what ends up where, in which order.
// The target is 200 by 100 with a camera of orthographic size 5: 10 pixels
// per world unit, world (0, 0) at pixel (100, 50).

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraCapture.h"
#include "engine/render/GlowOutline.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenFill.h"
#include "support/DrawSupport.h"
#include "support/TestSupport.h"

using namespace engine;

namespace {

using testing_support::BoxLook;
using testing_support::Near;

Look CircleLook(const char* name, float radius) {
    Look l;
    l.name = name;
    l.shapes.resize(1);
    l.shapes[0].kind = ShapeKind::Circle;
    l.shapes[0].radius = radius;
    return l;
}

class DrawTest : public testing_support::WorldTest {
protected:
    DrawTest() {
        target = RenderTarget::OpenOffscreen({200, 100});
        GameObject* cam = world.CreateGameObject("cam");
        camera = cam->AddComponent<Camera>();
        camera->backgroundColor = Color::black();
        auto& lib = world.Singleton<LookLibrary>();
        lib.Add(BoxLook("red", Color::red(), {4, 4}));
        lib.Add(BoxLook("blue", Color::blue(), {2, 2}));
    }
    LookRenderer* Box(const char* look, Vector3 pos, int order = 0, const char* layer = "Default") {
        GameObject* go = world.CreateGameObject(look);
        go->transform().SetPosition(pos);
        auto* r = go->AddComponent<LookRenderer>(look);
        r->SetSortingOrder(order);
        r->SetSortingLayerName(layer);
        return r;
    }
    Color At(int x, int y) {
        target->Draw(world);
        return target->PixelAt(x, y);
    }

    std::unique_ptr<RenderTarget> target;
    Camera* camera = nullptr;
};

TEST_F(DrawTest, OrderIsLayerThenSortingOrderThenInsertion) {
    ASSERT_TRUE(target);
    LookRenderer* red = Box("red", {0, 0}, 0);
    LookRenderer* blue = Box("blue", {0, 0}, 1);
    EXPECT_TRUE(Near(At(100, 50), Color::blue()));
    EXPECT_TRUE(Near(At(100 + 15, 50), Color::red()));  // outside the small box

    blue->SetSortingOrder(-1);
    EXPECT_TRUE(Near(At(100, 50), Color::red()));

    // A lower layer loses whatever its order.
    blue->SetSortingOrder(100);
    blue->SetSortingLayerName("Background");
    EXPECT_TRUE(Near(At(100, 50), Color::red()));

    // Same layer and order: the one enabled later is in front; re-enabling keeps the first place.
    blue->SetSortingLayerName("Default");
    blue->SetSortingOrder(0);
    EXPECT_TRUE(Near(At(100, 50), Color::blue()));
    blue->SetEnabled(false);
    EXPECT_TRUE(Near(At(100, 50), Color::red()));
    blue->SetEnabled(true);
    red->gameObject().SetActive(false);
    red->gameObject().SetActive(true);
    EXPECT_TRUE(Near(At(100, 50), Color::blue()));
    EXPECT_EQ(world.Singleton<RenderSystem>().DrawOrder(RenderSpace::World).back(), blue);
}

TEST_F(DrawTest, EnableChurnKeepsTiesInFirstEnabledOrder) {
    // Pooled objects are switched on and off in any order; ties must still
    // come out in the order each was first enabled, and destroyed ones drop out.
    std::vector<LookRenderer*> boxes;
    for (int i = 0; i < 8; ++i) boxes.push_back(Box("blue", {0, 0}));
    auto& rs = world.Singleton<RenderSystem>();
    auto expectOrder = [&](std::vector<int> want, const char* when) {
        std::vector<Renderer*> expect;
        for (int i : want) expect.push_back(boxes[size_t(i)]);
        EXPECT_EQ(rs.DrawOrder(RenderSpace::World), expect) << when;
    };
    for (int i : {1, 6, 0, 3}) boxes[size_t(i)]->SetEnabled(false);
    expectOrder({2, 4, 5, 7}, "after disabling some");
    for (int i : {3, 0}) boxes[size_t(i)]->SetEnabled(true);
    expectOrder({0, 2, 3, 4, 5, 7}, "after re-enabling two");
    world.Destroy(&boxes[4]->gameObject());
    Frames(1);
    boxes[2]->SetEnabled(false);
    boxes[6]->SetEnabled(true);
    boxes[2]->SetEnabled(true);
    boxes[1]->SetEnabled(true);
    boxes[1]->SetEnabled(false);
    boxes[1]->SetEnabled(true);
    expectOrder({0, 1, 2, 3, 5, 6, 7}, "after a destroy and more churn");
    LookRenderer* late = Box("blue", {0, 0});
    EXPECT_EQ(rs.DrawOrder(RenderSpace::World).back(), late);
}

TEST_F(DrawTest, EqualLayerAndOrderDrawFartherFirstThenByInsertion) {
    // The camera sits at negative z looking towards +z: larger z is farther.
    ASSERT_LT(camera->transform().position().z, 1.0f);
    LookRenderer* red = Box("red", {0, 0, 0});
    LookRenderer* blue = Box("blue", {0, 0, 1});  // enabled later, but behind
    EXPECT_TRUE(Near(At(100, 50), Color::red()));
    blue->transform().SetPosition({0, 0, -1});
    EXPECT_TRUE(Near(At(100, 50), Color::blue()));
    blue->transform().SetPosition({0, 0, 0});  // same depth: the later one in front
    EXPECT_TRUE(Near(At(100, 50), Color::blue()));
    red->transform().SetPosition({0, 0, -2});
    EXPECT_TRUE(Near(At(100, 50), Color::red()));
    // Depth never overrides the sorting order.
    blue->SetSortingOrder(1);
    EXPECT_TRUE(Near(At(100, 50), Color::blue()));
}

TEST_F(DrawTest, MaterialsChangeThePixelsAsTheyShould) {
    // A grey 4-unit box (pixels 80..120 by 30..70) over a line one unit wide
    // from x -8 to 8 at y -3.5 (pixel row 85).
    const Color grey{0.4f, 0.4f, 0.4f, 1};
    Look look = BoxLook("grey", grey, {4, 4});
    Shape line;
    line.kind = ShapeKind::Line;
    line.points = {{-8, -3.5f}, {8, -3.5f}};
    line.lineWidth = 1;
    line.fill = grey;
    line.filled = false;
    look.shapes.push_back(line);
    world.Singleton<LookLibrary>().Add(look);
    Material tinted("tinted");
    tinted.SetColor("_Color", Color::red());
    world.Singleton<MaterialLibrary>().Add(tinted);
    // Black bands two units apart, lit over the first half of each period.
    MaterialTexture bands;
    bands.period = {2, 0};
    bands.color = Color::black();

    struct Case {
        const char* what;
        std::function<void(LookRenderer&)> set;
        int x, y;
        Color expect;
    };
    const Case cases[] = {
        {"no material", nullptr, 100, 50, grey},
        {"_Black adds", [](LookRenderer& r) { r.material().SetColor("_Black", {0.5f, 0, 0, 0}); }, 100, 50,
         {0.9f, 0.4f, 0.4f, 1}},
        {"_Black white flashes", [](LookRenderer& r) { r.material().SetColor("_Black", {1, 1, 1, 0}); }, 100, 50,
         Color::white()},
        {"_glimmer adds its colour",
         [](LookRenderer& r) {
             r.material().SetColor("_GlimmerColor", Color::green());
             r.material().SetFloat("_glimmer", 0.5f);
         },
         100, 50, {0.4f, 0.9f, 0.4f, 1}},
        {"no glow outside the box", nullptr, 123, 50, Color::black()},
        {"glow outside the box",
         [](LookRenderer& r) {
             r.material().SetColor("_GlowColor", Color::green());
             r.material().SetFloat("_GlowWidth", 1);
         },
         123, 50, {0, 0.89f, 0, 1}},
        {"glow behind the box",
         [](LookRenderer& r) {
             r.material().SetColor("_GlowColor", Color::green());
             r.material().SetFloat("_GlowWidth", 1);
         },
         118, 50, grey},
        {"band on the box", [&](LookRenderer& r) { r.material().SetTexture("_MainTex", bands); }, 105, 50,
         Color::black()},
        {"gap between bands", [&](LookRenderer& r) { r.material().SetTexture("_MainTex", bands); }, 115, 50, grey},
        {"offset moves the band away",
         [&](LookRenderer& r) {
             r.material().SetTexture("_MainTex", bands);
             r.material().SetTextureOffset("_MainTex", {1, 0});
         },
         105, 50, grey},
        {"offset moves the band in",
         [&](LookRenderer& r) {
             r.material().SetTexture("_MainTex", bands);
             r.material().SetTextureOffset("_MainTex", {1, 0});
         },
         115, 50, Color::black()},
        // Along the line from its start: x 0.5 is 8.5 units in, x 1.5 is 9.5.
        {"band along the line", [&](LookRenderer& r) { r.material().SetTexture("_MainTex", bands); }, 105, 85,
         Color::black()},
        {"gap along the line", [&](LookRenderer& r) { r.material().SetTexture("_MainTex", bands); }, 115, 85, grey},
        {"swap to a named material", [](LookRenderer& r) { EXPECT_TRUE(r.SetMaterial("tinted")); }, 100, 50,
         {0.4f, 0, 0, 1}},
        {"an unknown name swaps nothing",
         [](LookRenderer& r) {
             LogCapture log;
             EXPECT_FALSE(r.SetMaterial("no/such/material"));
         },
         100, 50, grey},
    };
    for (const Case& c : cases) {
        GameObject* go = world.CreateGameObject(c.what);
        auto* r = go->AddComponent<LookRenderer>("grey");
        At(0, 0);  // drawn once before the change: kept triangles must follow it
        if (c.set) c.set(*r);
        Color got = At(c.x, c.y);
        EXPECT_TRUE(Near(got, c.expect)) << c.what << ": " << got.r << " " << got.g << " " << got.b;
        world.Destroy(go);
        Frames(1);
    }
}

TEST_F(DrawTest, SharedMaterialsShowOnEveryUserAndOwnCopiesOnOne) {
    world.Singleton<LookLibrary>().Add(BoxLook("grey", {0.4f, 0.4f, 0.4f, 1}, {2, 2}));
    auto shared = world.Singleton<MaterialLibrary>().Add(Material("flash"));
    LookRenderer* a = Box("grey", {-5, 0});
    LookRenderer* b = Box("grey", {5, 0});
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);
    EXPECT_TRUE(Near(At(50, 50), {0.4f, 0.4f, 0.4f, 1}));
    shared->SetColor("_Black", {1, 1, 1, 0});
    EXPECT_TRUE(Near(At(50, 50), Color::white()));
    EXPECT_TRUE(Near(At(150, 50), Color::white()));

    a->material().SetColor("_Black", Color::clear());  // a copy of its own from here on
    EXPECT_TRUE(a->hasOwnMaterial());
    EXPECT_TRUE(Near(At(50, 50), {0.4f, 0.4f, 0.4f, 1}));
    EXPECT_TRUE(Near(At(150, 50), Color::white()));
    EXPECT_EQ(shared->GetColor("_Black"), (Color{1, 1, 1, 0}));

    // A copied object gets its own copy of an own material.
    GameObject* copy = world.Instantiate(a->gameObject());
    auto* c = copy->GetComponent<LookRenderer>();
    ASSERT_NE(c, nullptr);
    EXPECT_NE(&c->material(), &a->material());
    c->material().SetColor("_Black", {1, 0, 0, 0});
    EXPECT_EQ(a->material().GetColor("_Black"), Color::clear());

    // A glow outline writes into its renderer's own material only.
    b->gameObject().AddComponent<GlowOutline>()->SetWidth(1);
    EXPECT_GT(At(150 + 13, 50).g, 0.5f);  // 0.3 units beyond the right box's edge
    EXPECT_TRUE(Near(At(50 - 13, 50), Color::black()));
    EXPECT_FLOAT_EQ(shared->GetFloat("_GlowWidth"), 0);
    b->gameObject().GetComponent<GlowOutline>()->SetEnabled(false);
    EXPECT_TRUE(Near(At(150 + 13, 50), Color::black()));
}

TEST_F(DrawTest, FilledAndSlicedLooksDrawWhatTheyCoverWithoutGaps) {
    // A circle filled radially to 0.7 from the top, clockwise: everything but
    // the 108 degrees left of the top. Cuts through the fan's corners once
    // left slivers that made the rasteriser drop a neighbouring triangle.
    auto big = RenderTarget::OpenOffscreen({200, 200});
    world.Singleton<LookLibrary>().Add(CircleLook("coin", 0.3f));
    GameObject* go = world.CreateGameObject("coin");
    go->transform().SetLocalScale({12, 12, 1});  // 72 pixels across the radius
    auto* r = go->AddComponent<LookRenderer>("coin");
    LookLayout fill;
    fill.mode = LookDrawMode::Filled;
    fill.fillMethod = FillMethod::Radial360;
    fill.fillOrigin = 2;
    fill.fillAmount = 0.7f;
    r->SetLayout(fill);
    big->Draw(world);
    for (int deg = -180; deg < 180; deg += 2) {
        if (deg > 88 && deg < 92) continue;  // on the cut
        if (deg > -164 && deg < -160) continue;
        float a = float(deg) * Mathf::Deg2Rad;
        Color c = big->PixelAt(100 + int(60 * std::cos(a)), 100 - int(60 * std::sin(a)));
        bool filled = deg <= 90 && deg >= -162;
        EXPECT_EQ(c.r > 0.5f, filled) << "at " << deg << " degrees";
    }
    // Sliced to three times its width, the look keeps its borders.
    world.Destroy(go);
    Frames(1);
    Look bar = BoxLook("bar", Color::red(), {2, 1});
    bar.picture = LookPicture{{200, 100}, {0.5f, 0.5f}, 100, {50, 0, 50, 0}};
    Shape cap = bar.shapes[0];
    cap.size = {0.5f, 1};
    cap.offset = {-0.75f, 0};
    cap.fill = Color::green();
    bar.shapes.push_back(cap);
    world.Singleton<LookLibrary>().Add(bar);
    LookRenderer* b = Box("bar", {0, 0});
    b->SetDrawMode(LookDrawMode::Sliced);
    b->SetSize({6, 1});
    EXPECT_TRUE(Near(At(100 - 28, 50), Color::green()));  // the cap: x -3 to -2.5
    EXPECT_TRUE(Near(At(100 - 23, 50), Color::red()));
    EXPECT_TRUE(Near(At(100 + 28, 50), Color::red()));
}

TEST_F(DrawTest, UnknownLayerDrawsInDefaultAndIsLoggedOnce) {
    LogCapture log;
    LookRenderer* blue = Box("blue", {0, 0}, 5, "NoSuchLayer");
    Box("red", {0, 0}, 0);
    EXPECT_TRUE(Near(At(100, 50), Color::blue()));
    At(100, 50);
    EXPECT_EQ(log.Count("NoSuchLayer"), 1);
    (void)blue;
}

TEST_F(DrawTest, CameraMovesAndZoomsTheView) {
    Box("blue", {3, 0});
    EXPECT_TRUE(Near(At(130, 50), Color::blue()));
    camera->transform().SetPosition({3, 0, -10});
    EXPECT_TRUE(Near(At(100, 50), Color::blue()));
    camera->zoom = 2;  // 20 pixels per unit: the 2-unit box spans 40 pixels
    EXPECT_TRUE(Near(At(100 + 17, 50), Color::blue()));
    EXPECT_TRUE(Near(At(100 + 23, 50), Color::black()));
}

TEST_F(DrawTest, ShapesAreMovedTintedAndHiddenByName) {
    Look l = BoxLook("two", Color::red(), {2, 2});
    Shape gun = l.shapes[0];
    gun.name = "gun";
    gun.fill = Color::green();
    gun.offset = {-4, 0};
    l.shapes.push_back(gun);
    world.Singleton<LookLibrary>().Add(l);
    LookRenderer* r = Box("two", {0, 0});
    EXPECT_TRUE(Near(At(60, 50), Color::green()));

    LookRenderer::ShapePose* pose = r->Pose("gun");
    ASSERT_NE(pose, nullptr);
    EXPECT_EQ(r->Pose("nothing"), nullptr);
    pose->offset = {8, 0};  // from x -4 to x 4
    EXPECT_TRUE(Near(At(60, 50), Color::black()));
    EXPECT_TRUE(Near(At(140, 50), Color::green()));
    pose->scale = {2, 2};  // about the shape's own centre: now 4 units wide around x 4
    EXPECT_TRUE(Near(At(140 + 17, 50), Color::green()));
    pose->tint = {1, 1, 1, 0};
    EXPECT_TRUE(Near(At(140, 50), Color::black()));
    r->ResetPose();
    EXPECT_TRUE(Near(At(60, 50), Color::green()));
    r->Pose("body")->visible = false;
    EXPECT_TRUE(Near(At(100, 50), Color::black()));
}

TEST_F(DrawTest, KeptShapesAreMadeAnewWhenPoseColourLookOrSizeChange) {
    LookRenderer* r = Box("red", {0, 0});
    EXPECT_TRUE(Near(At(100, 50), Color::red()));
    EXPECT_TRUE(Near(At(100, 50), Color::red()));  // drawn again from what was kept

    r->Pose("body")->offset = {5, 0};  // posed after it was drawn: now spans x 3 to 7
    EXPECT_TRUE(Near(At(100, 50), Color::black()));
    EXPECT_TRUE(Near(At(150, 50), Color::red()));
    r->SetColor({1, 1, 1, 0.5f});
    EXPECT_NEAR(At(150, 50).r, 0.5f, 0.03f);
    r->SetColor(Color::white());
    r->SetLook("blue");  // a new look starts from its own pose
    EXPECT_TRUE(Near(At(100, 50), Color::blue()));

    // The level of detail follows the drawn size.
    world.Singleton<LookLibrary>().Add(CircleLook("ring", 1));
    r->SetLook("ring");
    At(0, 0);
    int coarse = target->canvas().stats().triangles;
    camera->zoom = 4;
    At(0, 0);
    EXPECT_GT(target->canvas().stats().triangles, 2 * coarse);
}

TEST_F(DrawTest, LooksOfOneKindShareABatchUnlessWhatIsDrawnBetweenReachesThem) {
    Box("red", {-6, 0}, 0);
    LookRenderer* middle = Box("blue", {0, 0}, 1);
    LookRenderer* right = Box("red", {6, 0}, 2);
    At(0, 0);
    EXPECT_EQ(target->canvas().stats().batches, 1);

    // A see-through look between two opaque ones: the one clear of it joins
    // the first batch...
    middle->SetAlpha(0.5f);
    middle->transform().SetPosition({-5, 0, 0});  // over the left box's right half
    Color over = At(100 - 45, 50);
    EXPECT_EQ(target->canvas().stats().batches, 2);
    EXPECT_NEAR(over.r, 0.5f, 0.03f);
    EXPECT_NEAR(over.b, 0.5f, 0.03f);
    EXPECT_TRUE(Near(At(160, 50), Color::red()));

    // ...one that covers it stays after it, in draw order.
    right->transform().SetPosition({-3, 0, 0});  // over the see-through box's right half
    EXPECT_TRUE(Near(At(100 - 45, 50), Color::red()));
    EXPECT_EQ(target->canvas().stats().batches, 3);
    EXPECT_NEAR(At(100 - 55, 50).b, 0.5f, 0.03f);
}

TEST_F(DrawTest, LooksOffTheTargetAreSkippedAndThoseOnItsEdgeDrawn) {
    Box("red", {30, 0});
    Box("blue", {0, -12});
    Box("red", {-10, 0});  // half in view at the left edge
    EXPECT_TRUE(Near(At(3, 50), Color::red()));
    EXPECT_EQ(target->canvas().stats().culled, 2);
    camera->transform().SetPosition({30, 0, -10});
    EXPECT_TRUE(Near(At(100, 50), Color::red()));
    EXPECT_EQ(target->canvas().stats().culled, 2);
}

// Small discs are drawn from a texture of their own colour and size, larger
// or turned-and-stretched ones as triangles: either way the pixels inside the
// ellipse are the fill and those outside the background.
TEST_F(DrawTest, DiscsCoverTheirEllipseWhicheverWayTheyAreDrawn) {
    struct Case {
        const char* what;
        float radius;
        Vector2 scale;
        float degrees;
        Color fill;
    } cases[] = {
        {"small circle", 0.5f, {1, 1}, 0, Color::red()},
        {"small circle of another colour", 0.5f, {1, 1}, 0, Color::green()},
        {"small circle turned", 0.6f, {1, 1}, 30, Color::red()},
        {"small ellipse", 0.5f, {2, 1}, 0, Color::blue()},
        {"see-through circle", 0.7f, {1, 1}, 0, Color{1, 1, 1, 0.5f}},
        {"large circle", 3, {1, 1}, 0, Color::red()},
        {"ellipse turned", 0.5f, {2, 1}, 40, Color::green()},
    };
    auto& lib = world.Singleton<LookLibrary>();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Look l = CircleLook(k.what, k.radius);
        l.shapes[0].fill = k.fill;
        lib.Add(l);
        GameObject* go = world.CreateGameObject("disc");
        go->transform().SetPosition({0.33f, 0.21f, 0});
        go->transform().SetLocalScale({k.scale.x, k.scale.y, 1});
        go->transform().SetRotation(Quaternion::Euler(0, 0, k.degrees));
        go->AddComponent<LookRenderer>(k.what);
        target->Draw(world);
        const Color inside = Color::Lerp(Color::black(), Color{k.fill.r, k.fill.g, k.fill.b, 1}, k.fill.a);
        const float c = std::cos(k.degrees * Mathf::Deg2Rad), s = std::sin(k.degrees * Mathf::Deg2Rad);
        int wrong = 0, checked = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 200; ++x) {
                // The pixel's centre in the disc's own frame, in units.
                const float wx = (float(x) + 0.5f - 100) / 10 - 0.33f, wy = (50 - float(y) - 0.5f) / 10 - 0.21f;
                const float lx = (c * wx + s * wy) / k.scale.x, ly = (-s * wx + c * wy) / k.scale.y;
                const float d = std::sqrt(lx * lx + ly * ly) / k.radius;
                // A pixel and a half either side of the rim may go either way.
                const float band = 0.15f / (k.radius * std::min(k.scale.x, k.scale.y));
                if (std::fabs(d - 1) < band) continue;
                ++checked;
                wrong += !Near(target->PixelAt(x, y), d < 1 ? inside : Color::black());
            }
        EXPECT_GT(checked, 10000);
        EXPECT_EQ(wrong, 0);
        go->SetActive(false);
    }
}

// A frame of more disc colours than the canvas keeps textures for: those
// past the limit are drawn as triangles, every one in its own colour.
TEST_F(DrawTest, DiscsOfManyColoursInOneFrameEachShowTheirColour) {
    auto& lib = world.Singleton<LookLibrary>();
    lib.Add(CircleLook("dot", 0.3f));
    std::vector<Color> colours;
    for (int i = 0; i < 200; ++i) {
        colours.push_back({float(i) / 200, 1 - float(i) / 200, float(i % 7) / 7, 1});
        GameObject* go = world.CreateGameObject("dot");
        go->transform().SetPosition({float(i % 20) - 9.5f, float(i / 20) - 4.5f, 0});
        go->AddComponent<LookRenderer>("dot")->SetColor(colours.back());
    }
    for (int frame = 0; frame < 2; ++frame) {
        target->Draw(world);
        int wrong = 0;
        for (int i = 0; i < 200; ++i)
            wrong += !Near(target->PixelAt(5 + (i % 20) * 10, 95 - (i / 20) * 10), colours[size_t(i)]);
        EXPECT_EQ(wrong, 0) << "frame " << frame;
    }
}

// Two units along x on every fixed step.
struct Slider : Component {
    void Awake() override { transform().SetInterpolate(true); }
    void FixedUpdate() override { transform().Translate({2, 0, 0}); }
};

TEST_F(DrawTest, InterpolatedObjectsAreDrawnAtTheirDrawnPose) {
    LookRenderer* blue = Box("blue", {-6, 0});
    blue->gameObject().AddComponent<Slider>();
    Frames(5, 0.01);  // half a step per frame: drawn one unit behind the real pose
    Transform& t = blue->transform();
    ASSERT_NEAR(t.position().x - t.drawnPosition().x, 1, 1e-3);
    int realX = 100 + int(t.position().x * 10);
    EXPECT_TRUE(Near(At(realX - 15, 50), Color::blue()));
    EXPECT_TRUE(Near(At(realX + 5, 50), Color::black()));
    t.SetPosition({-6, 0, 0});  // a teleport is drawn at once
    EXPECT_TRUE(Near(At(40 + 5, 50), Color::blue()));
}

TEST_F(DrawTest, AlphaFadesAndScreenSpaceDrawsOnTop) {
    LookRenderer* red = Box("red", {0, 0}, 1000, "UI");
    red->SetAlpha(0.5f);
    Color c = At(100, 50);
    EXPECT_NEAR(c.r, 0.5f, 0.03f);

    // A screen-space box at point (100, 50) covers the world whatever its order.
    GameObject* ui = world.CreateGameObject("ui");
    ui->transform().SetPosition({100, 50});
    ui->transform().SetLocalScale({10, 10, 1});
    auto* blue = ui->AddComponent<LookRenderer>("blue");
    blue->SetSpace(RenderSpace::Screen);
    blue->SetSortingOrder(-1000);
    EXPECT_TRUE(Near(At(100, 50), Color::blue()));
}

TEST_F(DrawTest, ScreenFillCoversTheWholeScreenWhateverItsSize) {
    world.Singleton<LookLibrary>().Add(BoxLook("unit", Color::white(), {1, 1}));
    GameObject* cover = world.CreateGameObject("cover");
    auto* r = cover->AddComponent<LookRenderer>("unit");
    r->SetSpace(RenderSpace::Screen);
    cover->AddComponent<ScreenFill>();
    At(0, 0);  // reports the target's size
    Frames(1);
    for (auto [x, y] : {std::pair{0, 0}, {199, 0}, {0, 99}, {199, 99}, {100, 50}})
        EXPECT_TRUE(Near(At(x, y), Color::white())) << x << "," << y;
    EXPECT_EQ(cover->transform().lossyScale().x, 200);
}

TEST_F(DrawTest, ScreenAndWorldPointsConvertBothWays) {
    camera->transform().SetPosition({2, -1, -10});
    camera->zoom = 0.5f;
    world.Singleton<RenderSystem>().SetScreen({800, 600}, 2);
    EXPECT_FLOAT_EQ(camera->pointsPerUnit(), 30);  // 600 points over 2 * 5 / 0.5 units
    Vector2 s = camera->WorldToScreenPoint({2, -1, 0});
    EXPECT_NEAR(s.x, 400, 1e-3f);
    EXPECT_NEAR(s.y, 300, 1e-3f);
    Vector2 up = camera->WorldToScreenPoint({3, 0, 0});
    EXPECT_NEAR(up.x, 430, 1e-3f);
    EXPECT_NEAR(up.y, 270, 1e-3f);  // screen y runs down
    Vector3 w = camera->ScreenToWorldPoint({10, 20});
    Vector2 back = camera->WorldToScreenPoint(w);
    EXPECT_NEAR(back.x, 10, 1e-3f);
    EXPECT_NEAR(back.y, 20, 1e-3f);
    Rect view = camera->viewRect();
    EXPECT_NEAR(view.width, 800.0f / 30, 1e-3f);
}

TEST_F(DrawTest, MainCameraPrefersTheTaggedOne) {
    EXPECT_EQ(Camera::main(), camera);
    GameObject* other = world.CreateGameObject("other");
    auto* tagged = other->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), camera);
    other->SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), tagged);
    tagged->SetEnabled(false);
    EXPECT_EQ(Camera::main(), camera);
}

TEST_F(DrawTest, DisplaySettingsRecordChanges) {
    int rev = world.Singleton<RenderSystem>().display().revision;
    Screen::SetTargetFrameRate(30);
    Screen::SetVSyncCount(1);
    EXPECT_EQ(Screen::targetFrameRate(), 30);
    EXPECT_EQ(Screen::vSyncCount(), 1);
    EXPECT_EQ(world.Singleton<RenderSystem>().display().revision, rev + 2);
    EXPECT_EQ(Screen::height(), 720);  // headless worlds keep a 1280 by 720 screen
}

}  // namespace

namespace {

class DisplayStoreTest : public testing_support::WorldTest {};

TEST_F(DisplayStoreTest, TheWindowSizeAndFullScreenAreStoredAndRestored) {
    RenderSystem& rs = world.Singleton<RenderSystem>();
    EXPECT_FALSE(rs.RestoreDisplay());  // nothing stored yet: the defaults stand
    EXPECT_EQ(rs.display().resolution, (Vector2Int{1280, 720}));
    Screen::SetResolution(1600, 900, true);
    ASSERT_TRUE(rs.StoreDisplay());

    World next(1);
    next.SetDataPath(dir.str());
    RenderSystem& restored = next.Singleton<RenderSystem>();
    int rev = restored.display().revision;
    ASSERT_TRUE(restored.RestoreDisplay());
    EXPECT_EQ(restored.display().resolution, (Vector2Int{1600, 900}));
    EXPECT_TRUE(restored.display().fullScreen);
    EXPECT_GT(restored.display().revision, rev);

    // A broken or absurd file is logged and leaves the defaults.
    const char* broken[] = {"{ not json", R"({"width": 1600, "height": 900})",
                            R"({"width": 10, "height": 900, "fullScreen": false})"};
    for (const char* text : broken) {
        { std::ofstream(dir.path() / RenderSystem::kDisplayFile) << text; }
        World w(1);
        w.SetDataPath(dir.str());
        LogCapture log;
        EXPECT_FALSE(w.Singleton<RenderSystem>().RestoreDisplay()) << text;
        EXPECT_EQ(w.Singleton<RenderSystem>().display().resolution, (Vector2Int{1280, 720})) << text;
        EXPECT_EQ(log.Count(RenderSystem::kDisplayFile), 1) << text;
    }
}

TEST_F(DisplayStoreTest, DisplayModesAreSortedBySizeThenRateAndTheCursorIsRemembered) {
    RenderSystem& rs = world.Singleton<RenderSystem>();
    // Headless: the screen itself.
    ASSERT_EQ(Screen::resolutions().size(), 1u);
    EXPECT_EQ(Screen::resolutions()[0], (DisplayMode{1280, 720, 60}));
    rs.SetDisplayModes({{1920, 1080, 60}, {1280, 720, 144}, {1920, 1080, 144}, {1280, 720, 60}, {1920, 1080, 60}});
    std::vector<DisplayMode> want = {{1280, 720, 60}, {1280, 720, 144}, {1920, 1080, 60}, {1920, 1080, 144}};
    EXPECT_EQ(Screen::resolutions(), want);
    EXPECT_EQ(Screen::currentResolution(), (DisplayMode{1280, 720, 144}));

    EXPECT_TRUE(Cursor::visible());
    int rev = rs.display().revision;
    Cursor::SetVisible(false);
    EXPECT_FALSE(Cursor::visible());
    EXPECT_EQ(rs.display().revision, rev + 1);  // the window applies it on its next frame
    Cursor::SetVisible(false);
    EXPECT_EQ(rs.display().revision, rev + 1);
}

TEST_F(DrawTest, ACameraIsCapturedAtTheSizeAskedForAndEncodedAsPNG) {
    Box("red", {0, 0});
    Box("blue", {6, 0});
    GameObject* side = world.CreateGameObject("side");
    side->transform().SetPosition({6, 0, 0});
    Camera* other = side->AddComponent<Camera>();
    other->backgroundColor = Color::green();
    RenderSystem& rs = world.Singleton<RenderSystem>();
    rs.SetScreen({300, 200}, 2);

    // 20 pixels high for 10 units: 2 pixels a unit, the camera's spot at (20, 10).
    Image shot = CaptureCamera(*camera, 40, 20);
    ASSERT_EQ(shot.width, 40);
    ASSERT_EQ(shot.height, 20);
    EXPECT_TRUE(Near(shot.PixelAt(20, 10), Color::red()));
    EXPECT_TRUE(Near(shot.PixelAt(20 + 12, 10), Color::blue()));
    EXPECT_TRUE(Near(shot.PixelAt(2, 2), Color::black()));
    EXPECT_EQ(rs.screenSize(), Vector2(300, 200));  // the screen is as it was
    EXPECT_EQ(rs.pixelRatio(), 2.0f);

    // Another camera than the main one, with its own background.
    Image sideShot = CaptureCamera(*other, 40, 20);
    EXPECT_TRUE(Near(sideShot.PixelAt(20, 10), Color::blue()));
    EXPECT_TRUE(Near(sideShot.PixelAt(38, 2), Color::green()));

    std::vector<uint8_t> png = EncodePNG(shot);
    ASSERT_GT(png.size(), 33u);
    const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    EXPECT_TRUE(std::equal(signature, signature + 8, png.begin()));
    auto be32 = [&](size_t at) { return (png[at] << 24) | (png[at + 1] << 16) | (png[at + 2] << 8) | png[at + 3]; };
    EXPECT_EQ(be32(16), 40);  // IHDR's width and height
    EXPECT_EQ(be32(20), 20);
    SDL_RWops* in = SDL_RWFromConstMem(png.data(), int(png.size()));
    SDL_Surface* back = IMG_LoadPNG_RW(in);  // leaves the source open
    SDL_RWclose(in);
    ASSERT_NE(back, nullptr);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(back, SDL_PIXELFORMAT_RGBA32, 0);
    ASSERT_NE(rgba, nullptr);
    const auto* px = static_cast<const uint8_t*>(rgba->pixels) + 10 * rgba->pitch + 32 * 4;
    EXPECT_EQ(px[2], 255);  // blue, as captured
    EXPECT_EQ(px[0], 0);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(back);

    LogCapture log;
    EXPECT_TRUE(CaptureCamera(*camera, 0, 20).empty());
    EXPECT_TRUE(EncodePNG(Image{}).empty());
    EXPECT_TRUE(log.Contains("no image of 0 by 20"));
}

}  // namespace
