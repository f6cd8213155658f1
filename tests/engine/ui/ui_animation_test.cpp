/*
 * Drives one small window through an animator clip, through tweens made in code and through tweens
 * set up as components, and checks the values they leave on its rectangles, graphics and group.
 * The tests move time by hand in fixed frames and read the properties back, so no pixels are
 * drawn. Several stop the game clock to tell unscaled time from game time. Tweens made one after
 * another on the same element start from where the last one left it, so the order of the cases
 * matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/animator/Animator.h"
#include "engine/core/Log.h"
#include "engine/sequence/Messages.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UICanvas.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "engine/ui/UITweens.h"
#include "support/TestSupport.h"

using namespace engine;

namespace {

// A window on a canvas: a group over a button image, a label and a badge.
class UIAnimationTest : public testing_support::WorldTest {
public:
    // The clip in the animator test finds its targets by the names Button, Label and Badge below
    // the window that holds the animator, so renaming an element here breaks its curves. The badge
    // starts switched off so that a clip can be seen to switch it on.
    UIAnimationTest() {
        GameObject* canvasGo = world.CreateGameObject("Canvas");
        canvasGo->AddComponent<RectTransform>();
        canvasGo->AddComponent<UICanvas>();
        window = Element("Window", canvasGo);
        group = window->AddComponent<CanvasGroup>();
        button = Element("Button", window);
        image = button->AddComponent<UIImage>();
        label = Element("Label", window);
        text = label->AddComponent<UIText>();
        badge = Element("Badge", window);
        badge->SetActive(false);
    }
    GameObject* Element(const char* name, GameObject* parent) {
        GameObject* go = world.CreateGameObject(name, parent);
        go->AddComponent<RectTransform>()->SetSizeDelta({100, 40});
        return go;
    }
    // Dereferences without a check, so it is only for objects that have a RectTransform, as those
    // from Element() do.
    RectTransform& Rect(GameObject* go) { return *RectTransform::Of(*go); }
    // Frames of a tenth of a second: Step(5) is the middle of a one-second clip or tween, and
    // Step(6) after it runs to 1.1 seconds, one frame past the end.
    void Step(int n) { Frames(n, 0.1); }

    GameObject* window;
    CanvasGroup* group;
    GameObject* button;
    UIImage* image;
    GameObject* label;
    UIText* text;
    GameObject* badge;
};

// --- the animator -------------------------------------------------------------

struct WindowScript : Component {
    int played = 0;
    void Play() { ++played; }
};
// Ties the name used by the clip's event to the method. The two strings must match, and at file
// scope the registration is made before a test runs.
MessageRegistration<WindowScript> regPlay("UIAnimationTestPlay", &WindowScript::Play);

TEST_F(UIAnimationTest, AnAnimatorKeysRectanglesGraphicsGroupsAndChildren) {
    auto* script = window->AddComponent<WindowScript>();
    auto* animator = window->AddComponent<Animator>();
    const char* show = R"({"parameters": {"open": "Bool"}, "defaultState": "hidden",
      "states": {
        "hidden": {},
        "show": {"clip": {"length": 1, "curves": [
          {"property": "canvasGroupAlpha", "keys": [[0, 0], [0.5, 1]]},
          {"path": "Button", "property": "anchoredPosition", "keys": [[0, -400, 0], [1, 0, 30]]},
          {"path": "Button", "property": "sizeDelta", "keys": [[0, 100, 40], [1, 300, 80]]},
          {"path": "Button", "property": "scale", "keys": [[0, 0.5, 0.5], [1, 1, 1]]},
          {"path": "Button", "property": "rotation", "keys": [[0, 0], [1, 90]]},
          {"path": "Button", "property": "color", "keys": [[0, "#000000"], [1, "#FF8000"]]},
          {"path": "Label", "property": "alpha", "keys": [[0, 0], [1, 0.5]]},
          {"path": "Badge", "property": "active", "keys": [[0, false], [0.5, true]]},
          {"path": "Button", "property": "look", "keys": [[0, "test/chest"], [0.5, "test/chest_open"]]}],
          "events": [{"time": 0.5, "method": "UIAnimationTestPlay"}]}},
        "hide": {"clip": {"length": 0.35}}},
      "transitions": [{"from": "hidden", "to": "show", "conditions": [{"bool": "open"}]},
                      {"from": "show", "to": "hide", "conditions": [{"bool": "open", "value": false}]}]})";
    auto c = AnimatorController::Parse(show, "window");
    ASSERT_TRUE(c);
    animator->SetController(c);
    // With the time scale at 0 below, the clip would stand still without this.
    animator->unscaledTime = true;
    world.time().timeScale = 0;  // a paused game's menu
    animator->SetBool("open", true);
    // This step only takes the transition and leaves the clip at its start. The five steps after
    // it bring the clip to 0.5 seconds, where the button's x is halfway from -400 to 0, at -200,
    // and the event fires.
    Step(1);
    ASSERT_EQ(animator->currentState(), "show");
    Step(5);
    EXPECT_NEAR(group->alpha(), 1, 1e-4f);
    EXPECT_NEAR(Rect(button).anchoredPosition().x, -200, 1e-3f);
    EXPECT_TRUE(badge->activeSelf());
    EXPECT_EQ(script->played, 1);
    // Now at 1.1 seconds of a one-second clip, where the last keys hold.
    Step(6);
    EXPECT_EQ(Rect(button).anchoredPosition(), (Vector2{0, 30}));
    EXPECT_EQ(Rect(button).sizeDelta(), (Vector2{300, 80}));
    UICanvas::ForceUpdateCanvases(world);
    EXPECT_FLOAT_EQ(Rect(button).width(), 300);
    EXPECT_FLOAT_EQ(button->transform().localScale().x, 1);
    EXPECT_NEAR(button->transform().localRotation().PlanarAngle(), 90, 1e-3f);
    // The hex pair 80 is 128, so green is 128 / 255 and not exactly a half.
    EXPECT_EQ(image->color(), (Color{1, 128 / 255.0f, 0, 1}));
    EXPECT_FLOAT_EQ(text->alpha(), 0.5f);
    EXPECT_EQ(image->lookName(), "test/chest_open");
    EXPECT_EQ(script->played, 1);  // once for the pass

    EXPECT_FLOAT_EQ(animator->StateLength("hide"), 0.35f);  // read before it plays
    animator->SetBool("open", false);
    Step(1);
    EXPECT_EQ(animator->currentState(), "hide");
    EXPECT_FLOAT_EQ(animator->currentClipLength(), 0.35f);
    EXPECT_TRUE(animator->Play("show"));  // jumps at once, to the clip's first pose
    // No step has run since Play, so these are the values of the keys at time 0.
    EXPECT_EQ(Rect(button).anchoredPosition(), (Vector2{-400, 0}));
    EXPECT_FLOAT_EQ(group->alpha(), 0);
    EXPECT_FALSE(badge->activeSelf());
    EXPECT_EQ(image->lookName(), "test/chest");
}

// --- tweens --------------------------------------------------------------------

TEST_F(UIAnimationTest, TweensReachTheirUIValues) {
    // Each case makes its tween from the fixture and reads back a single number, the one that is
    // compared with the end value.
    struct Case {
        const char* name;
        std::function<Tween(UIAnimationTest&)> make;
        std::function<float(UIAnimationTest&)> read;
        float end;
    };
    using T = UIAnimationTest;
    const Case cases[] = {
        {"anchored position",
         [](T& t) {
             return Tweens::AnchorPos(t.Rect(t.button), {50, 80}, 1);
         },
         [](T& t) { return t.Rect(t.button).anchoredPosition().y; }, 80},
        {"anchored x", [](T& t) { return Tweens::AnchorPosX(t.Rect(t.button), -60, 1); },
         [](T& t) { return t.Rect(t.button).anchoredPosition().x; }, -60},
        {"anchored y", [](T& t) { return Tweens::AnchorPosY(t.Rect(t.button), 20, 1); },
         [](T& t) { return t.Rect(t.button).anchoredPosition().y; }, 20},
        {"size",
         [](T& t) {
             return Tweens::SizeDelta(t.Rect(t.label), {200, 60}, 1);
         },
         [](T& t) { return t.Rect(t.label).sizeDelta().x; }, 200},
        {"image colour",
         [](T& t) {
             return Tweens::ColorTo(*t.image, {0, 0.5f, 1, 1}, 1);
         },
         [](T& t) { return t.image->color().r; }, 0},
        {"text fade", [](T& t) { return Tweens::Fade(*t.text, 0.2f, 1); }, [](T& t) { return t.text->alpha(); }, 0.2f},
        {"fill", [](T& t) { return Tweens::FillAmount(*t.image, 0.25f, 1); },
         [](T& t) { return t.image->fillAmount(); }, 0.25f},
        {"group fade", [](T& t) { return Tweens::Fade(*t.group, 0, 1); }, [](T& t) { return t.group->alpha(); }, 0},
    };
    for (const Case& c : cases) {
        // Read before the tween is made, because the cases share their elements. The first case
        // leaves the button's y at 80, so the "anchored y" case runs from 80 to 20 and has to pass
        // 50 halfway.
        const float start = c.read(*this);
        // With linear easing half the time is half the way, which the midpoint check relies on.
        Tween tw = c.make(*this).SetEase(Ease::Linear);
        Step(5);
        EXPECT_NEAR(c.read(*this), (start + c.end) / 2, 1e-4f) << c.name;
        Step(6);
        EXPECT_FLOAT_EQ(c.read(*this), c.end) << c.name;
        // The handle can still be asked after its tween has finished.
        EXPECT_TRUE(tw.IsComplete()) << c.name;
    }
}

TEST_F(UIAnimationTest, ABackOutSlideOnUnscaledTimeOvershootsAndEndsOnItsTarget) {
    RectTransform& rt = Rect(button);
    rt.SetAnchoredPosition({-400, 10});
    RectTransform& still = Rect(label);
    still.SetAnchoredPosition({-400, 0});
    Tweens::AnchorPosX(rt, 0, 0.2f).SetEase(Ease::OutBack).SetUpdate(true);
    // The control: the same slide without SetUpdate, which must not move while the time scale is
    // 0.
    Tweens::AnchorPosX(still, 0, 0.2f).SetEase(Ease::OutBack);  // on game time
    world.time().timeScale = 0;
    float most = -400;
    // Six frames of 0.04 make 0.24 seconds, just past the 0.2 of the slide. The frames are short
    // so that some fall inside the overshoot, where one long frame would land on the end and miss
    // it.
    for (int i = 0; i < 6; ++i) {
        Frames(1, 0.04);
        most = std::max(most, rt.anchoredPosition().x);
    }
    EXPECT_GT(most, 0);  // back-out passes its target before it settles
    // The tween drives x alone, so y keeps the 10 it was given.
    EXPECT_EQ(rt.anchoredPosition(), (Vector2{0, 10}));
    EXPECT_EQ(still.anchoredPosition().x, -400);
}

TEST_F(UIAnimationTest, PunchesAndShakesOfAnElementEndAtRestAndAKilledTweenStopsWhereItIs) {
    RectTransform& rt = Rect(button);
    // Neither part is zero, so a tween that ended at the origin instead of at the rest position
    // would be noticed.
    const Vector2 rest{12.5f, -7.25f};
    rt.SetAnchoredPosition(rest);
    struct Case {
        const char* name;
        std::function<Tween(RectTransform&)> make;
    };
    const Case cases[] = {
        {"punch",
         [](RectTransform& r) {
             return Tweens::PunchAnchorPos(r, {30, 0}, 0.5f, 10, 1);
         }},
        {"shake", [](RectTransform& r) { return Tweens::ShakeAnchorPos(r, 0.5f, 20, 10, 90); }},
        {"snapped shake",
         [](RectTransform& r) {
             return Tweens::ShakeAnchorPos(r, 0.5f, {20, 5}, 10, 90, true);
         }},
        {"scale punch",
         [](RectTransform& r) {
             return Tweens::PunchScale(r.transform(), {0.3f, 0.3f, 0}, 0.5f);
         }},
    };
    for (const Case& c : cases) {
        // Each tween takes its rest pose from the element as it finds it, so a case that did not
        // end at rest would also upset the next one.
        Tween tw = c.make(rt).SetUpdate(true).SetEase(Ease::Linear);
        Step(2);
        // At 0.2 of 0.5 seconds something must be off its rest. The last case moves the scale and
        // not the position, so either one counts.
        EXPECT_TRUE(rt.anchoredPosition() != rest || button->transform().localScale().x != 1) << c.name;
        // 0.6 seconds in all, past the 0.5 of each case.
        Step(4);
        EXPECT_FALSE(tw.IsActive()) << c.name;
        EXPECT_EQ(rt.anchoredPosition(), rest) << c.name;
        EXPECT_EQ(button->transform().localScale(), Vector3::one()) << c.name;
    }

    // Killed by its element's object: it stays where it was.
    Tweens::AnchorPos(rt, {100, 0}, 1).SetEase(Ease::Linear);
    Tweens::Fade(*group, 0, 1).SetEase(Ease::Linear);
    Step(4);
    // The result is the number of tweens stopped. Only the move belongs to the button, since the
    // fade acts on the window's group, and the finished tweens of the loop are not counted.
    EXPECT_EQ(Tweens::Kill(*button), 1);
    Vector2 at = rt.anchoredPosition();
    // Takes the fade to 1.4 seconds, past its one-second length, while the killed move has to stay
    // put.
    Step(10);
    EXPECT_EQ(rt.anchoredPosition(), at);
    EXPECT_NEAR(group->alpha(), 0, 1e-4f);  // another object's tween goes on
}

TEST_F(UIAnimationTest, AuthoredTweensOfUIKinds) {
    using K = TweenAnimation::Kind;
    GameObject* driver = world.CreateGameObject("Driver");
    driver->SetActive(false);  // set up before it is enabled, as a template is
    // Adds a tween component to whichever object driver points to at the time of the call. It is
    // captured by reference, so after driver is reassigned below the same helper fills the second
    // object.
    auto add = [&](K kind, GameObject* target) {
        auto* a = driver->AddComponent<TweenAnimation>();
        a->kind = kind;
        a->target = MakeRef(target);
        a->duration = 0.5f;
        return a;
    };
    TweenAnimation* move = add(K::AnchorPos, button);
    move->endValue = {0, 50, 0};
    move->relative = true;
    move->unscaledTime = true;
    // The kind does not say what is faded, the target does: the window has a CanvasGroup and no
    // graphic of its own.
    add(K::Fade, window)->endAlpha = 0.25f;  // the group, not a graphic
    // For a fill, endAlpha holds the fill amount to reach.
    add(K::Fill, button)->endAlpha = 0;
    add(K::Color, label)->endColor = Color::red();
    driver->SetActive(true);
    Rect(button).SetAnchoredPosition({10, 0});  // relative moves count from where they are made
    Step(6);
    // The move was made when the driver was switched on, with the button at (0, 0), so it ends at
    // (0, 50). Had it counted from the (10, 0) set afterwards, it would have ended at (10, 50).
    EXPECT_EQ(Rect(button).anchoredPosition(), (Vector2{0, 50}));
    EXPECT_FLOAT_EQ(group->alpha(), 0.25f);
    EXPECT_FLOAT_EQ(image->fillAmount(), 0);
    EXPECT_EQ(text->color(), Color::red());

    // Has to exist before the driver is switched on, because the message is expected from that
    // call, with no step after it.
    LogCapture log;
    driver = world.CreateGameObject("Driver2");
    driver->SetActive(false);
    // Made through the world and not through Element(), so this target has no RectTransform for
    // the shake to move.
    add(K::ShakeAnchorPos, world.CreateGameObject("Plain"));
    driver->SetActive(true);
    EXPECT_TRUE(log.Contains("has no UI rectangle"));
}

}  // namespace
