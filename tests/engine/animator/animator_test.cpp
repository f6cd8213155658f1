/*
 * Parses small JSON controllers, hands them to an Animator on a three-level object tree, moves
 * time on by known steps and compares the poses, states, recorded calls and log lines with values
 * worked out by hand. Most steps go straight through Advance; the unscaled-time test runs whole
 * world frames instead, because game time is what it examines. The event methods and extra curve
 * properties are registered at namespace scope, so their names exist before a controller that uses
 * them is parsed. The last two tests need no object and check what the parser refuses and what
 * clip lengths it works out.
 */
#include "engine/animator/Animator.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/sequence/Messages.h"
#include "support/TestSupport.h"

using namespace engine;

namespace {

// A chest: a lid child that turns and tints, a glow that switches on, the
// body's look swapped, and events that call the chest's methods.
constexpr const char* kChest = R"({
  "parameters": {"open": "Trigger", "moving": "Bool", "mode": "Int"},
  "defaultState": "idle",
  "clips": {
    "opening": {"length": 1,
      "curves": [
        {"path": "Lid", "property": "rotation", "keys": [[0, 0], [0.5, -40]]},
        {"path": "Lid", "property": "color", "keys": [[0, "#FFFFFF"], [1, 0, 0, 1, 0.5]]},
        {"path": "Lid/Glow", "property": "active", "keys": [[0, false], [0.5, true]]},
        {"path": "", "property": "look", "keys": [[0, "c/closed"], [0.6, "c/open"]]},
        {"path": "", "property": "position", "keys": [[0, 0, 0], [1, 2, 4]]}],
      "events": [{"time": 0.25, "method": "ChestSound", "text": "creak"}, {"time": 0.75, "method": "ChestDrop"},
                 {"time": 0.75, "method": "ChestTilt", "float": 0.5}]}
  },
  "states": {
    "idle": {"clip": {"loop": true, "frames": [{"look": "c/closed", "time": 0.5}]}},
    "opening": {"clip": "opening"},
    "open": {"clip": {"frames": [{"look": "c/open", "time": 1}]}},
    "walk": {"clip": {"loop": true, "frames": [{"look": "c/walk1", "time": 0.1}, {"look": "c/walk2", "time": 0.1}]}},
    "mode3": {}
  },
  "transitions": [
    {"from": "idle", "to": "opening", "conditions": [{"trigger": "open"}]},
    {"from": "opening", "to": "open", "exitTime": 1},
    {"from": "*", "to": "walk", "conditions": [{"bool": "moving"}]},
    {"from": "walk", "to": "idle", "conditions": [{"bool": "moving", "value": false}]},
    {"from": "idle", "to": "mode3", "conditions": [{"int": "mode", "equals": 3}]},
    {"from": "mode3", "to": "idle", "conditions": [{"int": "mode", "less": 3}]}
  ]})";

// Receives the clip events and writes each call down as text, in the order it came. Comparing the
// whole list checks order, arguments and repeats at once, which a counter per method could not do.
struct Chest : Component {
    std::vector<std::string> calls;
    void Sound(std::string_view tag) { calls.push_back("sound:" + std::string(tag)); }
    void Drop() { calls.push_back("drop"); }
    // std::to_string gives six decimals, so 0.5 becomes "0.500000"; the first four characters
    // leave "0.50", which is what the tests compare with.
    void Tilt(float by) { calls.push_back("tilt:" + std::to_string(by).substr(0, 4)); }
};
// The name in quotes is what a clip's "method" refers to; it need not match the C++ name. These
// objects are built during static initialisation, ahead of the tests, and must be: Parse refuses
// an event whose method no class has registered.
MessageRegistration<Chest> regSound("ChestSound", &Chest::Sound);
MessageRegistration<Chest> regDrop("ChestDrop", &Chest::Drop);
MessageRegistration<Chest> regTilt("ChestTilt", &Chest::Tilt);

// The least a concrete Renderer needs. It gives the lid a colour and an alpha for the "color"
// curve to write, while drawing nothing.
class Box : public Renderer {
public:
    void Draw(DrawContext&) override {}
};

