#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <optional>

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

// A move of an object whose world matrix is known is placed without making
// the matrix again: it must come out bit for bit as a fresh one would, for
// the object and everything below it.
TEST_F(TransformTest, AMovedObjectAndItsChildrenAreWhereAFreshOneWouldBe) {
    const auto chain = [this](const char* name, Vector3 parentAt, Vector3 childAt) {
        GameObject* p = world.CreateGameObject(name);
        p->transform().SetLocalPosition(parentAt);
        p->transform().SetLocalEulerAngles({0, 0, 33});
        p->transform().SetLocalScale({1.5f, -0.75f, 1});
        GameObject* c = world.CreateGameObject("c", p);
        c->transform().SetLocalPosition(childAt);
        c->transform().SetLocalEulerAngles({0, 0, -71});
        GameObject* g = world.CreateGameObject("g", c);
        g->transform().SetLocalPosition({0.3f, 0.7f, 0});
        return std::array<Transform*, 3>{&p->transform(), &c->transform(), &g->transform()};
    };
    auto moved = chain("moved", {1, 2, 0}, {0.1f, 0.2f, 0});
    for (Transform* t : moved) (void)t->position();  // every matrix known
    for (int i = 0; i < 5; ++i) {
        moved[1]->SetLocalPosition(moved[1]->localPosition() + Vector3{0.37f, -0.11f, 0});
        (void)moved[2]->position();
        moved[0]->SetLocalPosition(moved[0]->localPosition() + Vector3{-1.3f, 0.9f, 0});
        (void)moved[1]->position();
    }
    moved[2]->Translate({0.5f, 0.25f, 0});
    auto fresh = chain("fresh", moved[0]->localPosition(), moved[1]->localPosition());
    fresh[2]->SetLocalPosition(moved[2]->localPosition());
    for (int i = 0; i < 3; ++i) {
        const Affine &a = moved[size_t(i)]->localToWorldMatrix(), &b = fresh[size_t(i)]->localToWorldMatrix();
        EXPECT_EQ(std::memcmp(&a, &b, sizeof(Affine)), 0) << "level " << i;
        const Affine &ai = moved[size_t(i)]->worldToLocalMatrix(), &bi = fresh[size_t(i)]->worldToLocalMatrix();
        EXPECT_EQ(std::memcmp(&ai, &bi, sizeof(Affine)), 0) << "inverse, level " << i;
    }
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

// Moves one unit along x on every fixed step, or jumps when told to.
struct Stepper : Component {
    std::optional<Vector3> jumpTo;
    void FixedUpdate() override {
        if (jumpTo) {
            transform().SetPosition(*jumpTo);
            transform().SnapInterpolation();
            jumpTo.reset();
            return;
        }
        transform().Translate({1, 0, 0});
    }
};

TEST(InterpolationTest, MotionOnTheFixedStepIsDrawnEvenlyAtAnyFrameRate) {
    for (double dt : {1.0 / 30, 1.0 / 60, 1.0 / 144}) {
        World w(1);
        WorldScope scope(w);
        Transform& t = w.CreateGameObject("mover")->transform();
        t.SetInterpolate(true);
        t.gameObject().AddComponent<Stepper>();
        w.RunFrames(3, dt);
        float last = t.drawnPosition().x;
        const float perFrame = float(dt / w.time().fixedDeltaTime);  // units per frame at one unit per step
        for (int frame = 0; frame < 30; ++frame) {
            w.Step(dt);
            float drawn = t.drawnPosition().x;
            EXPECT_NEAR(drawn - last, perFrame, 1e-3f) << "dt " << dt << " frame " << frame;
            // The real pose only ever moves by whole steps, and drawing is a step behind it.
            EXPECT_EQ(t.position().x, std::round(t.position().x));
            EXPECT_LE(drawn, t.position().x);
            EXPECT_GE(drawn, t.position().x - 1);
            last = drawn;
        }
    }
}

TEST_F(TransformTest, TeleportsAreDrawnAtOnceAndChildrenFollowTheDrawnPose) {
    Transform& t = world.CreateGameObject("mover")->transform();
    t.SetInterpolate(true);
    auto* stepper = t.gameObject().AddComponent<Stepper>();
    Transform& child = world.CreateGameObject("child", &t.gameObject())->transform();
    child.SetLocalPosition({0, 1, 0});
    Frames(4, 1.0 / 50 * 0.5);  // half a step per frame: drawn half a unit behind, every other frame
    Frames(1, 1.0 / 50 * 0.5);
    ASSERT_GT(t.position().x - t.drawnPosition().x, 0.25f);
    ExpectNear(child.drawnPosition(), t.drawnPosition() + Vector3{0, 1, 0});
    ExpectNear(child.position(), t.position() + Vector3{0, 1, 0});

    // Placed by code outside the fixed step: drawn there at once, then smooth from there.
    t.SetPosition({50, 0, 0});
    ExpectNear(t.drawnPosition(), {50, 0, 0});
    Frames(1, 1.0 / 50 * 0.5);
    EXPECT_GE(t.drawnPosition().x, 50);
    EXPECT_LE(t.drawnPosition().x, t.position().x);

    // Placed inside the fixed step and snapped: no slide across the jump either.
    stepper->jumpTo = Vector3{-20, 0, 0};
    Frames(2, 1.0 / 50 * 0.5);
    ExpectNear(t.position(), {-20, 0, 0});
    ExpectNear(t.drawnPosition(), {-20, 0, 0});

    // Objects that do not interpolate are drawn where they are.
    t.SetInterpolate(false);
    Frames(1, 1.0 / 50 * 0.5);
    ExpectNear(t.drawnPosition(), t.position());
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
