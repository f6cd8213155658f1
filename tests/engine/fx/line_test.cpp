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

}  // namespace
