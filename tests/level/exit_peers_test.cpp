// Room exits on two peers: the exits a room scene places are one object on
// both, and what the host does to them (close, open, cover, lockdown) shows
// on the guest too; only the host fires an exit.

#include <gtest/gtest.h>

#include <vector>

#include "ExitFixture.h"
#include "PeerSession.h"
#include "engine/core/BuildPaths.h"
#include "engine/net/NetworkIdentity.h"
#include "frame/ports/INetworkManager.h"
#include "support/TwoPeers.h"

namespace exit_test {
namespace {

using engine::GameObject;

using game::level_test::EngineSession;

// A test begins with both worlds connected and standing in ExitRoom, which holds a top exit at y 5
// and a left exit at x -8. Changes are made inside OnHost and the peers are then stepped, because
// the guest can't show a change before it has had steps to receive it.
class ExitPeersTest : public testing_support::TwoPeerTest {
protected:
    void SetUp() override {
        engine::BuildPaths::UseDefaultResourcePaths();
        auto room = [](engine::World& w, const engine::Scene&) {
            PlaceExit(w, Location::Top, {0, 5, 0});
            PlaceExit(w, Location::Left, {-8, 0, 0});
        };
        // The guest has to build ExitRoom itself when the host changes scene, so the name is
        // registered in both worlds before they connect. ServiceSlot::Set takes no world argument,
        // which is why it runs inside the scope of the world it is meant for.
        for (engine::World* w : {&peers.host, &peers.guest}) {
            w->scenes().Register("ExitRoom", room);
            engine::WorldScope scope(*w);
            InstallLevelManager(*w);
            GameObject* go = w->CreateGameObject("Session");
            // The session has to outlive the change to ExitRoom, as the network manager component
            // sits on it.
            w->DontDestroyOnLoad(go);
            game::ServiceSlot<game::INetworkManager>::Set(go->AddComponent<EngineSession>());
        }
        ASSERT_TRUE(peers.Connect());
        peers.OnHost([&] { peers.hostManager->ServerChangeScene("ExitRoom"); });
        // A ready connection does not tell which scene the guest is in, so the active scene's name
        // is awaited as well.
        ASSERT_TRUE(peers.StepUntil([&] {
            return peers.guestConnection()->isReady() && peers.guest.scenes().GetActiveScene().name == "ExitRoom";
        }));
        peers.Step(2);
    }

    // Null means either that no object has this name or that it carries no RoomExit.
    static RoomExit* Exit(engine::World& w, const char* name) {
        GameObject* go = w.Find(name);
        return go ? go->GetComponent<RoomExit>() : nullptr;
    }
    // What a player sees of an exit: its layer, whether its doorway is a
    // trigger, its blocks' lock flags, its cover and light.
    struct Look {
        int layer;
        bool trigger;
        std::vector<bool> blocks;
        bool cover, light;
        // The defaulted comparison takes in the five fields, blocks by length and content, so a
        // field added here is compared as soon as Seen fills it.
        bool operator==(const Look&) const = default;
    };
    // The values are matched to Look by position, so their order must follow the order of its
    // fields.
    static Look Seen(const RoomExit& e) {
        return {e.gameObject().layer(), e.exitCollider->isTrigger(), BlockFlags(e), e.mapCover->activeSelf(),
                e.mapLight->activeSelf()};
    }
    // ASSERT leaves just this helper: after a missing exit the calling test still runs on to its
    // next line.
    void ExpectBoth(const char* name, const Look& want) {
        RoomExit* h = Exit(peers.host, name);
        RoomExit* g = Exit(peers.guest, name);
        ASSERT_NE(h, nullptr);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(Seen(*h), want) << "host";
        EXPECT_EQ(Seen(*g), want) << "guest";
    }
};

TEST_F(ExitPeersTest, TheScenesExitsAreOneNetworkObjectOnBothPeers) {
    for (const char* name : {"RoomExitTop", "RoomExitLeft"}) {
        RoomExit* h = Exit(peers.host, name);
        RoomExit* g = Exit(peers.guest, name);
        ASSERT_NE(h, nullptr);
        ASSERT_NE(g, nullptr);
        // Two ids of 0 would compare equal as well, so the host's id is first shown to be set.
        EXPECT_NE(h->netId(), 0u);
        EXPECT_EQ(g->netId(), h->netId());
        EXPECT_NE(h->netIdentity()->sceneId(), 0u);
    }
}

TEST_F(ExitPeersTest, ClosingOpeningCoveringAndLockdownShowOnBothPeers) {
    const int trigger = Layer("Trigger");
    const int terrain = Layer("Terrain");
    const Look open{trigger, true, {false, false}, false, true};
    // Closing leaves the light on and the cover off; what differs from open is the layer, the
    // solid doorway and the raised blocks.
    const Look closed{terrain, false, {true, true}, false, true};
    ExpectBoth("RoomExitTop", open);

    peers.OnHost([&] { Exit(peers.host, "RoomExitTop")->Close(); });
    peers.Step(2);
    ExpectBoth("RoomExitTop", closed);

    peers.OnHost([&] { Exit(peers.host, "RoomExitTop")->Open(); });
    peers.Step(2);
    ExpectBoth("RoomExitTop", open);

    peers.OnHost([&] { Exit(peers.host, "RoomExitLeft")->SetCover(false); });
    peers.Step(2);
    // A covered exit is as solid as a closed one, but its block flags stay down and the cover
    // takes the light's place.
    ExpectBoth("RoomExitLeft", Look{terrain, false, {false, false}, true, false});
    EXPECT_FALSE(Exit(peers.host, "RoomExitLeft")->enabled());

    peers.OnHost([&] {
        RoomExit* top = Exit(peers.host, "RoomExitTop");
        top->Lockdown();
        // Open straight after Lockdown must change nothing, so both peers are expected to show the
        // plain closed look.
        top->Open();
    });
    peers.Step(2);
    ExpectBoth("RoomExitTop", closed);
}

TEST_F(ExitPeersTest, OnlyTheHostFiresAnExit) {
    ExitLog* hostLog = peers.OnHost([&] { return &peers.host.Singleton<ExitLog>(); });
    ExitLog* guestLog = peers.OnGuest([&] { return &peers.guest.Singleton<ExitLog>(); });
    // The exit's point is at y 5 and its doorway reaches down to 5 - 1.28 = 3.72, so 4.4 lies
    // inside. The guest's player stands there alone first; with a host player present, an exit
    // that fired could not be put down to the guest.
    peers.OnGuest([&] { MakePlayer(peers.guest, {0, 4.4f, 0}); });
    peers.Step(10);
    EXPECT_TRUE(guestLog->seen.empty());
    EXPECT_FALSE(Exit(peers.guest, "RoomExitTop")->hasPlayerEntered);
    peers.OnHost([&] { MakePlayer(peers.host, {0, 4.4f, 0}); });
    peers.Step(10);
    EXPECT_EQ(hostLog->seen, (std::vector<Location>{Location::Top}));
    // The host's firing is not repeated on the guest, even with the guest's own player in the
    // doorway.
    EXPECT_TRUE(guestLog->seen.empty());
}

}  // namespace
}  // namespace exit_test
