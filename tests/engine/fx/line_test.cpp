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

TEST(LineDashesTest, DashesAreCutAlongTheLineFromTheOffset) {
    using Pieces = std::vector<std::vector<Vector2>>;
    const std::vector<Vector2> straight{{0, 0}, {10, 0}};
    struct Case {
        std::vector<Vector2> points;
        bool loop;
        float dash, gap, offset;
        Pieces want;
        const char* what;
    };
    const Case cases[] = {
        {straight, false, 2, 1, 0, {{{0, 0}, {2, 0}}, {{3, 0}, {5, 0}}, {{6, 0}, {8, 0}}, {{9, 0}, {10, 0}}}, "from the start"},
        {straight, false, 2, 1, 1, {{{0, 0}, {1, 0}}, {{2, 0}, {4, 0}}, {{5, 0}, {7, 0}}, {{8, 0}, {10, 0}}}, "moved back"},
        {straight, false, 2, 1, -1, {{{1, 0}, {3, 0}}, {{4, 0}, {6, 0}}, {{7, 0}, {9, 0}}}, "moved on"},
        {straight, false, 2, 1, -31, {{{1, 0}, {3, 0}}, {{4, 0}, {6, 0}}, {{7, 0}, {9, 0}}}, "many periods on"},
        {{{0, 0}, {2, 0}, {2, 2}}, false, 3, 1, 0, {{{0, 0}, {2, 0}, {2, 1}}}, "over a corner"},
        {{{0, 0}, {0, 0}, {4, 0}}, false, 1, 1, 0, {{{0, 0}, {1, 0}}, {{2, 0}, {3, 0}}}, "a leg of no length"},
        {{{0, 0}, {2, 0}, {2, 2}}, true, 3, 1, 0, {{{0, 0}, {2, 0}, {2, 1}}, {{2, 2}, {0, 0}}}, "a loop closes"},
        {straight, false, 0, 1, 0, {}, "no dash"},
        {straight, false, 2, 0, 0, {}, "no gap"},
        {{{0, 0}}, false, 2, 1, 0, {}, "one point"},
    };
    for (const Case& c : cases) {
        Pieces got = LineRenderer::Dashes(c.points, c.loop, c.dash, c.gap, c.offset);
        ASSERT_EQ(got.size(), c.want.size()) << c.what;
        for (size_t i = 0; i < got.size(); ++i) {
            ASSERT_EQ(got[i].size(), c.want[i].size()) << c.what << " piece " << i;
            for (size_t k = 0; k < got[i].size(); ++k) {
                EXPECT_NEAR(got[i][k].x, c.want[i][k].x, 1e-4f) << c.what << " piece " << i;
                EXPECT_NEAR(got[i][k].y, c.want[i][k].y, 1e-4f) << c.what << " piece " << i;
            }
        }
    }
    // Dashes far finer than the line stop at a bound instead of running on.
    EXPECT_LE(LineRenderer::Dashes(straight, false, 1e-6f, 1e-6f, 0).size(), 4096u);
}

TEST_F(LineTest, AScrollingLinesOffsetAdvancesWithTimeAndItsDashesTravel) {
    auto target = RenderTarget::OpenOffscreen({200, 100});
    ASSERT_TRUE(target);
    world.CreateGameObject("cam")->AddComponent<Camera>()->backgroundColor = Color::black();
    auto* line = world.CreateGameObject("AimLine")->AddComponent<LineRenderer>();
    line->width = 1;
    line->lineColor = Color::red();
    line->SetPositions({{-8, 0}, {8, 0}});
    line->dashLength = 2;
    line->dashGap = 2;
    auto lit = [&](float along) {  // units from the line's start
        target->Draw(world);
        return target->PixelAt(100 + int((along - 8) * 10), 50).r > 0.5f;
    };
    Frames(10);
    EXPECT_EQ(line->sharedMaterial(), nullptr);  // no scroll: the material is left alone
    EXPECT_TRUE(lit(1));
    EXPECT_FALSE(lit(3));
    EXPECT_TRUE(lit(5));

    // Two units a second toward the far end: after one second the dashes have moved on by one period's half.
    line->textureScrollSpeed = -2;
    Frames(60, 1.0 / 60);
    EXPECT_NEAR(line->textureOffset, -2, 1e-3f);
    ASSERT_TRUE(line->sharedMaterial());
    EXPECT_NEAR(line->sharedMaterial()->GetTextureOffset("_MainTex").x, -2, 1e-3f);
    EXPECT_FALSE(lit(1));
    EXPECT_TRUE(lit(3));
    EXPECT_FALSE(lit(5));
    // Half a period more: lit where the dashes were at the start.
    Frames(60, 1.0 / 60);
    EXPECT_TRUE(lit(1));
    EXPECT_FALSE(lit(3));
    // Stopped, it holds still; solid again without a gap.
    line->textureScrollSpeed = 0;
    Frames(30, 1.0 / 60);
    EXPECT_NEAR(line->textureOffset, -4, 1e-3f);
    line->dashGap = 0;
    EXPECT_TRUE(lit(3));
}

}  // namespace
