// Broadcasts for world objects and presentation: pooled spawns, attack
// warnings, skeleton tracks, the guest's fades and the boss camera point.

#include <gtest/gtest.h>

#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonData.h"
#include "engine/camera/CameraTargetGroup.h"
#include "engine/render/Look.h"
#include "frame/camera/CameraController.h"
#include "frame/effects/Followers.h"
#include "frame/pool/PoolManager.h"
#include "frame/services/SceneTransition.h"
#include "net/ClientPeers.h"

namespace game::nettest {
namespace {

// The slot "glasses" shows "test/green" in its setup state, which is what a slot reset must bring
// back. "nod" moves the Mask bone from x = 0 to x = 1 in one second.
constexpr const char* kSkeleton = R"({
  "bones": [{"name": "root"}, {"name": "Mask", "parent": "root", "position": [0, 1]}],
  "slots": [{"name": "glasses", "bone": "Mask", "attachment": "test/green", "order": 1}],
  "animations": {"nod": {"duration": 1, "bones": {"Mask": {"move": [[0, 0, 0], [1, 0, 1]]}}}}
})";

void BuildSkeleton(engine::GameObject& go) {
    // Parsed on the first call and shared by every skeleton built afterwards, on the host and on
    // the guest alike.
    static const auto data = engine::SkeletonData::Parse(kSkeleton, "nodder");
    go.AddComponent<engine::NetworkIdentity>();
    go.AddComponent<engine::SkeletonAnimation>()->SetData(data);
}

void BuildWarning(engine::GameObject& go) { go.AddComponent<netfakes::WarningLine>(); }

// Counts in the world that is current at the call, so call it inside Host or Guest or under a
// WorldScope. The pool must exist there, as its pointer is used unchecked. Empty entries in the
// list are skipped.
int ActiveIn(const std::string& pool) {
    Pool* p = PoolManager::SharedInstance()->FindPool(pool);
    int n = 0;
    for (const auto& o : p->objList) n += o && o->activeInHierarchy();
    return n;
}

// Prepares both peers alike before a test starts its session: the templates by name, the look that
// the skeleton's slot refers to, and a pool for the warning.
struct WorldCalls : ClientPeers {
    WorldCalls() {
        peers.RegisterTemplate("Test/Skeleton", BuildSkeleton);
        peers.RegisterTemplate("Test/Warning", BuildWarning);
        for (engine::World* w : {&peers.host, &peers.guest}) {
            // Singleton and SharedInstance answer for the current world, so each peer has to be
            // entered before its own library and pool are filled.
            engine::WorldScope scope(*w);
            engine::Look green;
            green.name = "test/green";
            green.shapes.emplace_back();
            w->Singleton<engine::LookLibrary>().Add(green);
            PoolManager* pool = PoolManager::SharedInstance();
            pool->prefabPool.push_back({"FX_AttackWarningS", "Test/Warning"});
            // Reset follows the push_back so that it sees the added entry.
            pool->Reset();
        }
    }
};

TEST_F(WorldCalls, AnEveryPeerSpawnOnASoloHostMakesOnePoolObject) {
    ASSERT_TRUE(Host([&] { return peers.hostManager->StartHost(); }));
    ASSERT_TRUE(peers.StepUntil([&] { return HostGateway() != nullptr; }));
    Host([&] {
        ASSERT_EQ(ActiveIn("FX_SmokeS"), 0);
        // A solo host is server and client in one. A broadcast that ran once for each role would
        // leave two objects, so the count must go from 0 to exactly 1.
        HostGateway()->RpcSpawnWithTransform("FX_SmokeS", {1, 2, 0}, engine::Quaternion::identity());
        EXPECT_EQ(ActiveIn("FX_SmokeS"), 1);
    });
}