class AnimatorTest : public testing_support::WorldTest {
protected:
    // The names and parents must match the curve paths in kChest: "Lid" is a child of the chest,
    // "Lid/Glow" a child of that, and the empty path is the chest itself. The controller goes in
    // last, when the children and components it poses are there. The parse is checked with EXPECT
    // because gtest's ASSERT macros can't be used in a constructor.
    AnimatorTest() {
        go = world.CreateGameObject("Chest");
        look = go->AddComponent<LookRenderer>();
        chest = go->AddComponent<Chest>();
        lid = world.CreateGameObject("Lid", go);
        lidBox = lid->AddComponent<Box>();
        glow = world.CreateGameObject("Glow", lid);
        animator = go->AddComponent<Animator>();
        auto c = AnimatorController::Parse(kChest, "chest");
        EXPECT_TRUE(c);
        animator->SetController(c);
    }
    // The lid's own turn relative to the chest, in the same unit and sign as the numbers of the
    // "rotation" keys.
    float LidTurn() const { return lid->transform().localRotation().PlanarAngle(); }

    GameObject* go;
    GameObject* lid;
    GameObject* glow;
    LookRenderer* look;
    Box* lidBox;
    Chest* chest;
    Animator* animator;
    // As a member it is built before the constructor's body runs, so it already captures when the
    // first controller sets a look.
    LogCapture quiet;  // the test looks are not in content
};

// Walks through the chest's graph. The step that takes a transition does not count towards the new
// state: after the trigger, "opening" starts at 0, so a further 0.5 gives a normalized time of
// 0.5, not 0.6. An exit time is checked after the step is added: 0.5 + 0.6 passes 1, and "open" is
// current within the same Advance.
TEST_F(AnimatorTest, TriggerBoolAndIntegerParametersMoveBetweenStates) {
    EXPECT_EQ(animator->currentState(), "idle");
    EXPECT_EQ(look->lookName(), "c/closed");
    animator->Advance(2);
    EXPECT_EQ(animator->currentState(), "idle");

    animator->SetTrigger("open");
    animator->Advance(0.1f);
    EXPECT_EQ(animator->currentState(), "opening");
    EXPECT_FLOAT_EQ(animator->currentClipLength(), 1);
    animator->Advance(0.5f);
    EXPECT_NEAR(animator->normalizedTime(), 0.5f, 1e-5f);
    animator->Advance(0.6f);  // has exit time: leaves at its end
    EXPECT_EQ(animator->currentState(), "open");
    EXPECT_EQ(look->lookName(), "c/open");

    animator->SetBool("moving", true);
    // Enters "walk" at time 0. The next 0.1 lands exactly on the border between the two frames,
    // which already belongs to the second. Another 0.1 completes the round of 0.2 and shows the
    // first frame again, while stateTime goes on counting and reads 0.2.
    animator->Advance(0.05f);
    EXPECT_EQ(animator->currentState(), "walk");
    animator->Advance(0.1f);
    EXPECT_EQ(look->lookName(), "c/walk2");
    animator->Advance(0.1f);  // loops round; "*" never re-enters the state it is in
    EXPECT_EQ(look->lookName(), "c/walk1");
    EXPECT_NEAR(animator->stateTime(), 0.2f, 1e-5f);

    // "moving" has to be false for the rest of the test, or the "*" transition would pull the
    // chest back into "walk". Mode 2 does not meet "equals 3", so idle holds until the 3 is set;
    // mode 1 then meets "less 3" and leads back. "mode3" has no clip, hence its length of 0.
    animator->SetBool("moving", false);
    animator->SetInteger("mode", 2);
    animator->Advance(0.1f);
    EXPECT_EQ(animator->currentState(), "idle");
    animator->SetInteger("mode", 3);
    animator->Advance(0.1f);
    EXPECT_EQ(animator->currentState(), "mode3");
    EXPECT_FLOAT_EQ(animator->currentClipLength(), 0);
    animator->SetInteger("mode", 1);
    animator->Advance(0.1f);
    EXPECT_EQ(animator->currentState(), "idle");
}

