/*
 * Checks how animation clips play on numbered tracks and how a skeleton turns them into shape
 * poses. The playback tests drive an AnimationState by hand through Update, and its listeners
 * write into one shared log whose order is then compared. The skeleton tests give the same parsed
 * data to a SkeletonAnimation, which has a state of its own, and step it through world frames or
 * Advance before reading the poses. The last test feeds broken JSON to the parser and looks for
 * the reason in the log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Log.h"
#include "support/TestSupport.h"

using namespace engine;

namespace {

// The tests depend on these numbers. Keys are a time followed by values, so "idle" scales x from 1
// to 2 by 0.5 s and back. "attack" has its last event exactly on its duration, "step" has one at
// time 0 that comes round with the loop, and "blink" has no length at all. Changing a time or
// value here shifts the expected results below.
constexpr const char* kData = R"({
  "skins": {"default": {}, "gold": {"body": {"tint": "#FFCC00"}, "hat": {"hidden": true}}},
  "animations": {
    "idle":   {"duration": 1.0, "shapes": {"body": {"scale": [[0, 1, 1], [0.5, 2, 0.5], [1, 1, 1]]}}},
    "attack": {"duration": 0.5,
               "events": [{"time": 0.1, "name": "swing"}, {"time": 0.3, "name": "hit", "int": 2},
                          {"time": 0.5, "name": "done"}],
               "shapes": {"body": {"move": [[0, 0, 0], [0.5, 1, 0]]},
                          "hat": {"tint": [[0, "#FFFFFF"], [0.5, "#000000"]]}}},
    "step":   {"duration": 0.25, "events": [{"time": 0, "name": "foot"}]},
    "blink":  {"duration": 0, "events": [{"time": 0, "name": "flash"}]}
  }})";

class AnimationTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        // A failed ASSERT in SetUp makes gtest skip the test body, so the tests can use data and
        // state without checking them.
        data = SkeletonData::Parse(kData, "test");
        ASSERT_TRUE(data);
        state = std::make_unique<AnimationState>(data);
        // Event lines carry the track number, so "0:swing" and "1:swing" stay apart when two
        // tracks play the same clip. Start and complete lines have the clip name alone.
        state->event.Connect([this](TrackEntry& e, const AnimationEvent& ev) {
            log.push_back(std::to_string(e.trackIndex()) + ":" + ev.name);
        });
        state->start.Connect([this](TrackEntry& e) { log.push_back("start " + e.animationName()); });
        state->complete.Connect([this](TrackEntry& e) { log.push_back("complete " + e.animationName()); });
    }
    void Steps(int n, float dt) {
        for (int i = 0; i < n; ++i) state->Update(dt);
    }
    std::shared_ptr<const SkeletonData> data;
    std::unique_ptr<AnimationState> state;
    std::vector<std::string> log;
};

TEST_F(AnimationTest, EventsFireOnceAtTheirTimeWhateverTheStep) {
    const std::vector<std::string> once = {"start attack", "0:swing", "0:hit", "0:done", "complete attack"};
    for (float dt : {0.01f, 0.1f, 0.25f, 0.7f, 5.0f}) {
        // Cleared before SetAnimation, because the expected list begins with the start line.
        log.clear();
        state->SetAnimation(0, "attack", false);
        // Runs for more than 2 s whatever dt is, well past the 0.5 s clip: 0.7 gives int(2.857) +
        // 1 = 3 steps, and 5.0 gives a single step that has to cross all three events in order.
        Steps(int(2.0f / dt) + 1, dt);
        EXPECT_EQ(log, once) << "step " << dt;
    }
    // A step that ends just before an event leaves it for the next step.
    log.clear();
    auto e = state->SetAnimation(0, "attack", false);
    state->Update(0.3f - 0.001f);
    EXPECT_EQ(log.back(), "0:swing");
    state->Update(0.002f);
    EXPECT_EQ(log.back(), "0:hit");
    EXPECT_NEAR(e->trackTime(), 0.301f, 1e-6);
}

TEST_F(AnimationTest, LoopingFiresEventsAndCompletionEachLoop) {
    state->SetAnimation(0, "step", true);
    state->Update(0.1f);
    // Goes from 0.1 to 0.7 s. Loops end at 0.25 and 0.5, and each end is reported before the
    // "foot" at the start of the loop after it.
    state->Update(0.6f);  // jumps over two loop ends
    EXPECT_EQ(log, (std::vector<std::string>{"start step", "0:foot", "complete step", "0:foot", "complete step",
                                             "0:foot"}));
    // An instant animation fires its events and completes once.
    state->ClearTrack(0);
    log.clear();
    state->SetAnimation(1, "blink", false);
    Steps(3, 0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"start blink", "1:flash", "complete blink"}));
}

TEST_F(AnimationTest, QueuedAndEmptyAnimations) {
    auto attack = state->SetAnimation(0, "attack", false);
    // The delay counts from the end of "attack": 0.5 + 0.2 puts the switch at 0.7 s. The updates
    // below reach 0.6 and then 0.8, which leaves 0.1 for "idle".
    auto idle = state->AddAnimation(0, "idle", true, 0.2f);
    ASSERT_TRUE(idle);
    state->Update(0.6f);
    EXPECT_EQ(state->GetCurrent(0), attack);  // ended at 0.5, holds its end for the delay
    EXPECT_TRUE(attack->IsComplete());
    state->Update(0.2f);
    EXPECT_EQ(state->GetCurrent(0), idle);
    EXPECT_NEAR(idle->trackTime(), 0.1f, 1e-5);  // the rest of the step went to the new entry

    // A queued empty animation empties the track when the looping one ends its loop.
    state->AddEmptyAnimation(0, 0, 0);
    // Brings "idle" from 0.1 to 0.9, short of its loop end at 1.0; the next 0.15 crosses it. The
    // empty entry then starts and leaves within that same update, so its start is logged although
    // the track is already empty.
    state->Update(0.8f);
    EXPECT_EQ(state->GetCurrent(0), idle);
    state->Update(0.15f);
    EXPECT_FALSE(state->GetCurrent(0));
    EXPECT_EQ(log.back(), "start <empty>");

    // Set then empty at once: the empty entry is reported and leaves on the next update.
    state->SetAnimation(1, "idle", true);
    auto empty = state->SetEmptyAnimation(1, 0);
    EXPECT_TRUE(empty->IsEmptyAnimation());
    EXPECT_EQ(state->GetCurrent(1), empty);
    state->Update(0.01f);
    EXPECT_FALSE(state->GetCurrent(1));

    // On an empty track, a delayed animation waits for its delay.
    state->AddAnimation(2, "idle", false, 0.5f);
    state->Update(0.4f);
    EXPECT_FALSE(state->GetCurrent(2));
    // 0.4 + 0.2 passes the 0.5 delay by 0.1, and that remainder is played by the new entry.
    state->Update(0.2f);
    ASSERT_TRUE(state->GetCurrent(2));
    EXPECT_NEAR(state->GetCurrent(2)->trackTime(), 0.1f, 1e-5);

    // Clearing drops the queue too.
    state->AddAnimation(2, "attack", false, 0);
    state->ClearTrack(2);
    state->Update(2);
    EXPECT_FALSE(state->GetCurrent(2));
}

TEST_F(AnimationTest, TimeScaleZeroFreezesATrack) {
    auto frozen = state->SetAnimation(0, "attack", false);
    auto moving = state->SetAnimation(1, "attack", false);
    state->AddAnimation(0, "idle", true, 0);
    // Set before the first update, so not even "swing" at 0.1 s can fire on this track.
    frozen->timeScale = 0;
    Steps(30, 0.1f);
    EXPECT_EQ(frozen->trackTime(), 0);
    EXPECT_EQ(state->GetCurrent(0), frozen);  // its queue waits too
    EXPECT_EQ(std::count(log.begin(), log.end(), "0:swing"), 0);
    EXPECT_TRUE(moving->IsComplete());
    frozen->timeScale = 2;
    state->Update(0.1f);
    EXPECT_NEAR(frozen->trackTime(), 0.2f, 1e-6);
    // The state's own scale holds every track.
    state->timeScale = 0;
    // The entry's own scale is still 2, so this step would add 2 s if the state's scale did not
    // hold it.
    state->Update(1);
    EXPECT_NEAR(frozen->trackTime(), 0.2f, 1e-6);
}

TEST_F(AnimationTest, StartCallbackPerStartedAnimation) {
    int entryStarts = 0;
    auto a = state->SetAnimation(0, "attack", false);
    auto b = state->AddAnimation(0, "step", false, 0);
    // Assigned while the entry is still queued, ahead of its start at 0.5 s.
    b->onStart = [&](TrackEntry&) { ++entryStarts; };
    state->AddAnimation(0, "idle", true, 0);
    Steps(10, 0.1f);
    EXPECT_EQ(log[0], "start attack");
    EXPECT_EQ(std::count(log.begin(), log.end(), "start step"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "start idle"), 1);
    EXPECT_EQ(entryStarts, 1);
    // Setting the same animation again starts it again.
    state->SetAnimation(0, "idle", true);
    // No update lies between, so the start is reported by SetAnimation itself, even for the clip
    // already playing.
    EXPECT_EQ(std::count(log.begin(), log.end(), "start idle"), 2);
    (void)a;
}

TEST_F(AnimationTest, MissingAnimationIsNeverAnError) {
    LogCapture capture;
    auto current = state->SetAnimation(0, "idle", true);
    EXPECT_FALSE(state->SetAnimation(0, "no_such", true));
    EXPECT_FALSE(state->AddAnimation(0, "no_such", false, 0));
    EXPECT_EQ(state->GetCurrent(0), current);
    AnimationState bare;  // no data at all
    EXPECT_FALSE(bare.SetAnimation(0, "idle", true));
    bare.Update(1);
    // Counts the Error level alone; a message at a lower level would not fail this.
    EXPECT_EQ(capture.Count(LogLevel::Error), 0);
}

TEST_F(AnimationTest, SkeletonPosesShapesWithSkinAndSetupPose) {
    auto* go = world.CreateGameObject("Creature");
    go->SetActive(false);
    auto* sk = go->AddComponent<SkeletonAnimation>();
    go->SetActive(true);
    sk->SetData(data);
    ASSERT_TRUE(sk->state());
    sk->state()->SetAnimation(0, "idle", true);
    sk->state()->SetAnimation(1, "attack", false);
    Frames(15, 1.0f / 60);  // 0.25 s, advanced by the world after Update
    const ShapePose* body = sk->FindPose("body");
    ASSERT_TRUE(body);
    EXPECT_NEAR(body->scale.x, 1.5f, 1e-3);  // idle halfway to its middle key
    EXPECT_NEAR(body->offset.x, 0.5f, 1e-3);  // attack keys the move; idle keys the scale
    // The hat goes from white to black over 0.5 s, so red is 0.5 at 0.25 s.
    EXPECT_NEAR(sk->FindPose("hat")->tint.r, 0.5f, 1e-3);

    EXPECT_TRUE(sk->SetSkin("gold"));
    // CC is 204 of 255, or 0.8. No frame runs in between, so SetSkin has to update the poses
    // itself.
    EXPECT_NEAR(sk->FindPose("body")->tint.g, 0.8f, 1e-3);
    EXPECT_FALSE(sk->FindPose("hat")->visible);
    LogCapture capture;
    EXPECT_FALSE(sk->SetSkin("silver"));
    EXPECT_EQ(sk->skin(), "gold");

    sk->SetToSetupPose();
    EXPECT_EQ(sk->FindPose("body")->offset, Vector2(0, 0));
    sk->freeze = true;
    Frames(10);
    EXPECT_EQ(sk->FindPose("body")->offset, Vector2(0, 0));
    sk->freeze = false;
    Frames(1);
    // The move is non-zero at any time after 0, so one posed frame is enough to show that the
    // freeze has ended.
    EXPECT_NE(sk->FindPose("body")->offset, Vector2(0, 0));

    // Setting the track time moves the pose without firing skipped events.
    log.clear();
    // The skeleton's state is separate from the fixture's, whose listeners do not hear it. Start
    // is not connected here, which is why the log can stay empty.
    sk->state()->event.Connect([this](TrackEntry&, const AnimationEvent& ev) { log.push_back(ev.name); });
    auto e = sk->state()->SetAnimation(1, "attack", false);
    // Jumps over "swing" and "hit". The advance then ends at 0.45, before "done" at 0.5, and the
    // move is 0.45 / 0.5 = 0.9.
    e->SetTrackTime(0.4f);
    sk->Advance(0.05f);
    EXPECT_EQ(log, (std::vector<std::string>{}));
    EXPECT_NEAR(sk->FindPose("body")->offset.x, 0.9f, 1e-3);
}

TEST_F(AnimationTest, SkeletonPosesTheNamedShapesOfItsLook) {
    Look l;
    l.name = "creature";
    Shape body;
    body.name = "body";
    body.offset = {1, 0};
    Shape plain;  // unnamed: never touched
    l.shapes = {body, plain};
    world.Singleton<LookLibrary>().Add(l);

    auto* go = world.CreateGameObject("Creature");
    // The look sits on a child object, so the skeleton has to find the renderer below itself.
    auto* child = world.CreateGameObject("Body", go);
    auto* look = child->AddComponent<LookRenderer>("creature");
    auto* sk = go->AddComponent<SkeletonAnimation>();
    sk->SetData(data);
    sk->state()->SetAnimation(0, "attack", false);
    sk->Advance(0.25f);  // move x 0.5, hat tint half way
    // A pose offset is added to the shape's own place: 0.5 here, with the shape drawn at 1 + 0.5.
    EXPECT_NEAR(look->Pose("body")->offset.x, 0.5f, 1e-4);

    // Mirrored: the shape's place (1 + 0.5) goes to -1.5, its scale flips.
    sk->skeletonScale = {-1, 1};
    // A zero step poses again with the new scale while the clip stays at 0.25 s.
    sk->Advance(0);
    EXPECT_NEAR(1 + look->Pose("body")->offset.x, -1.5f, 1e-4);
    EXPECT_EQ(look->Pose("body")->scale.x, -1);

    // The animation ended and the track emptied: back to the setup pose.
    sk->skeletonScale = {1, 1};
    // The scale is put back first because a mirrored setup pose is not zero: a place of 1 mirrored
    // to -1 needs an offset of -2.
    sk->state()->ClearTracks();
    sk->Advance(0.1f);
    EXPECT_EQ(look->Pose("body")->offset, Vector2(0, 0));
}

TEST_F(AnimationTest, MalformedDataIsRefusedWithAReason) {
    struct Case {
        const char* text;
        const char* logged;
    };
    const Case cases[] = {
        {R"({"animations": {"a": {}}})", "needs a duration"},
        {R"({"animations": {"a": {"duration": 1, "shapes": {"b": {"spin": [[0, 1]]}}}}})", "unknown property 'spin'"},
        {R"({"animations": {"a": {"duration": 1, "shapes": {"b": {"move": [[0, 1]]}}}}})", "a key is"},
        {R"({"animations": {"a": {"duration": 1, "shapes": {"b": {"move": [[1, 0, 0], [0, 1, 1]]}}}}})", "time order"},
        {R"({"skins": {"s": {"b": {"tint": "red"}}}})", "a colour is"},
        {R"({"animations": [)", "not valid JSON"},
    };
    for (const Case& c : cases) {
        // A fresh capture per case keeps an earlier case's message from satisfying a later one.
        LogCapture capture;
        EXPECT_FALSE(SkeletonData::Parse(c.text, "bad")) << c.text;
        EXPECT_TRUE(capture.Contains(c.logged)) << c.text;
    }
}

}  // namespace
