// The aim and warning line: its length from a fixed value, a wall or its
// longest length, and the effect at its free end.

#include <gtest/gtest.h>

#include "enemies/LaserLine.h"
#include "engine/core/BuildPaths.h"
#include "engine/core/Layers.h"
#include "engine/fx/LineRenderer.h"
#include "engine/physics/Collider2D.h"
#include "support/TestSupport.h"

namespace game {
namespace {

// Steps one line object against walls and distance limits and reads back its length, its renderer
// and its end effect. SetUp hangs the mark under the line's object and hands it to the line, so
// the mark's place follows the line's turn. Each test changes the settings first and then runs
// frames, because length and renderer are worked out during a frame and not in the setters.
class LaserLineTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        engine::BuildPaths::UseDefaultResourcePaths();
        engine::GameObject* go = world.CreateGameObject("Line");
        laser = go->AddComponent<engine::LineRenderer>();
        laser->useWorldSpace = false;
        mark = world.CreateGameObject("Mark");
        mark->transform().SetParent(&go->transform(), false);
        line = go->AddComponent<LaserLine>();
        line->aimParticle = engine::MakeRef(mark);
    }
    // A wall whose near face stands `face` units along the x axis.
    void Wall(float face) {
        // The box is 1 wide and centred half a unit past its face, so Wall(6) fills x from 6 to 7.
        engine::GameObject* go = world.CreateGameObject("Wall");
        go->SetLayer(engine::Layers::NameToLayer("Terrain"));
        go->transform().SetPosition({face + 0.5f, 0});
        go->AddComponent<engine::BoxCollider2D>()->SetSize({1, 4});
    }

    engine::LineRenderer* laser = nullptr;
    engine::GameObject* mark = nullptr;
    LaserLine* line = nullptr;
};

TEST_F(LaserLineTest, AFreeLineRunsItsFullLengthWithItsEndEffectAndAWallStopsItHalfAUnitShort) {
    Frames(1);
    EXPECT_FLOAT_EQ(line->Length(), 100);
    EXPECT_FLOAT_EQ(laser->GetPosition(1).x, 100);
    EXPECT_TRUE(mark->activeSelf()) << "the line reaches its full length";
    EXPECT_NEAR(mark->transform().position().x, 100, 1e-3f);

    Wall(6);
    Frames(1);
    EXPECT_NEAR(line->Length(), 5.5f, 1e-3f) << "measured from the ray's start, half a unit ahead";
    EXPECT_NEAR(laser->GetPosition(1).x, 5.5f, 1e-3f);
    EXPECT_FALSE(mark->activeSelf()) << "a stopped line hides its end effect";

    // The limit of 3 is now nearer than the 5.5 the wall allows, so the line counts as running its
    // full length and the mark returns.
    line->SetMaxDistance(3);
    Frames(1);
    EXPECT_NEAR(line->Length(), 3, 1e-4f) << "short of the wall again";
    EXPECT_TRUE(mark->activeSelf());
}

TEST_F(LaserLineTest, AFixedLengthGoesThroughWallsUntilItIsSetBackAndAnEnableStartsOver) {
    Wall(2);
    line->SetFixedDistance(5);
    Frames(1);
    EXPECT_FLOAT_EQ(line->Length(), 5);
    EXPECT_FALSE(mark->activeSelf()) << "5 is not the longest length";

    // Passing kRayLength hands the length back to the ray: the wall at 2, less the half unit,
    // gives 1.5.
    line->SetFixedDistance(LaserLine::kRayLength);
    Frames(1);
    EXPECT_NEAR(line->Length(), 1.5f, 1e-3f);

    // Both values are moved off their defaults first, so the checks prove that the enable itself
    // resets them, with no frame in between.
    line->SetMaxDistance(20);
    line->SetFixedDistance(5);
    line->gameObject().SetActive(false);
    line->gameObject().SetActive(true);
    EXPECT_FLOAT_EQ(line->maxDistance, 100);
    EXPECT_FLOAT_EQ(line->fixedDistance, LaserLine::kRayLength);
}

TEST_F(LaserLineTest, TheTextureScrollsByItsRateAndTheLineFollowsItsTurn) {
    line->moveRate = -2;
    line->transform().SetRotation(engine::Quaternion::AngleAxis(90, {0, 0, 1}));
    Wall(6);  // off to the side now
    // 30 frames of 0.02 s make 0.6 s, and at a rate of -2 the offset ends at -1.2.
    Frames(30, 0.02);
    EXPECT_NEAR(line->offset, -1.2f, 1e-3f);
    EXPECT_NEAR(laser->material().GetTextureOffset("_MainTex").x, -1.2f, 1e-3f);
    EXPECT_FLOAT_EQ(line->Length(), 100);
    EXPECT_NEAR(mark->transform().position().y, 100, 1e-3f);
}

}  // namespace
}  // namespace game