// A trigger stays set over frames and over a change of state by Play, until a transition consumes
// it or ResetTrigger clears it. Here it is set in "open", survives the jump to "idle" and fires
// there; a second visit to "idle" finds it gone.
TEST_F(AnimatorTest, ATriggerWaitsUntilATransitionUsesIt) {
    animator->Play("open");
    animator->SetTrigger("open");  // no transition from "open" uses it
    animator->Advance(0.1f);
    EXPECT_EQ(animator->currentState(), "open");
    animator->Play("idle");
    animator->Advance(0.1f);
    EXPECT_EQ(animator->currentState(), "opening");
    animator->Play("idle");
    animator->Advance(0.1f);
    EXPECT_EQ(animator->currentState(), "idle");  // used up

    animator->SetTrigger("open");
    animator->ResetTrigger("open");
    animator->Advance(0.1f);
    EXPECT_EQ(animator->currentState(), "idle");
}

// Checks the interpolation by hand at 0.25 s. The lid is half way to its key at 0.5, so -20. Red
// has gone a quarter of the way from 1 to 0, giving 0.75, and alpha a quarter from 1 to 0.5,
// giving 0.875; blue is 1 in both keys. The position's y is a quarter of 4.
TEST_F(AnimatorTest, ClipsKeyTheObjectAndItsChildrenByPath) {
    animator->Play("opening");
    EXPECT_FALSE(glow->activeSelf());  // the pose of time 0 is set on entry
    animator->Advance(0.25f);
    EXPECT_NEAR(LidTurn(), -20, 1e-3f);
    EXPECT_NEAR(lidBox->color().b, 1, 1e-5f);
    EXPECT_NEAR(lidBox->color().r, 0.75f, 1e-5f);
    EXPECT_NEAR(lidBox->alpha(), 0.875f, 1e-5f);
    EXPECT_NEAR(go->transform().localPosition().y, 1, 1e-5f);
    EXPECT_FALSE(glow->activeSelf());
    EXPECT_EQ(look->lookName(), "c/closed");
    // Now at 0.55: past the glow's key at 0.5 but short of the look's at 0.6. Looks step like
    // flags, so the body still shows the closed one until the next 0.1 carries it over.
    animator->Advance(0.3f);
    EXPECT_NEAR(LidTurn(), -40, 1e-3f);  // holds after its last key
    EXPECT_TRUE(glow->activeSelf());     // flags step at their key
    EXPECT_EQ(look->lookName(), "c/closed");
    animator->Advance(0.1f);
    EXPECT_EQ(look->lookName(), "c/open");
}

// With a time of 0, CrossFade behaves like a jump: the state, its look and the end of the
// transition are visible without another Advance. With a longer time the new state's clip blends
// in over the steps that follow.
TEST_F(AnimatorTest, CrossFadesAtOnceOrBlendOverTheirTime) {
    animator->Play("opening");
    animator->Advance(0.5f);
    EXPECT_TRUE(animator->CrossFade("idle", 0));
    EXPECT_EQ(animator->currentState(), "idle");
    EXPECT_FALSE(animator->isInTransition());
    EXPECT_EQ(look->lookName(), "c/closed");

    // A timed fade: the numbers both clips key blend, what only the old one
    // keys follows it, the new clip's looks show at once.
    const char* fades = R"({
      "states": {
        "a": {"clip": {"length": 2, "curves": [{"path": "", "property": "scale", "keys": [[0, 1, 1], [2, 3, 3]]},
                                            {"path": "Lid", "property": "rotation", "keys": [[0, 0], [2, 90]]}]}},
        "b": {"clip": {"length": 2, "curves": [{"path": "", "property": "scale", "keys": [[0, 5, 5], [2, 5, 5]]},
                                            {"path": "", "property": "look", "keys": [[0, "c/b"]]}]}}
      }})";
    animator->SetController(AnimatorController::Parse(fades, "fades"));
    // Half way through "a", the scale from 1 to 3 stands at 2 and the lid at 45 degrees.
    animator->Advance(1);
    EXPECT_NEAR(go->transform().localScale().x, 2, 1e-5f);
    animator->CrossFade("b", 0.5f);
    EXPECT_TRUE(animator->isInTransition());
    EXPECT_EQ(look->lookName(), "c/b");
    // The old clip keeps running during the fade: at 1.25 s its scale is 2.25, and half way to 5
    // that is 3.625. Only "a" keys the lid, so it gets the plain value, 90 * 1.25 / 2 = 56.25,
    // with no weight applied.
    animator->Advance(0.25f);  // old at 2.25, new at 5, half way
    EXPECT_NEAR(go->transform().localScale().x, 3.625f, 1e-4f);
    EXPECT_NEAR(LidTurn(), 56.25f, 1e-3f);
    // The step that completes the fade no longer poses the old clip. At 1.5 s "a" would turn the
    // lid to 67.5, yet it is still at 56.25 below.
    animator->Advance(0.25f);
    EXPECT_FALSE(animator->isInTransition());
    EXPECT_NEAR(go->transform().localScale().x, 5, 1e-5f);
    animator->Advance(0.25f);
    EXPECT_NEAR(LidTurn(), 56.25f, 1e-3f);  // no longer keyed: stays where the fade left it
}

