#include <gtest/gtest.h>

#include "engine/fx/LineRenderer.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTarget.h"
#include "support/TestSupport.h"

using namespace engine;

namespace {

using LineTest = testing_support::WorldTest;

TEST_F(LineTest, PointsWidthAndColourAreDrawn) {
    auto target = RenderTarget::OpenOffscreen({200, 100});
    ASSERT_TRUE(target);
    world.CreateGameObject("cam")->AddComponent<Camera>()->backgroundColor = Color::black();
    auto* go = world.CreateGameObject("Lightning");
    auto* line = go->AddComponent<LineRenderer>();
    line->width = 0.6f;
    line->lineColor = Color::red();
    line->SetPositionCount(3);
    line->SetPosition(0, {-5, 0});
    line->SetPosition(1, {0, 0});
    line->SetPosition(2, {0, 3});
    line->SetPosition(7, {9, 9});  // out of range: ignored
    EXPECT_EQ(line->positionCount(), 3);
    EXPECT_EQ(line->GetPosition(7), Vector3());

    target->Draw(world);
    EXPECT_GT(target->PixelAt(100 - 25, 50).r, 0.9f) << "on the first leg";
    EXPECT_GT(target->PixelAt(100, 50 - 20).r, 0.9f) << "on the second leg";
    EXPECT_LT(target->PixelAt(100 - 25, 50 - 10).r, 0.1f) << "off the line";

    // Local space follows the object.
    line->useWorldSpace = false;
    go->transform().SetPosition({2, 0});
    target->Draw(world);
    EXPECT_GT(target->PixelAt(100 + 20, 50 - 20).r, 0.9f);
    line->SetPositionCount(1);  // a single point draws nothing
    target->Draw(world);
    EXPECT_LT(target->PixelAt(100 + 20, 50 - 20).r, 0.1f);
}

TEST_F(LineTest, ABeamsPatternScrollsAlongItsLineAndItsBoundsCoverIt) {
    auto target = RenderTarget::OpenOffscreen({200, 100});
    world.CreateGameObject("cam")->AddComponent<Camera>()->backgroundColor = Color::black();
    auto* line = world.CreateGameObject("Laser")->AddComponent<LineRenderer>();
    line->width = 1;
    line->SetPositions({{-8, 0}, {8, 0}});
    // Black bands two units long, every four units from the start.
    MaterialTexture bands;
    bands.period = {4, 0};
    bands.color = Color::black();
    line->material().SetTexture("_MainTex", bands);
    auto bright = [&](float x) {
        target->Draw(world);
        return target->PixelAt(100 + int(x * 10), 50).r > 0.5f;
    };
    EXPECT_FALSE(bright(-7));  // 1 unit in: a band
    EXPECT_TRUE(bright(-5));   // 3 units in: a gap
    line->material().SetTextureOffset("_MainTex", {2, 0});  // the beam's texture moves on
    EXPECT_TRUE(bright(-7));
    EXPECT_FALSE(bright(-5));

    Bounds b = line->bounds();
    EXPECT_NEAR(b.size.x, 17, 1e-4f);  // half the width beyond each end
    EXPECT_NEAR(b.size.y, 1, 1e-4f);
}

}  // namespace
