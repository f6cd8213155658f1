// What the frame's presentation components change in a drawn frame. The
// target is 200 by 100 with a camera of orthographic size 5: 10 pixels per
// world unit, world (0, 0) at pixel (100, 50).

#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Renderer.h"
#include "frame/depth/StaticY.h"
#include "frame/effects/Animations.h"
#include "support/DrawSupport.h"
#include "support/TestSupport.h"

namespace game {
namespace {

using engine::Color;
using engine::GameObject;
using engine::LookRenderer;
using testing_support::Near;

const Color kGrey{0.4f, 0.4f, 0.4f, 1};

class FrameDrawTest : public testing_support::WorldTest {
protected:
    FrameDrawTest() {
        target = engine::RenderTarget::OpenOffscreen({200, 100});
        world.CreateGameObject("cam")->AddComponent<engine::Camera>()->backgroundColor = Color::black();
        auto& looks = world.Singleton<engine::LookLibrary>();
        looks.Add(testing_support::BoxLook("red", Color::red(), {4, 4}));
        looks.Add(testing_support::BoxLook("blue", Color::blue(), {4, 4}));
        looks.Add(testing_support::BoxLook("grey", kGrey, {4, 4}));
    }
    LookRenderer* Box(const char* look, engine::Vector3 at) {
        GameObject* go = world.CreateGameObject(look);
        go->transform().SetPosition(at);
        return go->AddComponent<LookRenderer>(look);
    }
    Color At(int x, int y) {
        target->Draw(world);
        return target->PixelAt(x, y);
    }

    std::unique_ptr<engine::RenderTarget> target;
};

TEST_F(FrameDrawTest, TwoOverlappingLooksInsertedInTheWrongOrderAreDrawnByHeight) {
    ASSERT_TRUE(target);
    LookRenderer* front = Box("red", {0, -1, 0});  // lower on screen, but enabled first
    LookRenderer* back = Box("blue", {0.5f, 1, 0});
    EXPECT_TRUE(Near(At(100, 50), Color::blue()));  // by insertion alone the back one covers it
    front->gameObject().AddComponent<DynamicY>();
    back->gameObject().AddComponent<DynamicY>();
    Frames(1);
    EXPECT_TRUE(Near(At(100, 50), Color::red()));
    // Walking up past it, the red one goes behind.
    front->transform().SetPosition({0, 2, 0});
    Frames(1);
    EXPECT_TRUE(Near(At(100, 50), Color::blue()));
}

TEST_F(FrameDrawTest, AGlimmerAndAScrollingPatternChangeThePixels) {
    ASSERT_TRUE(target);
    // The glimmer pulses from 0 to 1 over a second, then waits a second.
    LookRenderer* gem = Box("grey", {-5, 0, 0});
    gem->gameObject().SetActive(false);
    auto* shine = gem->gameObject().AddComponent<ShiningControl>();
    shine->waitingTime = 0;
    shine->shiningTime = 1;
    gem->gameObject().SetActive(true);
    EXPECT_TRUE(Near(At(50, 50), kGrey));
    Frames(30);
    const Color lit = At(50, 50);
    EXPECT_GT(lit.r, kGrey.r + 0.08f);
    Frames(12);
    EXPECT_GT(At(50, 50).r, lit.r);
    gem->gameObject().SetActive(false);
    gem->gameObject().SetActive(true);
    EXPECT_TRUE(Near(At(50, 50), kGrey));

    // Black bands a unit wide every two units; both boxes share the material
    // and only the one with MaterialRun scrolls, by a band a second.
    engine::Material stripes("stripes");
    engine::MaterialTexture bands;
    bands.period = {2, 0};
    bands.color = Color::black();
    stripes.SetTexture("_MainTex", bands);
    world.Singleton<engine::MaterialLibrary>().Add(stripes);
    LookRenderer* belt = Box("grey", {5, 0, 0});
    LookRenderer* still = Box("grey", {5, -4.5f, 0});
    ASSERT_TRUE(belt->SetMaterial("stripes") && still->SetMaterial("stripes"));
    still->transform().SetLocalScale({1, 0.25f, 1});
    belt->gameObject().AddComponent<MaterialRun>()->runRate = {1, 0};
    // u 0.5 of each box: in a band before the scroll.
    EXPECT_TRUE(Near(At(155, 50), Color::black()));
    EXPECT_TRUE(Near(At(155, 95), Color::black()));
    Frames(61);  // a second: the belt's pattern has moved a band along
    EXPECT_TRUE(Near(At(155, 50), kGrey));
    EXPECT_TRUE(Near(At(155, 95), Color::black()));
    EXPECT_NE(belt->sharedMaterial(), still->sharedMaterial());
}

}  // namespace
}  // namespace game
