/*
 * Exercises SequencePlayer from loading JSON to the end of playback, then the message dispatch
 * that calls component methods by name. A test track kind supplies clips, behaviours and a mixer
 * that write short strings to g_calls as the player builds and evaluates its graph. Tests move
 * time with Frames, or with SetTime and Evaluate, and compare the strings in order. Because
 * Calls() empties the log as it returns it, an expectation covers what happened since the last
 * take. The message tests use two small components registered at namespace scope.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/sequence/Messages.h"
#include "engine/sequence/SequencePlayer.h"
#include "support/TestSupport.h"

using namespace engine;

namespace {

// Records the player's calls: "mixer 2", "behaviour a", "start a", "frame a=1 b=0 @Door".
std::vector<std::string> g_calls;

// Has no link back to its clip: RecordingClip::CreateBehaviour copies the label in, and the start
// and stop lines and the mixer's frame line read that copy.
struct RecordingBehaviour : SequenceClipBehaviour {
    std::string label;
    void OnClipStart(SequencePlayer&) override { g_calls.push_back("start " + label); }
    void OnClipStop(SequencePlayer&) override { g_calls.push_back("stop " + label); }
};

// The label is the clip's one parameter and its identity in the log. Refusing a missing label also
// gives RefusedSequenceFiles a clip whose own error text must reach the log.
struct RecordingClip : SequenceClip {
    std::string label;
    bool ReadParameters(const nlohmann::json& p, std::string& error) override {
        // The contains test must come first: indexing a const json object with a key it lacks is
        // undefined, and here the short circuit prevents it.
        if (!p.contains("label") || !p["label"].is_string()) {
            error = "needs a label";
            return false;
        }
        label = p["label"].get<std::string>();
        return true;
    }
    std::unique_ptr<SequenceClipBehaviour> CreateBehaviour(SequencePlayer&) override {
        // Logged while the graph is built, so a test can tell a build from a mere start: a "start"
        // with no "behaviour" before it means that the graph was reused.
        g_calls.push_back("behaviour " + label);
        auto b = std::make_unique<RecordingBehaviour>();
        b->label = label;
        return b;
    }
};

// Writes one line per evaluated frame. Inputs with weight 0 are listed too, in the order the
// player passes them, which the tests expect to be the order of the clips in the JSON.
struct RecordingMixer : SequenceMixer {
    void ProcessFrame(const std::vector<MixerInput>& inputs, Object* binding, SequencePlayer&) override {
        std::string s = "frame";
        for (const MixerInput& in : inputs) {
            char w[16];
            // Two significant digits hide the rounding of many added frame times: a weight of
            // 0.4999 prints as 0.5, while whole weights print as plain 0 or 1.
            std::snprintf(w, sizeof w, "%.2g", double(in.weight));
            // The unchecked cast holds because RecordingTrack makes nothing but RecordingClips,
            // and these make nothing but RecordingBehaviours.
            s += " " + static_cast<RecordingBehaviour*>(in.behaviour)->label + "=" + w;
        }
        // The cast gives null for an unbound track and also for a bound object that is not a
        // GameObject; both are logged as "@none".
        auto* go = dynamic_cast<GameObject*>(binding);
        s += go ? " @" + go->name() : " @none";
        g_calls.push_back(s);
    }
};

struct RecordingTrack : SequenceTrack {
    std::unique_ptr<SequenceClip> NewClip() override { return std::make_unique<RecordingClip>(); }
    std::unique_ptr<SequenceMixer> CreateMixer(int clipCount) override {
        for (auto& c : clips) c->displayName = static_cast<RecordingClip&>(*c).label;  // named after content
        g_calls.push_back("mixer " + std::to_string(clipCount));
        return std::make_unique<RecordingMixer>();
    }
};

// Built during static initialisation, before a test runs, so that the "kind" in the JSON texts
// below can be found by this name.
SequenceTrackRegistration<RecordingTrack> reg("TestRecordingTrack");

// Clip a covers 0 to 1 s and fades out from 0.5; clip b covers 0.5 to 1.5 s and fades in until
// 1.0. They cross over in the shared half second, and b ends together with the sequence.
constexpr const char* kTwoClips = R"({"duration": 1.5, "tracks": [
    {"name": "Main", "kind": "TestRecordingTrack", "binding": "Door", "clips": [
        {"start": 0.0, "duration": 1.0, "easeOut": 0.5, "params": {"label": "a"}},
        {"start": 0.5, "duration": 1.0, "easeIn": 0.5, "params": {"label": "b"}}]}]})";

class SequenceTest : public testing_support::WorldTest {
protected:
    // The log is a global and outlives the fixture, so lines left by the test before would
    // otherwise show up in this one.
    void SetUp() override { g_calls.clear(); }
    SequencePlayer* Make(const char* json) {
        auto* p = world.CreateGameObject("Director")->AddComponent<SequencePlayer>();
        // EXPECT rather than ASSERT, since ASSERT returns without a value and cannot be used in a
        // function that returns a pointer.
        EXPECT_TRUE(p->LoadFromText(json, "test"));
        return p;
    }
    std::vector<std::string> Calls() { return std::exchange(g_calls, {}); }
    int stopped = 0;
};

TEST_F(SequenceTest, BuildClipStartAndEveryFrameWithWeights) {
    world.CreateGameObject("Door");
    SequencePlayer* p = Make(kTwoClips);
    p->Play();
    // Play itself evaluates time 0: it builds the graph, mixer first, starts a and sends a frame.
    // Clip b is an input with weight 0 but has not started.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"mixer 2", "behaviour a", "behaviour b", "start a",
                                                 "frame a=1 b=0 @Door"}));
    Frames(45, 1.0f / 60);  // 0.75 s
    auto calls = Calls();
    EXPECT_EQ(calls.size(), 45u + 1);  // one frame each, and b started once
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "start b"), 1);
    // At 0.75 s, a is 0.25 s into its 0.5 s fade out and b 0.25 s into its fade in, so both weigh
    // 0.5.
    EXPECT_EQ(calls.back(), "frame a=0.5 b=0.5 @Door");
    Frames(30, 1.0f / 60);  // 1.25 s: a is over
    calls = Calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "stop a"), 1);
    EXPECT_EQ(calls.back(), "frame a=0 b=1 @Door");
}

TEST_F(SequenceTest, JumpingBackStartsAClipAgain) {
    SequencePlayer* p = Make(kTwoClips);
    p->Play();
    // 70 frames are about 1.17 s, where a has ended and b is running. This world has no object
    // called Door, hence "@none" below.
    Frames(70, 1.0f / 60);
    Calls();
    p->SetTime(0.2);  // back into a, out of b
    p->Evaluate();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"start a", "stop b", "frame a=1 b=0 @none"}));
    p->SetTime(0.3);  // still inside a: no new start
    p->Evaluate();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"frame a=1 b=0 @none"}));
}

// Short clips ahead of the play head (a message at 0.5 s and one at 0.8 s)
// each act once at full weight before the last frame; a clip already over
// does not act again.
TEST_F(SequenceTest, SkipToEndActsEveryClipAheadOnceInOrder) {
    // The file lists a, c, b although b comes before c in time. The weights in a frame line keep
    // the file's order, while the skip has to act in order of time.
    SequencePlayer* p = Make(R"({"duration": 2, "wrap": "Hold", "tracks": [
        {"name": "Main", "kind": "TestRecordingTrack", "clips": [
            {"start": 0.0, "duration": 0.1, "params": {"label": "a"}},
            {"start": 0.8, "duration": 0.1, "params": {"label": "c"}},
            {"start": 0.5, "duration": 0.1, "easeIn": 0.05, "params": {"label": "b"}}]}]})");
    p->Play();
    Frames(12, 1.0f / 60);  // 0.2 s: a is over
    Calls();
    p->SkipToEnd();
    // The skip visits b, then c, then the end at 2 s. Clip b weighs 1 in spite of its ease in, a
    // stays at 0, and the closing frame has c stopped and all weights at 0.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"start b", "frame a=0 c=0 b=1 @none", "start c", "stop b",
                                                 "frame a=0 c=1 b=0 @none", "stop c", "frame a=0 c=0 b=0 @none"}));
    EXPECT_TRUE(p->isPlaying());  // held on its last frame
    EXPECT_EQ(p->time(), 2);
    // From the end there is no clip ahead, so a second skip evaluates the last frame again and
    // starts nothing.
    p->SkipToEnd();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"frame a=0 c=0 b=0 @none"}));
}

TEST_F(SequenceTest, EndOfSequenceStopsHoldsOrLoops) {
    SequencePlayer* p = Make(kTwoClips);
    ScopedConnection<> counting(p->stopped, [this] { ++stopped; });
    p->Play();
    // 100 frames are about 1.67 s, past the end at 1.5. The JSON names no wrap, and the player
    // then stops by itself and returns its time to 0.
    Frames(100, 1.0f / 60);
    EXPECT_FALSE(p->isPlaying());
    EXPECT_EQ(stopped, 1);
    EXPECT_EQ(p->time(), 0);
    auto calls = Calls();
    EXPECT_EQ(*(calls.end() - 2), "frame a=0 b=1 @none");  // the last frame still acts
    EXPECT_EQ(calls.back(), "stop b");

    p->SetWrap(SequencePlayer::Wrap::Hold);
    p->Play();
    Frames(200, 1.0f / 60);
    EXPECT_TRUE(p->isPlaying());
    EXPECT_EQ(p->time(), 1.5);

    // A held player still counts as playing, so it is stopped before the loop case begins from the
    // start.
    p->Stop();
    p->SetWrap(SequencePlayer::Wrap::Loop);
    p->Play();
    // Drops the lines written by Play, with the first "start a" among them, so that the count
    // below sees just the start of the second round.
    Calls();
    Frames(120, 1.0f / 60);  // 2 s: round once
    calls = Calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "start a"), 1);
    // 2 s less one round of 1.5 s leaves 0.5; the tolerance is a little more than one frame of
    // 1/60 s.
    EXPECT_NEAR(p->time(), 0.5, 0.02);

    // Paused, the play head holds and nothing is called.
    p->Pause();
    Frames(10);
    EXPECT_TRUE(Calls().empty());
    p->Resume();
    Frames(1);
    // A single call is the frame line alone: resuming does not start the running clip again.
    EXPECT_EQ(Calls().size(), 1u);
}

TEST_F(SequenceTest, PlayOnEnableStartsOverEachTimeItIsEnabled) {
    GameObject* director = world.CreateGameObject("Director");
    // Inactive during the setup, so that the text is loaded and playOnEnable is set before the
    // object is first enabled.
    director->SetActive(false);
    auto* p = director->AddComponent<SequencePlayer>();
    EXPECT_TRUE(p->LoadFromText(kTwoClips, "test"));
    p->playOnEnable = true;
    director->SetActive(true);
    EXPECT_TRUE(p->isPlaying());
    Frames(30, 1.0f / 60);
    EXPECT_NEAR(p->time(), 0.5, 0.02);
    director->SetActive(false);
    EXPECT_FALSE(p->isPlaying());
    Calls();
    director->SetActive(true);
    EXPECT_TRUE(p->isPlaying());
    EXPECT_EQ(p->time(), 0);
    // There are no "mixer" or "behaviour" lines: the graph built at the first enabling is used
    // again, though the clips start afresh from time 0.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"start a", "frame a=1 b=0 @none"}));
}

TEST_F(SequenceTest, BindingsByNameByCodeAndReferences) {
    GameObject* holder = world.CreateGameObject("Stage");
    GameObject* door = world.CreateGameObject("Door", holder);
    door->SetActive(false);  // bound although inactive
    SequencePlayer* p = Make(R"({"tracks": [
        {"name": "Main", "kind": "TestRecordingTrack", "binding": "Stage/Door",
         "clips": [{"duration": 1, "params": {"label": "a"}}]}]})");
    // The JSON gives neither a duration nor a start: the clip begins at 0 and its end, at 1 s,
    // becomes the length of the sequence.
    EXPECT_EQ(p->duration(), 1);
    // Evaluate works without Play, and the binding path is resolved by then.
    p->Evaluate();
    EXPECT_EQ(p->GetBinding("Main"), door);
    GameObject* gate = world.CreateGameObject("Gate");
    EXPECT_TRUE(p->SetBinding("Main", gate));
    EXPECT_FALSE(p->SetBinding("NoTrack", gate));
    Calls();
    p->Evaluate();
    EXPECT_EQ(Calls().back(), "frame a=1 @Gate");
    p->RebuildGraph();  // a code binding outlives a rebuild
    EXPECT_EQ(p->GetBinding("Main"), gate);

    EXPECT_EQ(p->ResolveReference("Door"), door);
    // A reference set from code wins over the object of the same name in the world; a name found
    // in neither gives null.
    p->SetReference("Door", gate);
    EXPECT_EQ(p->ResolveReference("Door"), gate);
    EXPECT_EQ(p->ResolveReference("Nowhere"), nullptr);
}

TEST_F(SequenceTest, ActivationTrackShowsItsObjectDuringItsClips) {
    GameObject* gate = world.CreateGameObject("Gate");
    gate->SetActive(false);
    SequencePlayer* p = Make(R"({"duration": 3, "tracks": [
        {"kind": "ActivationTrack", "binding": "Gate", "clips": [{"start": 1, "duration": 1}]}]})");
    p->Play();
    // At a step of 1/60 s the three checks fall at 0.5, 1.17 and 2.17 s: before, inside and after
    // the clip that runs from 1 to 2 s.
    Frames(30);
    EXPECT_FALSE(gate->activeSelf());
    Frames(40);
    EXPECT_TRUE(gate->activeSelf());
    Frames(60);
    EXPECT_FALSE(gate->activeSelf());
}

TEST_F(SequenceTest, RefusedSequenceFiles) {
    struct Case {
        const char* text;
        const char* logged;
    };
    const Case cases[] = {
        {R"({"tracks": [{"kind": "NoSuchTrack"}]})", "unknown track kind 'NoSuchTrack'"},
        {R"({"tracks": [{"kind": "TestRecordingTrack", "clips": [{"params": {}}]}]})", "needs a label"},
        {R"({"tracks": [{"kind": "ActivationTrack", "clips": [{"params": {"x": 1}}]}]})", "takes no parameters"},
        {R"({"tracks": [{"kind": "ActivationTrack", "clips": [{"start": -1}]}]})", "0 or more seconds"},
        {R"({"wrap": "Bounce"})", "'wrap' is None, Hold or Loop"},
        {R"({"tracks": [)", "not valid JSON"},
    };
    for (const Case& c : cases) {
        // A new capture for each case, so that a message logged for an earlier text cannot satisfy
        // a later one.
        LogCapture log;
        EXPECT_FALSE(SequencePlayer::Validate(c.text, "bad")) << c.text;
        EXPECT_TRUE(log.Contains(c.logged)) << c.text;
    }
    LogCapture log;
    auto* p = world.CreateGameObject()->AddComponent<SequencePlayer>();
    // Nothing was loaded from text here, so Play has to look the sequence up by this name; the
    // failed lookup is logged with its path and the player stays stopped.
    p->sequenceName = "no_such_sequence";
    p->Play();
    EXPECT_FALSE(p->isPlaying());
    EXPECT_TRUE(log.Contains("sequence/no_such_sequence"));
}

struct Door : Component {
    int opened = 0;
    void Open() { ++opened; }
};
// Has one method for each shape of message: Open takes nothing, Tint a text and Dim a float.
struct Lamp : Component {
    int lit = 0;
    std::string colour;
    void Open() { ++lit; }
    // Copies the characters, as a string_view may not outlive the call.
    void Tint(std::string_view c) { colour = c; }
    void Dim(float to) { brightness = to; }
    float brightness = 1;
};
// Door and Lamp register the same name, so one "Open" reaches both components on an object.
MessageRegistration<Door> regDoorOpen("Open", &Door::Open);
MessageRegistration<Lamp> regLampOpen("Open", &Lamp::Open);
MessageRegistration<Lamp> regLampTint("Tint", &Lamp::Tint);
MessageRegistration<Lamp> regLampDim("Dim", &Lamp::Dim);

TEST_F(SequenceTest, MessagesReachRegisteredMethodsOnly) {
    GameObject* go = world.CreateGameObject("Door");
    auto* door = go->AddComponent<Door>();
    auto* lamp = go->AddComponent<Lamp>();
    // The result counts the methods called: one on Door and one on Lamp.
    EXPECT_EQ(Messages::Send(*go, "Open"), 2);
    EXPECT_EQ(door->opened, 1);
    EXPECT_EQ(lamp->lit, 1);
    LogCapture log;
    EXPECT_EQ(Messages::Send(*go, "Close"), 0);
    EXPECT_TRUE(log.Contains("SendMessage Close has no receiver on 'Door'"));
    // With false, a missing receiver is accepted quietly, so the error count below stays at the
    // one from the call before.
    EXPECT_EQ(Messages::Send(*go, "Close", false), 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);

    // A method may take a text; one that does not ignores it.
    EXPECT_TRUE(Messages::TakesText("Tint"));
    EXPECT_FALSE(Messages::TakesText("Open"));
    EXPECT_EQ(Messages::Send(*go, "Tint", "amber"), 1);
    EXPECT_EQ(lamp->colour, "amber");
    EXPECT_EQ(Messages::Send(*go, "Open", "ignored"), 2);
    EXPECT_EQ(door->opened, 2);

    // Or a float (authored events set a time scale this way); a text does not reach it.
    EXPECT_TRUE(Messages::TakesFloat("Dim"));
    EXPECT_FALSE(Messages::TakesFloat("Tint"));
    EXPECT_EQ(Messages::Send(*go, "Dim", 0.25f), 1);
    EXPECT_FLOAT_EQ(lamp->brightness, 0.25f);
    // The text is not parsed as a number: Dim still runs and counts as a receiver, but is given 0
    // instead of 0.5.
    EXPECT_EQ(Messages::Send(*go, "Dim", "0.5"), 1);
    EXPECT_FLOAT_EQ(lamp->brightness, 0);
    EXPECT_EQ(Messages::Send(*go, "Tint", 0.5), 1);
    EXPECT_EQ(lamp->colour, "");
}

}  // namespace
