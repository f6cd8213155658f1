/*
 * Checks the tracks that send messages and play skeleton animations, along with two components
 * that act when their object is switched on. Some tests call a mixer's ProcessFrame with weights
 * set by hand. Others load JSON into a SequencePlayer and move it with Frames, or with SetTime
 * followed by Evaluate. Messages land in one global list that Sent() reads and empties, so a check
 * covers what arrived since the previous read. Animation results are read from the name of the
 * clip current on track 0. Components with fields to fill are added to an inactive object, because
 * activation is what sets them off.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Log.h"
#include "engine/sequence/Messages.h"
#include "engine/sequence/SequencePlayer.h"
#include "frame/FrameFakes.h"
#include "frame/GameManager.h"
#include "frame/LogicManager.h"
#include "frame/ports/IInteraction.h"
#include "frame/sequence/SendMessageTrack.h"
#include "frame/sequence/SkeletonAnimationTrack.h"
#include "frame/sequence/TimelineComponents.h"
#include "support/TestSupport.h"

namespace game {
namespace {

using engine::MixerInput;

// Global because the receivers have no link back to the fixture. It outlives a single test, so the
// fixture's constructor clears it.
std::vector<std::string> g_sent;

struct Receiver : engine::Component {
    void Ping() { g_sent.push_back("ping"); }
    void Pong() { g_sent.push_back("pong"); }
};
// Registration happens during static initialisation, before a test runs. The behaviours, the
// sequence JSON and TimelineActionMessage all refer to the two methods by these names.
const engine::MessageRegistration<Receiver> regPing("TrackTestPing", &Receiver::Ping);
const engine::MessageRegistration<Receiver> regPong("TrackTestPong", &Receiver::Pong);

constexpr const char* kSkeleton = R"({"animations": {
    "idle": {"duration": 1.0}, "wave": {"duration": 1.0}, "bow": {"duration": 1.0}}})";

struct TrackTest : testing_support::WorldTest {
    TrackTest() { g_sent.clear(); }
    // Takes the list and leaves it empty, so a second call with nothing sent in between returns an
    // empty list. The "no repeat" checks depend on that.
    std::vector<std::string> Sent() { return std::exchange(g_sent, {}); }
    engine::SkeletonAnimation* Skeleton(const char* name) {
        auto* go = world.CreateGameObject(name);
        go->SetActive(false);
        auto* sk = go->AddComponent<engine::SkeletonAnimation>();
        // The state comes into being when the component wakes, as the "Asleep" object further down
        // shows, so the object is activated before state() is used. Every skeleton starts on a
        // looping "idle", which the tests take as "nothing was played".
        go->SetActive(true);
        sk->SetData(engine::SkeletonData::Parse(kSkeleton, "test"));
        sk->state()->SetAnimation(0, "idle", true);
        return sk;
    }
    static std::string Current(engine::SkeletonAnimation* sk) {
        auto e = sk->state()->GetCurrent(0);
        return e ? e->animationName() : "";
    }
    engine::SequencePlayer* Player(const char* json) {
        auto* p = world.CreateGameObject("Director")->AddComponent<engine::SequencePlayer>();
        // EXPECT rather than ASSERT, because a fatal gtest assertion can only be used in a
        // function that returns void.
        EXPECT_TRUE(p->LoadFromText(json, "test"));
        return p;
    }
};

TEST_F(TrackTest, AMessageSendsOnceItsClipIsFullyInAndSeveralSendInClipOrder) {
    auto* target = world.CreateGameObject("Logo");
    target->AddComponent<Receiver>();
    SendMessageMixerBehaviour mixer;
    SendMessageBehaviour ping, pong;
    ping.message = "TrackTestPing";
    pong.message = "TrackTestPong";
    engine::SequencePlayer* player = world.CreateGameObject("Director")->AddComponent<engine::SequencePlayer>();
    struct Frame {
        float ping, pong;
        std::vector<std::string> sent;
    } frames[] = {
        {0.5f, 0, {}}, {0.99f, 0, {}}, {1, 0, {"ping"}}, {1, 0, {}}, {1, 0.3f, {}}, {1, 1, {"pong"}}, {1, 1, {}},
    };
    // The rows are consecutive frames on the same two behaviours, so their order matters. A weight
    // of 0.99 is not yet fully in; the first frame at 1 sends "ping", and the next frame at 1
    // sends nothing because ping has already sent. Pong keeps its own record and sends on reaching
    // 1 later.
    for (const Frame& f : frames) {
        mixer.ProcessFrame({{&ping, f.ping, nullptr}, {&pong, f.pong, nullptr}}, target, *player);
        EXPECT_EQ(Sent(), f.sent) << f.ping << " / " << f.pong;
    }
    // Both clips start again and are fully in on one frame: each sends, in order.
    ping.OnClipStart(*player);
    // OnClipStart makes a behaviour ready to send again. Pong is listed first in the next call, so
    // the expected order follows the inputs and not the order in which the clips were started.
    pong.OnClipStart(*player);
    mixer.ProcessFrame({{&pong, 1, nullptr}, {&ping, 1, nullptr}}, target, *player);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"pong", "ping"}));
    // A binding that is not a scene object counts as none.
    ping.OnClipStart(*player);
    // The binding here is the Receiver component, not its GameObject. Nothing is sent and HadSend
    // stays false, so the clip's one send is not used up by a frame that had no usable target.
    mixer.ProcessFrame({{&ping, 1, nullptr}}, target->GetComponent<Receiver>(), *player);
    EXPECT_TRUE(Sent().empty());
    EXPECT_FALSE(ping.HadSend);
}

TEST_F(TrackTest, APlayedSequenceSendsOncePerPassAndAgainAfterScrubbingBack) {
    world.CreateGameObject("Logo")->AddComponent<Receiver>();
    // Both clips start at 0.5 s without easing. They differ in length: ping covers 0.5 to 1.0 and
    // pong 0.5 to 1.5.
    engine::SequencePlayer* p = Player(R"({"duration": 2, "tracks": [
        {"kind": "SendMessageTrack", "binding": "Logo", "clips": [
            {"start": 0.5, "duration": 0.5, "params": {"message": "TrackTestPing"}},
            {"start": 0.5, "duration": 1.0, "params": {"message": "TrackTestPong"}}]}]})");
    p->Play();
    Frames(60);  // 1 s
    EXPECT_EQ(Sent(), (std::vector<std::string>{"ping", "pong"}));
    // SetTime is followed by Evaluate, which makes the tracks see the new time. The stop at 0.2
    // lies outside both clips, so reaching 0.7 counts as a fresh start and both send again.
    p->SetTime(0.2);  // back before both clips
    p->Evaluate();
    p->SetTime(0.7);
    p->Evaluate();
    EXPECT_EQ(Sent(), (std::vector<std::string>{"ping", "pong"}));
    p->SetTime(0.8);  // inside both still: no repeat
    p->Evaluate();
    EXPECT_TRUE(Sent().empty());
}

TEST_F(TrackTest, TheWeightiestAnimationClipStartsOnceAndEqualWeightsFavourTheFirst) {
    engine::SkeletonAnimation* sk = Skeleton("Hero");
    engine::SequencePlayer* player = world.CreateGameObject("Director")->AddComponent<engine::SequencePlayer>();
    SkeletonAnimationMixerBehaviour mixer;
    struct Case {
        float wave, bow;
        const char* playing;
    } cases[] = {{0.4f, 0.6f, "bow"}, {0.5f, 0.5f, "wave"}, {0.6f, 0.4f, "wave"}, {0, 0, "idle"}};
    // The heavier clip wins, so 0.4 against 0.6 plays "bow". At 0.5 each the earlier input,
    // "wave", is kept. With both weights at zero neither starts, and "idle" goes on. New
    // behaviours in each round keep one case's played mark out of the next.
    for (const Case& c : cases) {
        sk->state()->SetAnimation(0, "idle", true);
        SkeletonAnimationBehaviour wave, bow;
        wave.name = "wave";
        bow.name = "bow";
        bow.isLoop = true;
        mixer.ProcessFrame({{&wave, c.wave, nullptr}, {&bow, c.bow, nullptr}}, sk, *player);
        EXPECT_EQ(Current(sk), c.playing) << c.wave << " / " << c.bow;
        if (std::string(c.playing) == "bow") {
            EXPECT_TRUE(sk->state()->GetCurrent(0)->loop);
        }
        // The clip has played: later frames leave the track alone.
        sk->state()->SetAnimation(0, "idle", true);
        // The same behaviours and weights go in a second time. If the mixer started the clip
        // again, "idle" would be replaced.
        mixer.ProcessFrame({{&wave, c.wave, nullptr}, {&bow, c.bow, nullptr}}, sk, *player);
        EXPECT_EQ(Current(sk), "idle");
    }
    // No skeleton bound, or one without its state yet: nothing.
    SkeletonAnimationBehaviour wave;
    wave.name = "wave";
    mixer.ProcessFrame({{&wave, 1, nullptr}}, nullptr, *player);
    auto* asleep = world.CreateGameObject("Asleep");
    asleep->SetActive(false);  // not awake: no state yet
    auto* bare = asleep->AddComponent<engine::SkeletonAnimation>();
    ASSERT_EQ(bare->state(), nullptr);
    mixer.ProcessFrame({{&wave, 1, nullptr}}, bare, *player);
    // Neither call may mark the clip as played, or it would stay silent once a working skeleton
    // was bound.
    EXPECT_FALSE(wave.HadPlay);
}

TEST_F(TrackTest, ASkeletonTrackPlaysItsClipAgainAfterScrubbingBack) {
    engine::SkeletonAnimation* sk = Skeleton("Hero");
    engine::SequencePlayer* p = Player(R"({"duration": 2, "tracks": [
        {"kind": "SkeletonAnimationTrack", "binding": "Hero", "clips": [
            {"start": 0, "duration": 1, "easeOut": 0.2,
             "params": {"animation": "wave", "loop": true, "skeleton": "Hero"}}]}]})");
    p->Play();
    // No frame has run since Play(), so Play itself evaluates the sequence at time 0, where the
    // clip begins.
    EXPECT_EQ(Current(sk), "wave");
    sk->state()->SetAnimation(0, "idle", true);
    // Half a second, still inside the clip that lasts until 1 s. A track that restarted its clip
    // on each frame would have replaced "idle" by now.
    Frames(30);
    EXPECT_EQ(Current(sk), "idle") << "played once this pass";
    // 1.5 is past the clip's end at 1, so the clip is left before 0.1 enters it again. That second
    // entry is what allows another play.
    p->SetTime(1.5);
    p->Evaluate();
    p->SetTime(0.1);
    p->Evaluate();
    EXPECT_EQ(Current(sk), "wave");
}

TEST_F(TrackTest, SequenceFilesRefuseClipsTheirTrackCannotTake) {
    struct Case {
        const char* what;
        const char* clip;  // within a track of the kind
        const char* kind;
        const char* logged;
    } cases[] = {
        {"blended message", R"({"easeIn": 0.2, "params": {"message": "TrackTestPing"}})", "SendMessageTrack",
         "do not blend"},
        {"unregistered message", R"({"params": {"message": "Shutdown"}})", "SendMessageTrack",
         "no class registers the message 'Shutdown'"},
        {"message without a name", R"({"params": {}})", "SendMessageTrack", "needs a text \"message\""},
        {"animation without a name", R"({"params": {"loop": true}})", "SkeletonAnimationTrack",
         "needs an \"animation\""},
        {"animation with a stray field", R"({"params": {"animation": "wave", "speed": 2}})", "SkeletonAnimationTrack",
         "not 'speed'"},
    };
    for (const Case& c : cases) {
        // A new capture for each case, so that a message logged for one row cannot satisfy the
        // check of another.
        engine::LogCapture log;
        std::string file = std::string(R"({"tracks": [{"kind": ")") + c.kind + R"(", "clips": [)" + c.clip + "]}]}";
        EXPECT_FALSE(engine::SequencePlayer::Validate(file, "test")) << c.what;
        EXPECT_TRUE(log.Contains(c.logged)) << c.what;
    }
}

struct StoneMan : engine::Component, IInteraction {
    std::vector<IPlayerObject*> usedBy;
    bool CanInteractive(IPlayerObject&) override { return true; }
    void OnHighlighted(IPlayerObject&) override {}
    void OnCancelHighlight(IPlayerObject&) override {}
    void OnInteractionStart(IPlayerObject&) override {}
    void OnInteraction(IPlayerObject& p) override { usedBy.push_back(&p); }
};

TEST_F(TrackTest, TheHardModeOpenerUsesTheStoneManForTheFirstPlayerEachTimeItIsEnabled) {
    fakes::RegisterClasses();
    auto* logic = GameManager::GetManager<LogicManager>();
    auto* stone = world.CreateGameObject("StoneMan")->AddComponent<StoneMan>();
    auto* go = world.CreateGameObject("HardModeOpen");
    go->SetActive(false);
    // The reference is filled in while the object is inactive, so it is already there when
    // SetActive(true) enables the component.
    go->AddComponent<TimelineHardModeOpen>()->stoneMan = engine::MakeRef<IInteraction>(stone);
    go->SetActive(true);
    EXPECT_TRUE(stone->usedBy.empty()) << "no players in the hub";

    fakes::Creature* first = fakes::MakeCreature(Faction::Player);
    fakes::Creature* second = fakes::MakeCreature(Faction::Player);
    logic->GetPlayers().push_back(std::make_shared<fakes::Slot>(0, Character::player_alpha, first, 0));
    logic->GetPlayers().push_back(std::make_shared<fakes::Slot>(1, Character::player_emy, second, 0));
    // Two off-and-on cycles with two players present. The stone man is used once per enable, both
    // times by the player in the first slot, which gives {first, first}.
    go->SetActive(false);
    go->SetActive(true);
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_EQ(stone->usedBy, (std::vector<IPlayerObject*>{first, first}));
}

TEST_F(TrackTest, TheActionMessageCallsItsTargetOnceAndPassesOverAMissingReceiver) {
    auto* logo = world.CreateGameObject("Logo");
    logo->AddComponent<Receiver>();
    auto* plain = world.CreateGameObject("Plain");
    engine::LogCapture log;
    struct Case {
        // A null target, a target without a receiver and an unregistered message name all have to
        // pass quietly; the error count after the loop covers all four rows together.
        engine::GameObject* target;
        const char* message;
        std::vector<std::string> sent;
    } cases[] = {{logo, "TrackTestPing", {"ping"}}, {plain, "TrackTestPing", {}}, {nullptr, "TrackTestPing", {}},
                 {logo, "NoSuchMessage", {}}};
    for (const Case& c : cases) {
        auto* go = world.CreateGameObject("Action");
        go->SetActive(false);
        auto* action = go->AddComponent<TimelineActionMessage>();
        action->target = engine::MakeRef(c.target);
        action->message = c.message;
        go->SetActive(true);
        Frames(1);
        go->SetActive(false);
        go->SetActive(true);  // acts on its first activation only
        Frames(1);
        // Read after both activations, so a single "ping" shows that the second one added nothing.
        EXPECT_EQ(Sent(), c.sent) << c.message;
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

}  // namespace
}  // namespace game