// An event fires when a step passes its time, however long the step is. Going from 0.3 by 2
// crosses the two events at 0.75 and the clip's end together: both calls come, in the order the
// clip lists them, before the exit to "open" is seen.
TEST_F(AnimatorTest, EventsCallRegisteredMethodsWithTheirTextOrFloat) {
    animator->Play("opening");
    animator->Advance(0.2f);
    EXPECT_TRUE(chest->calls.empty());
    animator->Advance(0.1f);
    EXPECT_EQ(chest->calls, (std::vector<std::string>{"sound:creak"}));
    animator->Advance(2);  // one frame over the drop and the end: the drop still comes
    EXPECT_EQ(chest->calls, (std::vector<std::string>{"sound:creak", "drop", "tilt:0.50"}));
    EXPECT_EQ(animator->currentState(), "open");

    // Looping clips call theirs every round; an event at time 0 comes on entry.
    const char* loop = R"({"states": {"spin": {"clip": {"loop": true, "length": 1,
        "events": [{"time": 0, "method": "ChestDrop"}, {"time": 0.5, "method": "ChestSound", "text": "tick"}]}}}})";
    // Cleared before the new controller goes in, so that the drop that comes with entering "spin"
    // is counted.
    chest->calls.clear();
    animator->SetController(AnimatorController::Parse(loop, "loop"));
    animator->speed = 2;
    animator->Advance(0.5f);  // one round at double speed
    // 0.5 s at speed 2 covers the clip from 0 to 1: the drop on entry, the tick at 0.5, then the
    // drop of the second round, which begins exactly at 1.
    EXPECT_EQ(chest->calls, (std::vector<std::string>{"drop", "sound:tick", "drop"}));
    // Moves to 1.4, between events. The next 0.05 counts double and reaches 1.5, the second
    // round's tick.
    animator->Advance(0.2f);
    EXPECT_EQ(chest->calls.size(), 3u);
    animator->Advance(0.05f);
    EXPECT_EQ(chest->calls.back(), "sound:tick");
}

