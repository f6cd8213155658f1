// Drawing into an offscreen target: what ends up where, in which order.
// The target is 200 by 100 with a camera of orthographic size 5: 10 pixels
// per world unit, world (0, 0) at pixel (100, 50).

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Renderer.h"
#include "support/TestSupport.h"

using namespace engine;

namespace {

Look BoxLook(const char* name, Color c, Vector2 size) {
    Look l;
    l.name = name;
    Shape s;
    s.name = "body";
    s.kind = ShapeKind::Box;
    s.size = size;
    s.fill = c;
    l.shapes.push_back(s);
    return l;
}

bool Near(Color a, Color b) {
    return std::fabs(a.r - b.r) < 0.03f && std::fabs(a.g - b.g) < 0.03f && std::fabs(a.b - b.b) < 0.03f;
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
    Look ring;
    ring.name = "ring";
    ring.shapes.resize(1);
    ring.shapes[0].kind = ShapeKind::Circle;
    ring.shapes[0].radius = 1;
    world.Singleton<LookLibrary>().Add(ring);
    r->SetLook("ring");
    At(0, 0);
    int coarse = target->canvas().stats().triangles;
    camera->zoom = 4;
    At(0, 0);
    EXPECT_GT(target->canvas().stats().triangles, 2 * coarse);
}

TEST_F(DrawTest, OneBatchPerRunOfTheSameTextureAndBlendingInDrawOrder) {
    Box("red", {-6, 0}, 0);
    LookRenderer* middle = Box("blue", {0, 0}, 1);
    Box("red", {6, 0}, 2);
    At(0, 0);
    EXPECT_EQ(target->canvas().stats().batches, 1);

    // A see-through look between two opaque ones splits the run, keeping the order.
    middle->SetAlpha(0.5f);
    middle->transform().SetPosition({-5, 0, 0});  // over the left box's right half
    Color over = At(100 - 45, 50);
    EXPECT_EQ(target->canvas().stats().batches, 3);
    EXPECT_NEAR(over.r, 0.5f, 0.03f);
    EXPECT_NEAR(over.b, 0.5f, 0.03f);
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
