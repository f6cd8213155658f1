#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "support/TestSupport.h"

using namespace engine;

namespace {

void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

class TransformTest : public testing_support::WorldTest {};

TEST_F(TransformTest, WorldFollowsParentPoseAndKeepsItOnReparent) {
    GameObject* p = world.CreateGameObject("p");
    p->transform().SetPosition({10, 0, 0});
    p->transform().SetEulerAngles({0, 0, 90});
    p->transform().SetLocalScale({2, 2, 1});
    GameObject* c = world.CreateGameObject("c", p);
    c->transform().SetLocalPosition({1, 0, 0});
    ExpectNear(c->transform().position(), {10, 2, 0});
    EXPECT_NEAR(c->transform().rotation().PlanarAngle(), 90.0f, 1e-3f);

    // Moving the parent moves the child (cached world values refresh).
    p->transform().SetPosition({0, 0, 0});
    ExpectNear(c->transform().position(), {0, 2, 0});

    // worldPositionStays keeps the world pose; false keeps the local one.
    c->transform().SetParent(nullptr, true);
    ExpectNear(c->transform().position(), {0, 2, 0});
    ExpectNear(c->transform().lossyScale(), {2, 2, 1});
    c->transform().SetParent(&p->transform(), false);
    ExpectNear(c->transform().localScale(), {2, 2, 1});
}

TEST_F(TransformTest, RefusesParentingUnderOwnChild) {
    GameObject* a = world.CreateGameObject("a");
    GameObject* b = world.CreateGameObject("b", a);
    EXPECT_FALSE(a->transform().SetParent(&b->transform()));
    EXPECT_EQ(b->transform().parent(), &a->transform());
}

TEST_F(TransformTest, FlipAboutYMirrorsX) {
    GameObject* p = world.CreateGameObject("p");
    p->transform().SetRotation(Quaternion::Euler(0, 180, 0));
    GameObject* c = world.CreateGameObject("c", p);
    c->transform().SetLocalPosition({1, 1, 0});
    ExpectNear(c->transform().position(), {-1, 1, 0});
}

TEST_F(TransformTest, FindByPath) {
    GameObject* a = world.CreateGameObject("a");
    GameObject* b = world.CreateGameObject("b", a);
    world.CreateGameObject("c", b);
    ASSERT_NE(a->transform().Find("b/c"), nullptr);
    EXPECT_EQ(a->transform().Find("b/x"), nullptr);
}

TEST(MathTest, EulerRoundTripAndPlanarAngle) {
    Quaternion q = Quaternion::Euler(0, 0, 135);
    EXPECT_NEAR(q.eulerAngles().z, 135.0f, 1e-3f);
    EXPECT_NEAR(q.PlanarAngle(), 135.0f, 1e-3f);
    EXPECT_NEAR(Quaternion::Euler(0, 0, -90).eulerAngles().z, 270.0f, 1e-3f);
    Color c;
    ASSERT_TRUE(Color::FromHex("#FF8000", c));
    EXPECT_NEAR(c.g, 128.0f / 255.0f, 1e-6f);
    EXPECT_FALSE(Color::FromHex("FF8000", c));
    EXPECT_FALSE(Color::FromHex("#GG0000", c));
}

}  // namespace
