/*
 * These tests play a small animator controller, parsed from JSON, and check which state it is in
 * and which look it puts on the LookRenderer of the same object. Parameters are set first and take
 * effect at the next Advance, which also moves time through the frames; Play changes state
 * directly. Time is passed in by hand, so each expected frame follows from the frame times in the
 * data.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/fx/SpriteAnimator.h"
#include "engine/render/Renderer.h"
#include "support/TestSupport.h"

using namespace engine;

namespace {

constexpr const char* kChest = R"({
  "parameters": {"open": "Trigger", "moving": "Bool"},
  "defaultState": "closed",
  "states": {
    "closed":  {"frames": [{"look": "c/closed", "time": 0.5}]},
    "opening": {"loop": false, "frames": [{"look": "c/half", "time": 0.1}, {"look": "c/open", "time": 0.2}]},
    "open":    {"frames": [{"look": "c/open", "time": 1}]},
    "walk":    {"frames": [{"look": "c/walk1", "time": 0.1}, {"look": "c/walk2", "time": 0.1}]}
  },
  "transitions": [
    {"from": "closed", "to": "opening", "trigger": "open"},
    {"from": "opening", "to": "open", "atEnd": true},
    {"from": "*", "to": "walk", "bool": "moving", "value": true}
  ]})";

class SpriteAnimatorTest : public testing_support::WorldTest {
protected:
    SpriteAnimatorTest() {
        auto* go = world.CreateGameObject("Chest");
        look = go->AddComponent<LookRenderer>();
        animator = go->AddComponent<SpriteAnimator>();
        auto c = AnimatorController::Parse(kChest, "chest");
        // EXPECT is used because the fatal ASSERT macros return from the function, which a
        // constructor does not allow.
        EXPECT_TRUE(c);
        // Setting the controller enters the default state and shows its first look without an
        // Advance, as the first test checks.
        animator->SetController(c);
    }
    LookRenderer* look;
    SpriteAnimator* animator;
};

TEST_F(SpriteAnimatorTest, TriggersEndsAndBoolsMoveBetweenStates) {
    EXPECT_EQ(animator->currentState(), "closed");
    EXPECT_EQ(look->lookName(), "c/closed");
    animator->Advance(1);
    EXPECT_EQ(animator->currentState(), "closed");

    animator->SetTrigger("open");
    animator->Advance(0.05f);
    EXPECT_EQ(animator->currentState(), "opening");
    EXPECT_EQ(look->lookName(), "c/half");
    EXPECT_FLOAT_EQ(animator->currentLength(), 0.3f);
    animator->Advance(0.15f);
    EXPECT_EQ(look->lookName(), "c/open");
    animator->Advance(0.2f);
    EXPECT_EQ(animator->currentState(), "open");

    animator->SetBool("moving", true);
    animator->Advance(0.15f);
    EXPECT_EQ(animator->currentState(), "walk");
    // The step that takes this transition leaves the new state at its start: had the 0.15 s
    // counted, the look would already be c/walk2.
    EXPECT_EQ(look->lookName(), "c/walk1");
    animator->Advance(0.1f);
    EXPECT_EQ(look->lookName(), "c/walk2");
    animator->Advance(0.1f);  // loops round, and "*" never re-enters the state it is in
    EXPECT_EQ(look->lookName(), "c/walk1");
}

TEST_F(SpriteAnimatorTest, UnusedTriggerWaitsAndUnknownNamesAreLogged) {
    animator->Play("open");
    animator->SetTrigger("open");  // no transition from "open" uses it
    animator->Advance(0.1f);
    animator->Play("closed");
    animator->Advance(0.1f);
    // The trigger set in "open" outlived an Advance and a Play, and is used as soon as a state has
    // a transition for it.
    EXPECT_EQ(animator->currentState(), "opening");

    LogCapture log;
    animator->SetTrigger("moving");
    animator->SetBool("nope", true);
    EXPECT_FALSE(animator->Play("flying"));
    // One warning each for a trigger call on a Bool parameter, an unknown parameter and an unknown
    // state.
    EXPECT_EQ(log.Count(LogLevel::Warning), 3);

    // A transition to a state that is not declared makes the whole controller fail to parse, so
    // the error shows at load and not during play.
    EXPECT_FALSE(AnimatorController::Parse(R"({"states": {"a": {"frames": [{"look": "x"}]}},
        "transitions": [{"from": "a", "to": "b", "atEnd": true}]})", "bad"));
    EXPECT_TRUE(log.Contains("no state 'b'"));
}

}  // namespace
