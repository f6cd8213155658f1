#include <gtest/gtest.h>

#include "engine/render/Renderer.h"
#include "engine/tween/Tween.h"
#include "support/TestSupport.h"

using namespace engine;

namespace {

// Frames of 0.1 s keep the arithmetic readable.
constexpr double kDt = 0.1;

class TweenTest : public testing_support::WorldTest {
protected:
    GameObject* Obj() { return world.CreateGameObject("t"); }
    void Step(int n) { Frames(n, kDt); }
};

TEST(EaseTest, CurvesAtTheirMidpoint) {
    struct Case {
        Ease e;
        float mid;
    };
    for (Case c : {Case{Ease::Linear, 0.5f}, Case{Ease::InQuad, 0.25f}, Case{Ease::OutQuad, 0.75f},
                   Case{Ease::OutSine, std::sin(Mathf::PI / 4)}, Case{Ease::InSine, 1 - std::cos(Mathf::PI / 4)},
                   Case{Ease::InOutCubic, 0.5f}, Case{Ease::InCubic, 0.125f}}) {
        EXPECT_NEAR(Evaluate(c.e, 0.5f), c.mid, 1e-3f) << int(c.e);
        EXPECT_NEAR(Evaluate(c.e, 0), 0, 1e-4f) << int(c.e);
        EXPECT_NEAR(Evaluate(c.e, 1), 1, 1e-4f) << int(c.e);
    }
    EXPECT_GT(Evaluate(Ease::OutBack, 0.7f), 1.0f);  // overshoots on the way
}

TEST_F(TweenTest, MoveFollowsItsEaseAndEndsExactlyWithOneCallback) {
    GameObject* go = Obj();
    go->transform().SetPosition({1, 0, 0});
    int done = 0;
    Tweens::Move(go->transform(), {3, 2, 0}, 1.0f).SetEase(Ease::OutSine).OnComplete([&] { ++done; });
    Step(5);
    float e = std::sin(Mathf::PI / 4);
    EXPECT_NEAR(go->transform().position().x, 1 + 2 * e, 1e-3f);
    EXPECT_NEAR(go->transform().position().y, 2 * e, 1e-3f);
    Step(6);
    EXPECT_EQ(go->transform().position(), (Vector3{3, 2, 0}));
    EXPECT_EQ(done, 1);
    Step(5);
    EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, ScaledTweensStopWhileTimeIsStoppedUnscaledOnesRun) {
    GameObject* a = Obj();
    GameObject* b = Obj();
    Tweens::Scale(a->transform(), 2.0f, 1.0f).SetEase(Ease::Linear);
    Tweens::Scale(b->transform(), 2.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(true);
    world.time().timeScale = 0;
    Step(5);
    EXPECT_FLOAT_EQ(a->transform().localScale().x, 1);
    EXPECT_NEAR(b->transform().localScale().x, 1.5f, 1e-3f);
}

TEST_F(TweenTest, DestroyingTheTargetKillsItsTweensWithoutCallbacks) {
    GameObject* go = Obj();
    bool called = false;
    Tween t = Tweens::Move(go->transform(), {5, 0, 0}, 1.0f).OnComplete([&] { called = true; });
    Tween v = Tweens::Value(0, 1, 1.0f, [&](float) { called = true; }, go);
    Step(2);
    world.Destroy(go);
    Step(1);  // the object lives to the end of the frame of Destroy
    called = false;
    Step(20);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(v.IsActive());
    EXPECT_FALSE(called);
    EXPECT_EQ(world.Singleton<TweenService>().activeCount(), 0u);
}

TEST_F(TweenTest, KillStopsWhereItIsUnlessAskedToComplete) {
    GameObject* go = Obj();
    int done = 0;
    Tween a = Tweens::MoveLocal(go->transform(), {4, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++done; });
    Step(5);
    a.Kill();
    Step(10);
    EXPECT_NEAR(go->transform().localPosition().x, 2, 1e-3f);
    EXPECT_EQ(done, 0);

    Tween b = Tweens::MoveLocal(go->transform(), {10, 0, 0}, 1.0f).OnComplete([&] { ++done; });
    b.Complete();
    EXPECT_FLOAT_EQ(go->transform().localPosition().x, 10);
    EXPECT_EQ(done, 1);

    Tweens::Scale(go->transform(), 3.0f, 1.0f);
    Tweens::Scale(go->transform(), 4.0f, 1.0f).SetDelay(5);
    EXPECT_EQ(Tweens::Kill(*go, true), 2);
    EXPECT_FLOAT_EQ(go->transform().localScale().x, 4);  // the later one ended last
}

TEST_F(TweenTest, JumpRisesByItsPowerAndLandsOnTheTarget) {
    GameObject* go = Obj();
    bool landed = false;
    Tweens::Jump(go->transform(), {4, 0, 0}, 1.5f, 1, 1.0f).SetEase(Ease::OutSine).OnComplete([&] { landed = true; });
    Step(5);
    EXPECT_NEAR(go->transform().position().y, 1.5f, 1e-3f);  // the top of the hop at half the time
    EXPECT_NEAR(go->transform().position().x, 4 * std::sin(Mathf::PI / 4), 1e-3f);
    Step(6);
    EXPECT_TRUE(landed);
    EXPECT_EQ(go->transform().position(), (Vector3{4, 0, 0}));

    // Two hops: back on the path at half time.
    Tweens::Jump(go->transform(), {0, 0, 0}, 1.0f, 2, 1.0f).SetEase(Ease::Linear);
    Step(5);
    EXPECT_NEAR(go->transform().position().y, 0, 1e-3f);
    EXPECT_NEAR(go->transform().position().x, 2, 1e-3f);
}

class Box : public Renderer {
public:
    void Draw(DrawContext&) override {}
};

TEST_F(TweenTest, FadeValueDelayAndYoyoLoops) {
    GameObject* go = Obj();
    auto* r = go->AddComponent<Box>();
    Tweens::Fade(*r, 0, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    Step(5);
    EXPECT_FLOAT_EQ(r->alpha(), 1);
    Step(5);
    EXPECT_NEAR(r->alpha(), 0.5f, 1e-3f);

    float v = -1;
    Tweens::Value(10, 20, 1.0f, [&](float x) { v = x; }).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
    Step(5);
    EXPECT_NEAR(v, 15, 1e-3f);
    Step(10);  // on its way back
    EXPECT_NEAR(v, 15, 1e-3f);
    Step(10);
    EXPECT_FLOAT_EQ(v, 10);  // two yoyo loops end where they began

    Tweens::ColorTo(*r, Color::black(), 1.0f).Complete();
    EXPECT_EQ(r->color(), Color::black());
}

}  // namespace