// Event methods may change the animator that is calling them. Jump plays "b" from the event at
// 0.1, and although the same step also passes 0.2, the drop there must not come, because its state
// has been left.
TEST_F(AnimatorTest, AnEventThatChangesStateEndsTheFrameOfTheOldOne) {
    struct Jumper : Component {
        void Jump() { GetComponent<Animator>()->Play("b"); }
    };
    // A static local is built when control first reaches it, so it has to stand above the Parse
    // that needs its name. It is built once per process, even if the test is repeated.
    static MessageRegistration<Jumper> reg("AnimatorTestJump", &Jumper::Jump);
    go->AddComponent<Jumper>();
    const char* text = R"({"states": {
        "a": {"clip": {"length": 1, "events": [{"time": 0.1, "method": "AnimatorTestJump"},
                                               {"time": 0.2, "method": "ChestDrop"}]}},
        "b": {"clip": {"length": 1}}}})";
    animator->SetController(AnimatorController::Parse(text, "jump"));
    animator->Advance(0.5f);
    EXPECT_EQ(animator->currentState(), "b");
    EXPECT_TRUE(chest->calls.empty());

    // A method that gives the animator another controller, while the event's
    // text still goes on to a second receiver: the old clip lives to the end.
    struct Swapper : Component {
        // Runs inside the Advance that fired the event and replaces the controller whose clip is
        // being played.
        void Swap(std::string_view) {
            GetComponent<Animator>()->SetController(AnimatorController::Parse(R"({"states": {"z": {}}})", "z"));
        }
    };
    // Two classes are registered under one method name, so a single event reaches both. The text
    // arrives as a string_view, which owns nothing, so it must stay valid until the last receiver
    // has run.
    static MessageRegistration<Swapper> swap("AnimatorTestSwap", &Swapper::Swap);
    static MessageRegistration<Chest> hear("AnimatorTestSwap", &Chest::Sound);
    go->AddComponent<Swapper>();
    // Added after the Swapper on purpose: its turn comes once the controller has been replaced.
    // Were the old clip destroyed by the swap, the text it copies into its list would no longer be
    // there.
    auto* late = go->AddComponent<Chest>();  // hears it after the swap
    animator->SetController(AnimatorController::Parse(R"({"states": {"a": {"clip": {"length": 1,
        "events": [{"time": 0.1, "method": "AnimatorTestSwap", "text": "bye"}]}}}})",
                                                      "swap"));
    animator->Advance(0.5f);
    EXPECT_EQ(animator->currentState(), "z");
    EXPECT_EQ(late->calls, (std::vector<std::string>{"sound:bye"}));
}

TEST_F(AnimatorTest, EnablingStartsOverAndUnknownNamesAreLogged) {
    animator->SetBool("moving", true);
    animator->SetInteger("mode", 3);
    // Two transitions out of "idle" hold here, "*" to "walk" and "idle" to "mode3". The one to
    // "walk" is taken; it is also the earlier of the two in kChest.
    animator->Advance(0.1f);
    EXPECT_EQ(animator->currentState(), "walk");
    // Switching the object off and on puts the animator back in its default state and its
    // parameters back to false and 0, so whoever set them has to set them again.
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_EQ(animator->currentState(), "idle");
    EXPECT_FALSE(animator->GetBool("moving"));
    EXPECT_EQ(animator->GetInteger("mode"), 0);

    EXPECT_TRUE(animator->HasParameter("mode"));
    EXPECT_FALSE(animator->HasParameter("speed"));
    // A fresh capture, so that the count covers just the five calls below: a parameter of the
    // wrong type, an unknown one, another wrong type, and two unknown states. Each logs one
    // warning and changes nothing; the chest is still in "idle" at the end.
    LogCapture log;
    animator->SetTrigger("moving");  // a bool, not a trigger
    animator->SetBool("nope", true);
    animator->SetInteger("open", 1);
    EXPECT_FALSE(animator->Play("flying"));
    EXPECT_FALSE(animator->CrossFade("flying", 0));
    EXPECT_EQ(log.Count(LogLevel::Warning), 5);
    EXPECT_TRUE(log.Contains("has no state 'flying'"));
    EXPECT_EQ(animator->currentState(), "idle");
}

// Once a clip that does not loop has set its last key, the animator leaves the object alone, so
// other code can move it. Entering the state again, by Play or by enabling the object, poses it
// from time 0 even though the state's name is the same.
TEST_F(AnimatorTest, AClipHeldAtItsEndSetsNothingAgainUntilItIsPlayedAnew) {
    auto c = AnimatorController::Parse(R"({"defaultState": "rise", "clips": {"rise": {"length": 1,
        "curves": [{"path": "", "property": "position", "keys": [[0, 0, 0], [1, 2, 4]]}]}},
        "states": {"rise": {"clip": "rise"}}, "transitions": []})", "rise");
    ASSERT_TRUE(c);
    animator->SetController(c);
    animator->Advance(0.5f);
    EXPECT_NEAR(go->transform().localPosition().y, 2, 1e-4f);
    // Reaches 1.1, past the end: this step still has to set the last key, since the one before
    // stopped at 0.5.
    animator->Advance(0.6f);
    EXPECT_NEAR(go->transform().localPosition().y, 4, 1e-4f) << "its last key, once";
    go->transform().SetLocalPosition({9, 9, 0});
    animator->Advance(0.1f);
    EXPECT_NEAR(go->transform().localPosition().y, 9, 1e-4f) << "the pose did not change: nothing was set";
    animator->Play("rise");
    EXPECT_NEAR(go->transform().localPosition().y, 0, 1e-4f) << "played anew, it poses again";
    go->transform().SetLocalPosition({9, 9, 0});
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_NEAR(go->transform().localPosition().y, 0, 1e-4f) << "and so when enabled again";
}

