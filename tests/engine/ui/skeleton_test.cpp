// A skeleton posing the look of a UI image, read back by pixel.

#include <gtest/gtest.h>

#include "UiSupport.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/render/RenderTarget.h"
#include "engine/ui/UIImage.h"
#include "support/DrawSupport.h"

using namespace engine;
using testing_support::BoxLook;
using testing_support::Near;

namespace {

constexpr const char* kWave = R"({
  "animations": {"wave": {"duration": 1.0, "shapes": {"arm": {"move": [[0, 0, 0], [1, 0.4, 0]]}}}}})";

class UISkeletonTest : public ui_support::UITest {
protected:
    UISkeletonTest() {
        target = RenderTarget::OpenOffscreen({200, 100});
        // A white 1 by 1 panel (100 by 100 in the canvas) with a red arm on its left.
        Look look = BoxLook("ghost", Color::white(), {1, 1});
        Shape arm = look.shapes[0];
        arm.name = "arm";
        arm.size = {0.2f, 0.2f};
        arm.offset = {-0.2f, 0};
        arm.fill = Color::red();
        look.shapes.push_back(arm);
        look.shapes[0].name.clear();
        world.Singleton<LookLibrary>().Add(look);
    }
    Color At(int x, int y) {
        target->Draw(world);
        return target->PixelAt(x, y);
    }
    std::unique_ptr<RenderTarget> target;
};

TEST_F(UISkeletonTest, ASkeletonMovesAShapeOfAnImagesLook) {
    ASSERT_TRUE(target);
    RectTransform* panel = Box("Ghost", 0, 0, 100, 100);
    auto* image = panel->gameObject().AddComponent<UIImage>();
    image->SetLook("ghost");
    auto* sk = panel->gameObject().AddComponent<SkeletonAnimation>();
    sk->SetData(SkeletonData::Parse(kWave, "wave"));
    ASSERT_TRUE(sk->state());
    sk->state()->SetAnimation(0, "wave", false);
    Frames(1, 0.0);
    EXPECT_TRUE(Near(At(30, 50), Color::red()));
    EXPECT_TRUE(Near(At(70, 50), Color::white()));
    // One time scale for the whole skeleton: twice as fast, done in half a second.
    sk->state()->timeScale = 2;
    Frames(30, 1.0 / 60);
    EXPECT_TRUE(Near(At(30, 50), Color::white()));
    EXPECT_TRUE(Near(At(70, 50), Color::red()));
    // One colour for the whole skeleton.
    sk->SetColor({0.5f, 0.5f, 0.5f, 1});
    EXPECT_TRUE(Near(At(70, 50), Color{0.5f, 0, 0, 1}));
    EXPECT_TRUE(Near(At(10, 10), Color::white()));  // the unnamed panel is not the skeleton's
}

}  // namespace