TEST_F(WorldCalls, AWarningKeepsTheLineDistancesItIsGivenMinusOneFor) {
    ASSERT_TRUE(Start());
    auto lines = [&](engine::World& w) {
        engine::WorldScope scope(w);
        std::vector<std::pair<float, float>> out;
        // Pairs are kept in the order found, and the comparisons below depend on that order.
        for (auto* l : w.FindObjectsOfType<netfakes::WarningLine>()) out.emplace_back(l->maxDistance, l->fixedDistance);
        return out;
    };
    Host([&] {
        // -1 means "leave the line's own value", and each distance is decided by itself: (-1, -1)
        // gives {5, 2}, while (7, -1) below gives {7, 2}. The first warning is still there then,
        // so both are listed.
        HostGateway()->RpcSpawnWarning("FX_AttackWarningS", {0, 0, 0}, engine::Quaternion::identity(), -1, -1);
    });
    Step(2);
    EXPECT_EQ(lines(peers.host), (std::vector<std::pair<float, float>>{{5, 2}}));
    EXPECT_EQ(lines(peers.guest), lines(peers.host));
    Host([&] {
        HostGateway()->RpcSpawnWarning("FX_AttackWarningS", {0, 0, 0}, engine::Quaternion::identity(), 7, -1);
    });
    Step(2);
    EXPECT_EQ(lines(peers.host), (std::vector<std::pair<float, float>>{{5, 2}, {7, 2}}));
    EXPECT_EQ(lines(peers.guest), lines(peers.host));
}

TEST_F(WorldCalls, ClearingEveryTrackResetsTheHostsSlotsButOnlyTheGuestsBones) {
    ASSERT_TRUE(Start());
    engine::GameObject* go = Spawn("Test/Skeleton");
    Step(2);
    auto* host = go->GetComponent<engine::SkeletonAnimation>();
    auto* guest = OnGuest(go)->GetComponent<engine::SkeletonAnimation>();
    // Both copies get the same start, an emptied slot and a looping track 0, so any difference
    // afterwards comes from the call under test.
    for (auto [sk, w] : {std::pair{host, &peers.host}, std::pair{guest, &peers.guest}}) {
        engine::WorldScope scope(*w);
        sk->ClearAttachment("glasses");
        sk->state()->SetAnimation(0, "nod", true);
    }
    Host([&] { HostGateway()->ClearTracks(host); });
    Step(2);
    // The host's slot returns to its setup look while the guest's stays empty; the track is gone
    // on both.
    EXPECT_EQ(host->attachment("glasses"), "test/green");
    EXPECT_EQ(guest->attachment("glasses"), "");
    EXPECT_EQ(host->state()->GetCurrent(0), nullptr);
    EXPECT_EQ(guest->state()->GetCurrent(0), nullptr);

    // One track, set on the host and replayed on the guest at the host's time.
    Host([&] {
        auto entry = host->state()->SetAnimation(1, "nod", false);
        // The time is set before the entry is handed to the broadcast, which is given the entry as
        // it stands then.
        entry->SetTrackTime(0.25f);
        HostGateway()->SetAnimation(host, *entry);
    });
    Step(1);
    ASSERT_NE(guest->state()->GetCurrent(1), nullptr);
    EXPECT_EQ(guest->state()->GetCurrent(1)->animationName(), "nod");
    Host([&] { HostGateway()->ClearTrack(host, 1); });
    Step(2);
    EXPECT_EQ(guest->state()->GetCurrent(1), nullptr);
}