// A component of a library the animator does not link, keyed through the
// properties it registers, and a tint that serves objects without a renderer.
struct Gauge : Component {
    Vector2 offset;
    Color tint = Color::white();
};
// The lambda is called on the spot, so the properties are registered during static initialisation;
// the constant exists just to make that happen. The number after each name says how many floats a
// key holds and so how far the setter may read from v. A setter returns whether the object had a
// Gauge to take the value.
const bool gaugeRegistered = [] {
    AnimatorProperties::Register("animatorTestOffset", 2, [](GameObject& go, const float* v) {
        auto* g = go.GetComponent<Gauge>();
        if (g) g->offset = {v[0], v[1]};
        return g != nullptr;
    });
    AnimatorProperties::Register("color", 4, [](GameObject& go, const float* v) {
        auto* g = go.GetComponent<Gauge>();
        if (g) g->tint = {v[0], v[1], v[2], v[3]};
        return g != nullptr;
    });
    // Writes the alpha alone, while "color" writes all four numbers. On an object keyed by both,
    // the one applied later decides the alpha.
    AnimatorProperties::Register("alpha", 1, [](GameObject& go, const float* v) {
        auto* g = go.GetComponent<Gauge>();
        if (g) g->tint.a = v[0];
        return g != nullptr;
    });
    return true;
}();

// Registered properties go through the same steps as built-in ones: the pose on entry,
// interpolation, holding at the end and cross-fading.
TEST_F(AnimatorTest, AddedPropertiesAndTintsReachComponentsWithoutARenderer) {
    Gauge* gauge = glow->AddComponent<Gauge>();
    glow->SetActive(true);
    const char* text = R"({"states": {
        "in": {"clip": {"length": 1, "curves": [
          {"path": "Lid/Glow", "property": "animatorTestOffset", "keys": [[0, -300, 0], [0.5, 0, 20]]},
          {"path": "Lid/Glow", "property": "color", "keys": [[0, "#000000"], [1, "#FFFFFF80"]]},
          {"path": "Lid/Glow", "property": "alpha", "keys": [[0, 0], [1, 0.25]]},
          {"path": "Lid", "property": "animatorTestOffset", "keys": [[0, 1, 1]]}]}},
        "out": {"clip": {"length": 1, "curves": [
          {"path": "Lid/Glow", "property": "animatorTestOffset", "keys": [[0, 100, 100]]}]}}}})";
    auto c = AnimatorController::Parse(text, "gauge");
    ASSERT_TRUE(c);
    animator->SetController(c);
    EXPECT_EQ(gauge->offset, (Vector2{-300, 0}));  // the pose of time 0 on entry
    // Half way to the offset's key at 0.5: x from -300 to -150, y from 0 to 10. The colour curve
    // alone would leave an alpha near 0.88; the alpha curve replaces it with a quarter of 0.25,
    // which is 0.0625.
    animator->Advance(0.25f);
    EXPECT_NEAR(gauge->offset.x, -150, 1e-3f);
    EXPECT_NEAR(gauge->offset.y, 10, 1e-3f);
    EXPECT_NEAR(gauge->tint.r, 0.25f, 1e-4f);
    EXPECT_NEAR(gauge->tint.a, 0.0625f, 1e-4f);  // the alpha curve comes after the colour's
    EXPECT_EQ(lidBox->color(), Color::white());   // "Lid" has a renderer but no gauge: nothing keyed
    animator->Advance(1);
    EXPECT_EQ(gauge->offset, (Vector2{0, 20}));

    animator->CrossFade("out", 1);  // added numbers blend like built-in ones
    // Half way through the fade, "in" is held at (0, 20) and "out" at (100, 100), so the mean is
    // (50, 60).
    animator->Advance(0.5f);
    EXPECT_NEAR(gauge->offset.x, 50, 1e-3f);
    EXPECT_NEAR(gauge->offset.y, 60, 1e-3f);

    LogCapture log;
    // The key has a time and one number where the property was registered with two. The count
    // given to Register is what the parser checks keys against.
    EXPECT_FALSE(AnimatorController::Parse(
        R"({"states": {"a": {"clip": {"curves": [{"property": "animatorTestOffset", "keys": [[0, 1]]}]}}}})", "w"));
    EXPECT_TRUE(log.Contains("a key is [time, and 2 numbers]"));
    AnimatorProperties::Register("animatorTestOffset", 3, [](GameObject&, const float*) { return true; });
    EXPECT_TRUE(log.Contains("registered with 2 numbers, not 3"));
}

