/*
 * Drives tweens in a test world with fixed frames and checks the values they write, when their
 * callbacks run and what happens when they are killed, completed, paused or restarted. Tests start
 * a tween through Tweens, advance time with Step and read back the transform, renderer, body or
 * captured variable. Expected numbers follow from elapsed time over duration, passed through the
 * ease. Many tests step one frame past the nominal end, so that rounding in the added frame times
 * cannot leave a tween just short of it. Later tests cover sequences and the TweenAnimation
 * component.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/BuildPaths.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Renderer.h"
#include "engine/render/RichText.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenAnimation.h"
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
    // The midpoints follow from the formulas: 0.5 squared is 0.25 for InQuad, its mirror is 0.75
    // for OutQuad, 0.5 cubed is 0.125 for InCubic, and the sines give about 0.707 and 0.293.
    for (Case c : {Case{Ease::Linear, 0.5f}, Case{Ease::InQuad, 0.25f}, Case{Ease::OutQuad, 0.75f},
                   Case{Ease::OutSine, std::sin(Mathf::PI / 4)}, Case{Ease::InSine, 1 - std::cos(Mathf::PI / 4)},
                   Case{Ease::InOutCubic, 0.5f}, Case{Ease::InCubic, 0.125f}}) {
        EXPECT_NEAR(Evaluate(c.e, 0.5f), c.mid, 1e-3f) << int(c.e);
        EXPECT_NEAR(Evaluate(c.e, 0), 0, 1e-4f) << int(c.e);
        EXPECT_NEAR(Evaluate(c.e, 1), 1, 1e-4f) << int(c.e);
    }
    // An eased value may leave the range 0 to 1, so code that uses it must not count on staying
    // between start and end.
    EXPECT_GT(Evaluate(Ease::OutBack, 0.7f), 1.0f);  // overshoots on the way
}

TEST_F(TweenTest, MoveFollowsItsEaseAndEndsExactlyWithOneCallback) {
    GameObject* go = Obj();
    go->transform().SetPosition({1, 0, 0});
    int done = 0;
    Tweens::Move(go->transform(), {3, 2, 0}, 1.0f).SetEase(Ease::OutSine).OnComplete([&] { ++done; });
    Step(5);
    float e = std::sin(Mathf::PI / 4);
    // At half time OutSine gives about 0.707, so x is 1 + 2 * 0.707 = 2.414 and y is 1.414.
    EXPECT_NEAR(go->transform().position().x, 1 + 2 * e, 1e-3f);
    EXPECT_NEAR(go->transform().position().y, 2 * e, 1e-3f);
    Step(6);
    // Compared without a tolerance: the last update has to write the target itself, not a sum that
    // comes close to it.
    EXPECT_EQ(go->transform().position(), (Vector3{3, 2, 0}));
    EXPECT_EQ(done, 1);
    // More frames after the end must not call OnComplete a second time.
    Step(5);
    EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, ScaledTweensStopWhileTimeIsStoppedUnscaledOnesRun) {
    GameObject* a = Obj();
    GameObject* b = Obj();
    Tweens::Scale(a->transform(), 2.0f, 1.0f).SetEase(Ease::Linear);
    // SetUpdate(true) puts this tween on unscaled time, so at a time scale of 0 it still covers
    // half of its second and reaches 1.5.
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
    // This tween touches no object of its own accord; passing go as the last argument is what ties
    // its life to that object.
    Tween v = Tweens::Value(0, 1, 1.0f, [&](float) { called = true; }, go);
    Step(2);
    world.Destroy(go);
    Step(1);  // the object lives to the end of the frame of Destroy
    // The value callback has run in the frames so far, so the flag is cleared here to catch calls
    // made after the object is gone.
    called = false;
    Step(20);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(v.IsActive());
    EXPECT_FALSE(called);
    // The tweens must have left the service, not just fallen silent.
    EXPECT_EQ(world.Singleton<TweenService>().activeCount(), 0u);
}

TEST_F(TweenTest, KillStopsWhereItIsUnlessAskedToComplete) {
    GameObject* go = Obj();
    int done = 0;
    Tween a = Tweens::MoveLocal(go->transform(), {4, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++done; });
    Step(5);
    a.Kill();
    Step(10);
    // Killed at 0.5 s, the move keeps the 2 of 4 units it had covered and does not call
    // OnComplete.
    EXPECT_NEAR(go->transform().localPosition().x, 2, 1e-3f);
    EXPECT_EQ(done, 0);

    Tween b = Tweens::MoveLocal(go->transform(), {10, 0, 0}, 1.0f).OnComplete([&] { ++done; });
    // Completing writes the end value and runs the callback before it returns; no frame is needed.
    b.Complete();
    EXPECT_FLOAT_EQ(go->transform().localPosition().x, 10);
    EXPECT_EQ(done, 1);

    Tweens::Scale(go->transform(), 3.0f, 1.0f);
    Tweens::Scale(go->transform(), 4.0f, 1.0f).SetDelay(5);
    // With true, both tweens are taken to their ends, even the one still waiting out its delay of
    // 5 s. The result is the number of tweens ended.
    EXPECT_EQ(Tweens::Kill(*go, true), 2);
    EXPECT_FLOAT_EQ(go->transform().localScale().x, 4);  // the later one ended last
}

TEST_F(TweenTest, JumpRisesByItsPowerAndLandsOnTheTarget) {
    GameObject* go = Obj();
    bool landed = false;
    Tweens::Jump(go->transform(), {4, 0, 0}, 1.5f, 1, 1.0f).SetEase(Ease::OutSine).OnComplete([&] { landed = true; });
    Step(5);
    // Height follows plain time and the way across follows the ease: at half time y is at its peak
    // of 1.5 while x is already at 0.707 of the 4 units, about 2.83.
    EXPECT_NEAR(go->transform().position().y, 1.5f, 1e-3f);  // the top of the hop at half the time
    EXPECT_NEAR(go->transform().position().x, 4 * std::sin(Mathf::PI / 4), 1e-3f);
    Step(6);
    EXPECT_TRUE(landed);
    EXPECT_EQ(go->transform().position(), (Vector3{4, 0, 0}));

    // Two hops: back on the path at half time.
    Tweens::Jump(go->transform(), {0, 0, 0}, 1.0f, 2, 1.0f).SetEase(Ease::Linear);
    Step(5);
    // Two hops in one second take 0.5 s each, so the first has just landed with half of the way
    // from 4 to 0 done.
    EXPECT_NEAR(go->transform().position().y, 0, 1e-3f);
    EXPECT_NEAR(go->transform().position().x, 2, 1e-3f);
}

// A renderer that draws nothing, which is enough for tweens of colour and alpha and needs no
// render target.
class Box : public Renderer {
public:
    void Draw(DrawContext&) override {}
};

TEST_F(TweenTest, FadeValueDelayAndYoyoLoops) {
    GameObject* go = Obj();
    auto* r = go->AddComponent<Box>();
    Tweens::Fade(*r, 0, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    // These 0.5 s are the delay alone, so the alpha is untouched; the next five frames are half of
    // the fade.
    Step(5);
    EXPECT_FLOAT_EQ(r->alpha(), 1);
    Step(5);
    EXPECT_NEAR(r->alpha(), 0.5f, 1e-3f);

    float v = -1;
    Tweens::Value(10, 20, 1.0f, [&](float x) { v = x; }).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
    Step(5);
    EXPECT_NEAR(v, 15, 1e-3f);
    // 1.5 s in, the first loop has gone from 10 to 20 and the second is half way back, so the
    // value is 15 again.
    Step(10);  // on its way back
    EXPECT_NEAR(v, 15, 1e-3f);
    Step(10);
    EXPECT_FLOAT_EQ(v, 10);  // two yoyo loops end where they began

    // Completed straight after its creation, the tween still has to write its end colour.
    Tweens::ColorTo(*r, Color::black(), 1.0f).Complete();
    EXPECT_EQ(r->color(), Color::black());
}


// --- punches and shakes -------------------------------------------------------

struct Pose {
    // Position, scale and rotation are compared together, so a punch of one that disturbs another
    // is caught as well.
    Vector3 position, scale;
    Quaternion rotation;
    bool operator==(const Pose&) const = default;
};
Pose PoseOf(const Transform& t) { return {t.localPosition(), t.localScale(), t.localRotation()}; }

TEST_F(TweenTest, PunchesAndShakesEndExactlyAtRest) {
    using Make = Tween (*)(Transform&);
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas below capture nothing.
        Make make;
    };
    const Case cases[] = {
        {"punch position", [](Transform& t) { return Tweens::PunchPosition(t, {0.5f, 0.3f, 0}, 1.0f, 10, 1); }},
        {"punch scale", [](Transform& t) { return Tweens::PunchScale(t, {0.4f, 0.4f, 0.4f}, 1.0f, 10, 1); }},
        {"punch rotation", [](Transform& t) { return Tweens::PunchRotation(t, {0, 0, 30}, 1.0f, 7, 0.5f); }},
        {"shake position", [](Transform& t) { return Tweens::ShakePosition(t, 1.0f, {20, 20, 0}, 10, 90); }},
        {"shake scale", [](Transform& t) { return Tweens::ShakeScale(t, 1.0f, {0.1f, 0.1f, 0}, 10, 90, false); }},
        {"shake rotation", [](Transform& t) { return Tweens::ShakeRotation(t, 1.0f, {0, 0, 15}, 20, 180); }},
    };
    for (const Case& c : cases) {
        GameObject* go = Obj();
        // None of these is a default value, so a tween that ended at zero, at scale one or without
        // rotation would fail the comparison.
        go->transform().SetLocalPosition({1.25f, -2.5f, 0.5f});
        go->transform().SetLocalScale({2, 1.5f, 1});
        go->transform().SetLocalEulerAngles({0, 0, 33});
        const Pose rest = PoseOf(go->transform());
        Tween tw = c.make(go->transform()).SetEase(Ease::Linear);
        Step(3);
        EXPECT_NE(PoseOf(go->transform()), rest) << c.name;  // on its way
        // 1.1 s in total, past the duration of 1 s; by then the pose must be the one stored before
        // the tween began.
        Step(8);
        EXPECT_FALSE(tw.IsActive()) << c.name;
        EXPECT_EQ(PoseOf(go->transform()), rest) << c.name;

        // Completing one early puts it back too.
        Tween again = c.make(go->transform());
        Step(2);
        // Cut short at 0.2 s, in the middle of a swing, the tween must write the rest pose and not
        // leave the offset it had reached.
        again.Complete();
        EXPECT_EQ(PoseOf(go->transform()), rest) << c.name;
    }
}

TEST_F(TweenTest, APunchSwingsTowardsItsVectorAndElasticityLimitsTheSwingBack) {
    // Records x after each of ten frames, the whole second of the punch, on an object of its own
    // so that the two runs do not mix.
    auto run = [&](float elasticity) {
        GameObject* go = Obj();
        Tweens::PunchPosition(go->transform(), {1, 0, 0}, 1.0f, 4, elasticity).SetEase(Ease::Linear);
        std::vector<float> xs;
        for (int i = 0; i < 10; ++i) {
            Step(1);
            xs.push_back(go->transform().localPosition().x);
        }
        return xs;
    };
    std::vector<float> full = run(1), none = run(0);
    EXPECT_GT(full[0], 0.3f);  // first out along the punch
    EXPECT_LT(*std::min_element(full.begin(), full.end()), -0.2f);
    // With elasticity 0 the object may return to its start but not pass to the other side of it,
    // so no sample is negative.
    EXPECT_GE(*std::min_element(none.begin(), none.end()), 0.0f);
    // The largest distance from rest in a range of samples, whichever side it lies on.
    auto peak = [](auto from, auto to) {
        float m = 0;
        for (auto it = from; it != to; ++it) m = std::max(m, std::fabs(*it));
        return m;
    };
    // Compares the samples at 0.7 to 1.0 s with those at 0.1 to 0.4 s.
    EXPECT_LT(peak(full.begin() + 6, full.end()), peak(full.begin(), full.begin() + 4));  // dying away
}

TEST_F(TweenTest, AShakeStaysWithinItsStrengthAndFadesOut) {
    GameObject* go = Obj();
    Tweens::ShakePosition(go->transform(), 2.0f, {1, 1, 0}, 10, 90, true).SetEase(Ease::Linear);
    std::vector<float> away;
    for (int i = 0; i < 20; ++i) {
        Step(1);
        away.push_back(go->transform().localPosition().magnitude());
    }
    // Strength limits the length of the offset as well as its axes: with 1 on x and y, a corner of
    // the square would be 1.41 away and would fail.
    EXPECT_LE(*std::max_element(away.begin(), away.end()), 1.0f + 1e-4f);
    float early = *std::max_element(away.begin(), away.begin() + 5);
    // Takes the samples at 1.6 to 1.9 s and leaves out the last one, which is at rest and would
    // say nothing about the fading.
    float late = *std::max_element(away.begin() + 15, away.end() - 1);
    EXPECT_GT(early, 0.5f);
    EXPECT_LT(late, early);
    EXPECT_EQ(go->transform().localPosition(), Vector3::zero());
}

// A value of another library's component, reached only through read and write.
struct Dial : Component {
    // Not whole on purpose: a snapped write of 10 or -4 can be told from the rest value, and the
    // end has to bring the fractions back.
    Vector3 at{10.4f, -3.6f, 0};
    // Keeps the values on the way, which the end state alone would not show.
    std::vector<Vector3> written;
    void Set(Vector3 v) {
        at = v;
        written.push_back(v);
    }
};

TEST_F(TweenTest, ValuePunchesAndShakesSnapOnTheWayAndEndExactlyAtRest) {
    struct Case {
        const char* name;
        bool snapping;
        bool shake;
    };
    for (Case c : {Case{"punch", false, false}, Case{"snapped punch", true, false}, Case{"shake", false, true},
                   Case{"snapped shake", true, true}}) {
        auto* dial = Obj()->AddComponent<Dial>();
        const Vector3 rest = dial->at;
        auto read = [dial] { return dial->at; };
        auto write = [dial](Vector3 v) { dial->Set(v); };
        Tween tw = c.shake ? Tweens::ShakeValue(dial->gameObject(), read, write, 0.5f, {20, 20, 0}, 10, 90, c.snapping)
                           : Tweens::PunchValue(dial->gameObject(), read, write, {30, 0, 0}, 0.5f, 10, 1, c.snapping);
        // Unscaled, then run with a time scale of 0: the tween must still finish its 0.5 s within
        // the eight frames.
        tw.SetUpdate(true);
        world.time().timeScale = 0;
        Step(8);
        EXPECT_FALSE(tw.IsActive()) << c.name;
        EXPECT_EQ(dial->at, rest) << c.name;
        ASSERT_GE(dial->written.size(), 4u) << c.name;
        bool moved = false, whole = true;
        // Skips the last write, which is the rest value with its fractions and would make a
        // snapped run look unsnapped.
        for (size_t i = 0; i + 1 < dial->written.size(); ++i) {
            Vector3 v = dial->written[i];
            // Rounding alone moves the rest value by 0.4 on x and on y, about 0.57 in all, so a
            // distance above 1 proves real movement.
            moved = moved || (v - rest).magnitude() > 1;
            whole = whole && v.x == std::round(v.x) && v.y == std::round(v.y);
        }
        EXPECT_TRUE(moved) << c.name;
        // Checks both ways: a snapped run wrote whole x and y on the way, and an unsnapped run
        // wrote at least one fraction.
        EXPECT_EQ(whole, c.snapping) << c.name;
    }
}

TEST_F(TweenTest, AValueEasesFromWhatItReadsAtItsStartPastItsEndAndBack) {
    auto* dial = Obj()->AddComponent<Dial>();
    Tween tw = Tweens::To(dial->gameObject(), [dial] { return dial->at; }, [dial](Vector3 v) { dial->Set(v); },
                          Vector3{0, 0, 0}, 0.5f)
                   .SetEase(Ease::OutBack)
                   .SetDelay(0.2f);
    dial->at = {100, 0, 0};  // read when it starts, after the delay
    // 0.3 s, of which 0.2 are the delay. Had the start been read at creation, x would have set out
    // from 10.4 and not from 100.
    Step(3);
    EXPECT_LT(dial->at.x, 100);
    Step(2);
    // 0.3 of the 0.5 s are done, and OutBack is already beyond its target there, so x has passed 0
    // to the negative side.
    EXPECT_LT(dial->at.x, 0);  // overshoots
    Step(3);
    EXPECT_EQ(dial->at, Vector3::zero());
    EXPECT_TRUE(tw.IsComplete());

    Color c = Color::black();
    Tweens::To(dial->gameObject(), [&] { return c; }, [&](Color v) { c = v; }, Color{1, 0.5f, 0, 0}, 0.4f)
        .SetEase(Ease::Linear);
    // Half of 0.4 s: red is half way up from 0 to 1, and alpha half way down from 1 to 0.
    Step(2);
    EXPECT_NEAR(c.r, 0.5f, 1e-4f);
    EXPECT_NEAR(c.a, 0.5f, 1e-4f);
    Step(3);
    EXPECT_EQ(c, (Color{1, 0.5f, 0, 0}));
}

// --- other kinds --------------------------------------------------------------

TEST_F(TweenTest, RotationsTurnTheShortWayTheLongWayOrByAnAmount) {
    GameObject* go = Obj();
    Transform& t = go->transform();
    t.SetLocalEulerAngles({0, 0, 350});
    Tweens::Rotate(t, {0, 0, 10}, 1.0f).SetEase(Ease::Linear);
    Step(5);
    EXPECT_NEAR(t.localRotation().PlanarAngle(), 0, 1e-3f);  // through 360, not back through 180
    Step(6);
    EXPECT_NEAR(t.localRotation().PlanarAngle(), 10, 1e-3f);

    // The short way from 10 to 370 degrees would be no turn at all; this mode keeps the full 360.
    // Half of it leads to 190 degrees, which PlanarAngle gives as -170.
    Tweens::Rotate(t, {0, 0, 370}, 1.0f, RotateMode::FastBeyond360).SetEase(Ease::Linear);
    Step(5);
    EXPECT_NEAR(t.localRotation().PlanarAngle(), -170, 1e-3f);  // half of a full turn on

    // Five turns by, as a spin-away does: a quarter of the time is a turn and a quarter on.
    Step(6);
    Quaternion before = t.localRotation();
    // The 1800 degrees are added to the present 10. A quarter of the time gives 450, a full turn
    // and 90 more, so the angle reads 100; after five whole turns it is 10 again.
    Tweens::Rotate(t, {0, 0, 1800}, 2.0f, RotateMode::LocalAxisAdd).SetEase(Ease::Linear);
    Step(5);
    EXPECT_NEAR(t.localRotation().PlanarAngle(), 10 + 90, 1e-2f);
    Step(16);
    EXPECT_NEAR(t.localRotation().PlanarAngle(), before.PlanarAngle(), 1e-2f);
}

TEST_F(TweenTest, ABodyIsMovedThroughThePhysicsWorld) {
    BuildPaths::UseDefaultResourcePaths();
    GameObject* go = Obj();
    go->transform().SetPosition({1, 1, 0});
    auto* body = go->AddComponent<Rigidbody2D>();
    // A kinematic body is not moved by gravity or forces, so its position comes from the tween
    // alone.
    body->SetBodyType(Rigidbody2D::BodyType::Kinematic);
    Tweens::Move(*body, {5, 1}, 1.0f).SetEase(Ease::Linear);
    Step(5);
    EXPECT_NEAR(body->position().x, 3, 1e-3f);
    Step(6);
    EXPECT_EQ(body->position(), (Vector2{5, 1}));
    // The transform must agree with the body at the end, although the tween was given just the
    // body.
    EXPECT_EQ(go->transform().position(), (Vector3{5, 1, 0}));
}

TEST_F(TweenTest, CountsEndOnTheirValueAndRoundOnTheWay) {
    std::vector<int> seen;
    Tweens::Count(0, 500, 1.0f, [&](int v) { seen.push_back(v); }).SetEase(Ease::Linear);
    Step(3);
    // 0.3 of 500 is 150.
    EXPECT_EQ(seen.back(), 150);
    Step(10);
    EXPECT_EQ(seen.back(), 500);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));

    int down = -1;
    Tweens::Count(7, 2, 0.3f, [&](int v) { down = v; }).SetEase(Ease::OutBack);
    Step(5);
    // OutBack runs past the target on its way, yet the last call must deliver 2 itself.
    EXPECT_EQ(down, 2);
}

TEST_F(TweenTest, ARevealTypesCharactersAndKeepsTagsWhole) {
    std::vector<std::string> shown;
    const std::string text = "<color=#FF0000>Hi</color> 世界";
    Tweens::Reveal(text, 1.0f, [&](const std::string& s) { shown.push_back(s); }).SetEase(Ease::Linear);
    Step(11);
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown.front(), "");  // nothing visible yet
    EXPECT_EQ(shown.back(), text);
    EXPECT_NE(std::find(shown.begin(), shown.end(), "<color=#FF0000>Hi</color>"), shown.end());
    EXPECT_NE(std::find(shown.begin(), shown.end(), "<color=#FF0000>Hi</color> 世"), shown.end());
    // The text has five visible characters: two in the tag, a space and two after it. Eleven
    // frames pass but six texts arrive, as an unchanged count is not sent again.
    EXPECT_EQ(shown.size(), 6u);  // once per character count: 0 to 5

    TextRenderer* r = Obj()->AddComponent<TextRenderer>("old");
    Tweens::Reveal(*r, "abcd", 0.4f).SetEase(Ease::Linear);
    // Starting the reveal clears the old text at once, so it is not seen for another frame.
    EXPECT_EQ(r->text(), "");
    Step(2);
    // 0.2 of 0.4 s is half of the four characters.
    EXPECT_EQ(r->text(), "ab");
    Step(3);
    EXPECT_EQ(r->text(), "abcd");
}

// The reveal counts characters as the text renderer draws them: its own
// tags are no characters, anything else between angle brackets is.
TEST(TextRevealTest, TagsAreNotCharacters) {
    struct Case {
        const char* text;
        int count;
        int prefixOf;
        const char* prefix;
    };
    // Tags next to the cut come along with the last counted character, closing or opening: two
    // characters of the last tagged text include the <color=red> that follows them. <b> is not a
    // tag here, so <b>x</b> counts 3 + 1 + 4 = 8 characters.
    const Case cases[] = {
        {"plain", 5, 2, "pl"},
        {"<size=120%>big</size>!", 4, 3, "<size=120%>big</size>"},
        {"<color=#FF0000>a</color>b", 2, 1, "<color=#FF0000>a</color>"},
        {"3 < 4 and 5 > 1", 15, 3, "3 <"},
        {"<b>x</b>", 8, 3, "<b>"},
        {"中文<color=red>字</color>", 3, 2, "中文<color=red>"},
        {"", 0, 3, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CountVisibleCharacters(c.text), c.count) << c.text;
        EXPECT_EQ(FirstVisibleCharacters(c.text, c.prefixOf), c.prefix) << c.text;
        // Asking for more characters than there are returns the whole text, tags included.
        EXPECT_EQ(FirstVisibleCharacters(c.text, 99), c.text) << c.text;
    }
}

// --- sequences ----------------------------------------------------------------

TEST_F(TweenTest, SequencesAppendJoinInsertAndCallBackInTimeOrder) {
    GameObject* go = Obj();
    Transform& t = go->transform();
    std::vector<std::string> order;
    float value = 0;
    Sequence s = Tweens::NewSequence(go);
    // The timeline: move and scale run from 0 to 0.5, "middle" falls at 0.5, the interval lasts to
    // 1.0 and the second move runs to 1.5. The inserted value runs from 0.2 to 0.3 and "early"
    // falls at 0.1, without pushing the others back.
    s.Append(Tweens::MoveLocal(t, {1, 0, 0}, 0.5f).SetEase(Ease::Linear).OnComplete([&] { order.push_back("move"); }))
        .Join(Tweens::Scale(t, 2.0f, 0.5f).SetEase(Ease::Linear))
        .AppendCallback([&] { order.push_back("middle"); })
        .AppendInterval(0.5f)
        .Append(Tweens::MoveLocal(t, {1, 3, 0}, 0.5f).SetEase(Ease::Linear))  // starts from where the first ended
        .Insert(0.2f, Tweens::Value(0, 1, 0.1f, [&](float v) { value = v; }).SetEase(Ease::Linear))
        .InsertCallback(0.1f, [&] { order.push_back("early"); })
        .OnComplete([&] { order.push_back("done"); });
    EXPECT_FLOAT_EQ(s.duration(), 1.5f);

    Step(3);
    // 0.3 of 0.5 s is 0.6 of the way: x is 0.6 of 1 and the scale 1 + 0.6. The inserted value ends
    // at just this time.
    EXPECT_NEAR(t.localPosition().x, 0.6f, 1e-4f);
    EXPECT_NEAR(t.localScale().x, 1.6f, 1e-4f);
    EXPECT_FLOAT_EQ(value, 1);
    EXPECT_EQ(order, (std::vector<std::string>{"early"}));
    Step(5);  // 0.8: the move and scale ended, the interval runs
    EXPECT_EQ(t.localPosition(), (Vector3{1, 0, 0}));
    // The end of the move and "middle" share the time 0.5; the callback of the ended tween comes
    // first.
    EXPECT_EQ(order, (std::vector<std::string>{"early", "move", "middle"}));
    Step(5);  // 1.3: the second move, from (1, 0)
    EXPECT_NEAR(t.localPosition().y, 1.8f, 1e-4f);
    EXPECT_NEAR(t.localPosition().x, 1, 1e-5f);
    Step(3);
    EXPECT_EQ(t.localPosition(), (Vector3{1, 3, 0}));
    EXPECT_EQ(order.back(), "done");
    EXPECT_FALSE(s.IsActive());

    // One long step still keeps the order; Complete runs the rest at once.
    order.clear();
    // "a" falls at 0, "inserted" at 0.1, "b" and "c" at 0.3 and "last" at 1.3. The first frame of
    // 0.2 s passes two of these and the second passes two more, and they must still run by time,
    // not in the order they were added.
    Sequence q = Tweens::NewSequence();
    q.AppendCallback([&] { order.push_back("a"); })
        .Append(Tweens::Value(0, 1, 0.3f, [](float) {}).OnComplete([&] { order.push_back("b"); }))
        .AppendCallback([&] { order.push_back("c"); })
        .InsertCallback(0.1f, [&] { order.push_back("inserted"); })
        .AppendInterval(1)
        .AppendCallback([&] { order.push_back("last"); });
    world.RunFrames(1, 0.2);
    world.RunFrames(1, 0.2);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "inserted", "b", "c"}));
    q.Complete();
    EXPECT_EQ(order.back(), "last");
}

TEST_F(TweenTest, ALoopingSequenceStartsOverFromItsStartValues) {
    GameObject* go = Obj();
    Transform& t = go->transform();
    int calls = 0;
    Sequence s = Tweens::NewSequence(go);
    s.Append(Tweens::MoveLocal(t, {2, 0, 0}, 0.5f).SetEase(Ease::Linear))
        .Append(Tweens::MoveLocal(t, {2, 2, 0}, 0.5f).SetEase(Ease::Linear))
        .InsertCallback(0, [&] { ++calls; });
    // Three is the total number of rounds, not the number of repeats, as the final count of calls
    // shows.
    s.SetLoops(3);
    Step(12);  // 1.2: second round, 0.2 in
    EXPECT_NEAR(t.localPosition().x, 0.8f, 1e-4f);
    // The first round ended with y at 2. Reading 0 here shows that the new round put the start
    // position back before moving x again.
    EXPECT_NEAR(t.localPosition().y, 0, 1e-5f);
    EXPECT_EQ(calls, 2);
    Step(20);
    EXPECT_EQ(t.localPosition(), (Vector3{2, 2, 0}));
    EXPECT_EQ(calls, 3);
    EXPECT_TRUE(s.IsComplete());
}

TEST_F(TweenTest, PauseResumeRestartAndRewind) {
    GameObject* go = Obj();
    Transform& t = go->transform();
    int done = 0;
    Tween m = Tweens::MoveLocal(t, {4, 0, 0}, 1.0f).SetEase(Ease::Linear).SetDelay(0.2f).OnComplete([&] { ++done; });
    Step(7);
    // 0.7 s less the delay of 0.2 s is half of the move.
    EXPECT_NEAR(t.localPosition().x, 2, 1e-4f);
    m.Pause();
    EXPECT_TRUE(m.IsActive());
    EXPECT_FALSE(m.IsPlaying());
    Step(5);
    EXPECT_NEAR(t.localPosition().x, 2, 1e-4f);
    m.Play();
    Step(6);
    EXPECT_EQ(done, 1);

    // A restart goes back to the values it started from, waits its delay again, and plays again.
    t.SetLocalPosition({9, 9, 0});
    // The tween has completed by now and can still be restarted through its handle. The start
    // position is written at once, over the (9, 9) set by hand, before a frame has passed.
    m.Restart();
    EXPECT_EQ(t.localPosition(), Vector3::zero());
    Step(2);
    EXPECT_EQ(t.localPosition(), Vector3::zero());
    Step(5);
    EXPECT_NEAR(t.localPosition().x, 2, 1e-4f);
    m.Restart(false);  // without the delay
    Step(5);
    EXPECT_NEAR(t.localPosition().x, 2, 1e-4f);

    // Goes back to the start like a restart, but waits there until Play is called.
    m.Rewind();
    EXPECT_EQ(t.localPosition(), Vector3::zero());
    Step(5);
    EXPECT_EQ(t.localPosition(), Vector3::zero());
    m.Play();
    Step(7);  // its delay again, then half way
    EXPECT_NEAR(t.localPosition().x, 2, 1e-4f);

    m.Kill();
    m.Restart();  // a killed tween stays dead
    Step(5);
    EXPECT_NEAR(t.localPosition().x, 2, 1e-4f);
    // Just the first run reached its end; the later ones were restarted, rewound or killed half
    // way, so the count stays at 1.
    EXPECT_EQ(done, 1);

    // Pausing by target, as a stunned creature does with its body's tweens.
    Tweens::MoveLocal(t, {2, 5, 0}, 1.0f).SetEase(Ease::Linear);
    Step(2);
    // Counts the tweens it paused: the killed one above no longer belongs to the object.
    EXPECT_EQ(Tweens::Pause(*go), 1);
    Step(5);
    EXPECT_NEAR(t.localPosition().y, 1, 1e-4f);
    Tweens::Resume(*go);
    Step(2);
    // 0.2 s before the pause and 0.2 s after it make 0.4 of the 5 units; the frames in between do
    // not count.
    EXPECT_NEAR(t.localPosition().y, 2, 1e-4f);
}

// --- the authored tween component ---------------------------------------------

TEST_F(TweenTest, AnAuthoredTweenPlaysOnEnableOrWhenCalled) {
    GameObject* heart = Obj();
    // Inactive until its fields are set, because enabling it plays the tween with the values it
    // has at that moment.
    heart->SetActive(false);
    auto* pulse = heart->AddComponent<TweenAnimation>();
    pulse->kind = TweenAnimation::Kind::PunchScale;
    pulse->endValue = {0.5f, 0.5f, 0};
    pulse->duration = 0.4f;
    pulse->ease = Ease::Linear;
    heart->SetActive(true);
    Step(1);
    EXPECT_GT(heart->transform().localScale().x, 1.1f);
    Step(2);
    heart->SetActive(false);  // paused while away
    heart->SetActive(true);   // and played from the start again
    Step(1);
    float first = heart->transform().localScale().x;
    EXPECT_GT(first, 1.1f);
    Step(5);
    // The punch cut off at 0.3 s must not leave its offset behind: if the second play had taken
    // the swollen scale as its rest, it would not end at one.
    EXPECT_EQ(heart->transform().localScale(), Vector3::one());

    // On call, for another object, with a delay and loops.
    GameObject* panel = Obj();
    auto* box = panel->AddComponent<Box>();
    GameObject* driver = Obj();
    driver->SetActive(false);  // set up before it is enabled, as a template is
    auto* fade = driver->AddComponent<TweenAnimation>();
    fade->playOnEnable = false;
    fade->kind = TweenAnimation::Kind::Fade;
    // The fade acts on the panel's renderer; the driver carrying the component has none.
    fade->target = MakeRef(panel);
    fade->endAlpha = 0;
    fade->delay = 0.2f;
    fade->duration = 0.5f;
    fade->loops = 2;
    fade->loopType = LoopType::Yoyo;
    fade->ease = Ease::Linear;
    driver->SetActive(true);
    Step(3);
    // Enabling the driver must not start the fade, since playOnEnable is off.
    EXPECT_FLOAT_EQ(box->alpha(), 1);
    fade->Play();
    Step(3);
    // 0.2 s of delay and 0.1 of the 0.5 s fade leave an alpha of 0.8. The delay and both yoyo
    // loops take 1.2 s, so the next check finds it back at 1.
    EXPECT_NEAR(box->alpha(), 0.8f, 1e-4f);
    Step(12);
    EXPECT_FLOAT_EQ(box->alpha(), 1);
    fade->Restart();
    Step(4);
    // The restart waits out the delay again: 0.4 s less 0.2 is 0.4 of the fade, which leaves 0.6.
    EXPECT_NEAR(box->alpha(), 0.6f, 1e-4f);

    // Created before the object is enabled, since enabling it is what plays the tween and logs the
    // complaint.
    LogCapture log;
    GameObject* plain = Obj();
    plain->SetActive(false);
    auto* bad = plain->AddComponent<TweenAnimation>();
    bad->kind = TweenAnimation::Kind::Color;
    plain->SetActive(true);
    EXPECT_TRUE(log.Contains("has no renderer"));
}

}  // namespace