TEST_F(WorldCalls, TheGuestsFadesTakeTenFramesAndAFadeOutFromFullCoverEndsAtOnce) {
    ASSERT_TRUE(Start());
    auto fade = [&] { return Guest([] { return SceneTransition::Instance(); }); };
    ASSERT_NE(fade(), nullptr);
    // Steps until the cover reaches alpha and returns the frames used. The cap of 30 turns a stuck
    // fade into a wrong count instead of an endless loop, and the tolerance absorbs rounding in
    // the summed float steps.
    auto framesUntil = [&](float alpha) {
        int frames = 0;
        while (std::abs(fade()->Alpha() - alpha) > 1e-4f && frames < 30) {
            Step(1);
            ++frames;
        }
        return frames;
    };
    Host([&] { HostGateway()->RpcFadeOut(); });
    Step(1);  // it arrives; the first step is on the next frame
    EXPECT_EQ(framesUntil(1), 10);
    // Full cover still counts as fading. The state ends when a fade in has brought the cover back
    // to 0.
    EXPECT_TRUE(fade()->IsFading());
    Host([&] { HostGateway()->RpcFadeIn(); });
    Step(1);
    EXPECT_EQ(framesUntil(0), 10);
    EXPECT_FALSE(fade()->IsFading());

    // Starting at full cover leaves nothing to add, so two steps later alpha is still 1 and the
    // state is the same as after a full fade out.
    Guest([&] { fade()->SetAlpha(1); });
    Host([&] { HostGateway()->RpcFadeOut(); });
    Step(2);
    EXPECT_FLOAT_EQ(fade()->Alpha(), 1);
    EXPECT_TRUE(fade()->IsFading());
}

TEST_F(WorldCalls, TheBossCameraPointFollowsTheBossThenGlidesBackToThePlayerAndGoes) {
    ASSERT_TRUE(Start());
    fakes::Creature* hostPlayer = AddPlayer(0, 0);
    fakes::Creature* guestPlayer = AddPlayer(1, 1, Character::player_emy);
    engine::GameObject* boss = Spawn("Test/Monster");
    Step(2);
    Host([&] { boss->transform().SetPosition({6, 0, 0}); });
    Guest([&] { OnGuest(boss)->transform().SetPosition({6, 0, 0}); });  // it has no synchronised transform
    auto point = [&](engine::World& w) {
        engine::WorldScope scope(w);
        return w.Find("CameraTargetPoint");
    };
    auto framed = [&](engine::World& w, engine::GameObject* p) {
        engine::WorldScope scope(w);
        // FindMember gives a negative index for a transform that is not in the group.
        return CameraController::Main()->targetGroup->FindMember(&p->transform()) >= 0;
    };
    Host([&] { HostGateway()->RpcAddBossCameraTarget(boss); });
    // At 60 frames a second this is 3 s, time for the point to settle on the boss before its
    // position is checked.
    Step(180);
    for (engine::World* w : {&peers.host, &peers.guest}) {
        SCOPED_TRACE(w->name());
        engine::GameObject* p = point(*w);
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(framed(*w, p));
        EXPECT_NEAR(p->transform().position().x, 6, 0.1);  // on the boss, 1.5 above
        EXPECT_NEAR(p->transform().position().y, 1.5, 0.1);
    }
    // The event is raised on each peer separately, as each has its own boss copy and its own
    // camera point.
    Host([&] { boss->GetComponent<fakes::Monster>()->afterKilled.Raise(); });
    Guest([&] { OnGuest(boss)->GetComponent<fakes::Monster>()->afterKilled.Raise(); });
    Step(45);  // 0.75 s: on the way home
    engine::GameObject* hostPoint = point(peers.host);
    ASSERT_NE(hostPoint, nullptr);
    // Between 5.5 and 6 the point could still be settling on the boss; below 5.5 it has clearly
    // left. It must still exist here, and be gone 60 frames later, 1.75 s after the kill.
    EXPECT_LT(hostPoint->transform().position().x, 5.5);
    Step(60);
    EXPECT_EQ(point(peers.host), nullptr);
    EXPECT_EQ(point(peers.guest), nullptr);
    (void)hostPlayer;
    (void)guestPlayer;

    // Without a local player there is nothing to glide back to.
    Host([&] { HostGateway()->SetPlayer(nullptr, Character::unknown); });
    // Capturing starts after the player is removed, so the count covers the broadcast alone: one
    // warning and no point on the host.
    engine::LogCapture log;
    Host([&] { HostGateway()->RpcAddBossCameraTarget(boss); });
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Player丢失"), 1);
    EXPECT_EQ(point(peers.host), nullptr);
    Step(2);
}

}  // namespace
}  // namespace game::nettest