// Covers a window that must open while the game is paused. With a time scale of 0 the transition
// is still taken, but the clip stays at its first key; with unscaledTime set it follows the
// frames' own length.
TEST_F(AnimatorTest, AnUnscaledAnimatorRunsWhileTimeStandsStill) {
    const char* text = R"({"parameters": {"open": "Bool"}, "states": {
        "hidden": {},
        "show": {"clip": {"length": 0.5, "curves": [{"property": "scale", "keys": [[0, 0, 0], [0.5, 1, 1]]}],
                          "events": [{"time": 0.4, "method": "ChestDrop"}]}}},
      "transitions": [{"from": "hidden", "to": "show", "conditions": [{"bool": "open"}]}]})";
    animator->SetController(AnimatorController::Parse(text, "window"));
    world.time().timeScale = 0;
    animator->SetBool("open", true);
    Frames(3, 0.1);
    EXPECT_EQ(animator->currentState(), "show");
    EXPECT_EQ(go->transform().localScale().x, 0);  // on game time it stands still
    EXPECT_FLOAT_EQ(animator->stateTime(), 0);

    animator->unscaledTime = true;
    EXPECT_FLOAT_EQ(animator->currentClipLength(), 0.5f);
    // Two frames of 0.1 make 0.2 of a clip of 0.5, so the scale is 0.4. Four more reach 0.6, past
    // both the event at 0.4 and the end, where the clip is held.
    Frames(2, 0.1);
    EXPECT_NEAR(go->transform().localScale().x, 0.4f, 1e-4f);
    Frames(4, 0.1);
    EXPECT_EQ(go->transform().localScale().x, 1);
    EXPECT_EQ(chest->calls, (std::vector<std::string>{"drop"}));  // once for the pass, not once a frame after
    EXPECT_TRUE(animator->IsAtEnd());

    // Unlike a "*" transition, Play does enter the state that is already current. It also arms the
    // event again: five more frames pass 0.4 and bring the second drop.
    EXPECT_TRUE(animator->Play("show"));  // jumps back to the start at once
    EXPECT_EQ(go->transform().localScale().x, 0);
    EXPECT_FLOAT_EQ(animator->stateTime(), 0);
    Frames(5, 0.1);
    EXPECT_EQ(chest->calls.size(), 2u);
}

TEST(AnimatorControllerTest, BadFilesAreRefusedWithTheReason) {
    struct Case {
        const char* text;
        const char* logged;
    };
    // Pairs a faulty controller with a part of the message it must cause. The misspelt "lenght" is
    // intended: an unknown key is refused, not ignored. A trigger condition on a Bool parameter
    // reports the same reason as one on a missing parameter.
    const Case cases[] = {
        {R"({"states": {"a": {"clip": {"length": 1, "events": [{"time": 0.5, "method": "NoSuchMethod"}]}}}})",
         "event 'NoSuchMethod': no class registers the method"},
        {R"({"states": {"a": {"clip": {"length": 1, "events": [{"time": 0.5, "method": "ChestDrop", "text": "x"}]}}}})",
         "the method takes no text"},
        {R"({"states": {"a": {"clip": {"length": 1, "events": [{"time": 0.5, "method": "ChestSound", "float": 2}]}}}})",
         "the method takes no float"},
        {R"({"states": {"a": {"clip": {"length": 1,
             "events": [{"time": 0.5, "method": "ChestTilt", "float": 2, "text": "x"}]}}}})",
         "the method takes no text"},
        {R"({"states": {"a": {"clip": {"length": 1, "events": [{"time": 2, "method": "ChestDrop"}]}}}})",
         "comes after the clip's end"},
        {R"({"states": {"a": {}}, "transitions": [{"from": "a", "to": "a", "conditions": [{"trigger": "go"}]}]})",
         "no trigger parameter 'go'"},
        {R"({"parameters": {"go": "Bool"}, "states": {"a": {}},
             "transitions": [{"from": "a", "to": "a", "conditions": [{"trigger": "go"}]}]})",
         "no trigger parameter 'go'"},
        {R"({"parameters": {"n": "Int"}, "states": {"a": {}},
             "transitions": [{"from": "a", "to": "a", "conditions": [{"int": "n", "above": 2}]}]})",
         "an int condition is"},
        {R"({"parameters": {"go": "Float"}, "states": {"a": {}}})", "parameter 'go' is"},
        {R"({"states": {"a": {}}, "transitions": [{"from": "a", "to": "b", "exitTime": 1}]})", "no state 'b'"},
        {R"({"states": {"a": {}}, "transitions": [{"from": "a", "to": "a"}]})", "has no condition and no exit time"},
        {R"({"states": {"a": {"clip": "missing"}}})", "no clip 'missing'"},
        {R"({"states": {"a": {"clip": {"curves": [{"property": "size", "keys": [[0, 1]]}]}}}})", "no property 'size'"},
        {R"({"states": {"a": {"clip": {"curves": [{"property": "scale", "keys": [[0, 1]]}]}}}})",
         "a key is [time, x, y] or [time, x, y, z]"},
        {R"({"states": {"a": {"clip": {"curves": [{"property": "alpha", "keys": [[1, 1], [0, 0]]}]}}}})",
         "keys must be in time order"},
        {R"({"states": {"a": {"clip": {"curves": [{"property": "color", "keys": [[0, "red"]]}]}}}})",
         "a key is [time, \"#RRGGBB\"]"},
        {R"({"states": {"a": {"clip": {"lenght": 1}}}})", "has no 'lenght'"},
        {R"({"states": {"a": {}}, "defaultState": "b"})", "the default state 'b' does not exist"},
        {R"({"states": {}})", "'states' must name at least one state"},
        {R"({"states": )", "not valid JSON"},
    };
    for (const Case& c : cases) {
        // Made anew for each case, so a reason logged for an earlier text can't satisfy a later
        // one.
        LogCapture log;
        EXPECT_FALSE(AnimatorController::Parse(c.text, "bad")) << c.text;
        EXPECT_TRUE(log.Contains(c.logged)) << c.text;
        EXPECT_TRUE(log.Contains("Animator 'bad' refused")) << c.text;
    }
}

// Without a "length", frames add up, 0.2 + 0.3 = 0.5, while curves and events give the latest time
// among them, here the key at 0.7 and not the event at 0.4. A written length wins: 3, though the
// sole key is at 0.
TEST(AnimatorControllerTest, ClipLengthsComeFromTheirKeysEventsAndFrames) {
    auto c = AnimatorController::Parse(R"({"states": {
        "frames": {"clip": {"frames": [{"look": "a", "time": 0.2}, {"look": "b", "time": 0.3}]}},
        "keys": {"clip": {"curves": [{"property": "alpha", "keys": [[0, 1], [0.7, 0]]}],
                          "events": [{"time": 0.4, "method": "ChestDrop"}]}},
        "given": {"clip": {"length": 3, "curves": [{"property": "alpha", "keys": [[0, 1]]}]}}}})",
                                       "lengths");
    ASSERT_TRUE(c);
    // defaultState and FindState give positions in states(), which is why they are used as
    // indexes. No "defaultState" is written in this text.
    EXPECT_EQ(c->states()[size_t(c->defaultState())].name, "frames");  // the first one written
    EXPECT_FLOAT_EQ(c->states()[size_t(c->FindState("frames"))].clip->length, 0.5f);
    EXPECT_FLOAT_EQ(c->states()[size_t(c->FindState("keys"))].clip->length, 0.7f);
    EXPECT_FLOAT_EQ(c->states()[size_t(c->FindState("given"))].clip->length, 3);
}

}  // namespace
