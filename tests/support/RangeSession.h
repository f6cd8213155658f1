#pragma once
// The weapon range on a host and a guest joined in memory, set up as the game
// sets it up: each world loads the scene "WeaponRange" with its managers, the
// host starts its session (its first player made), then the guest joins and
// is ready. Header-only: only test programs that link the app include it.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "app/RangeScene.h"
#include "engine/core/BuildPaths.h"
#include "engine/net/MemoryTransport.h"
#include "frame/GameManager.h"
#include "net/KTNetworkManager.h"
#include "player/PlayerObject.h"
#include "support/TwoPeers.h"

namespace testing_support {

struct RangeSessionHooks {
    // For each world (host first), current, before the scene loads.
    std::function<void(engine::World&)> beforeLoad;
    // With the host world current, its first player made and no guest yet.
    std::function<void()> beforeTheGuestJoins;
};

// Each world (host first) loads `scene` with its managers, and its network
// manager takes the in-memory transport, the host's with room for the guest.
// Stops at the first failed step (the caller tests HasFatalFailure()).
inline void LoadSceneOnBothPeers(TwoPeers& peers, const std::string& scene,
                                 const std::function<void(engine::World&)>& beforeLoad = {}) {
    for (engine::World* w : {&peers.host, &peers.guest}) {
        engine::WorldScope scope(*w);
        if (beforeLoad) beforeLoad(*w);
        w->scenes().LoadScene(scene);
        game::GameManager::Managers();
    }
    peers.hostManager = peers.OnHost([] { return game::KTNetworkManager::Instance(); });
    peers.guestManager = peers.OnGuest([] { return game::KTNetworkManager::Instance(); });
    ASSERT_TRUE(peers.hostManager && peers.guestManager);
    peers.hostManager->SetTransport(std::make_shared<engine::MemoryTransport>(peers.network, "host"));
    peers.guestManager->SetTransport(std::make_shared<engine::MemoryTransport>(peers.network, "guest"));
    peers.hostManager->maxConnections = std::max(peers.hostManager->maxConnections, 2);
}

// The guest joins the running host and steps until it is ready.
inline void JoinTheGuest(TwoPeers& peers) {
    ASSERT_TRUE(peers.OnGuest([&] { return peers.guestManager->StartClient("tcp4://host:7777"); }));
    ASSERT_TRUE(peers.StepUntil([&] {
        auto conn = peers.guestConnection();
        return conn && conn->isReady() && peers.guestClient().ready();
    }));
}

// Stops at the first failed step (the caller tests HasFatalFailure()).
inline void StartRangeSession(TwoPeers& peers, const RangeSessionHooks& hooks = {}) {
    LoadSceneOnBothPeers(peers, "WeaponRange", hooks.beforeLoad);
    if (::testing::Test::HasFatalFailure()) return;
    ASSERT_TRUE(peers.OnHost([&] { return peers.hostManager->StartHost(); }));
    ASSERT_TRUE(peers.StepUntil([&] {
        return peers.OnHost([&] {
            auto* keeper = peers.host.FindObjectOfType<app::RangeKeeper>();
            return keeper && !keeper->Players().empty();
        });
    }));
    if (hooks.beforeTheGuestJoins) peers.OnHost([&] { hooks.beforeTheGuestJoins(); });
    if (::testing::Test::HasFatalFailure()) return;
    JoinTheGuest(peers);
}

// The guest's active copy of a host object, once it has come.
template <class T>
T* GuestCopy(TwoPeers& peers, T* hostSide) {
    const uint32_t id = hostSide->template GetComponent<engine::NetworkIdentity>()->netId();
    return peers.OnGuest([&]() -> T* {
        engine::NetworkIdentity* twin = peers.guestClient().FindSpawned(id);
        return twin && twin->gameObject().activeSelf() ? twin->gameObject().template GetComponent<T>() : nullptr;
    });
}

// The range's two players on the host: alpha is the host's, ponpon the guest's.
struct RangePlayers {
    game::PlayerObject* host = nullptr;
    game::PlayerObject* guest = nullptr;
};

// Waits until both players are made and copied to the guest, then ten steps
// more; the caller tests HasFatalFailure().
inline void WaitForRangePlayers(TwoPeers& peers, RangePlayers& out) {
    auto players = [&] {
        auto* keeper = peers.host.FindObjectOfType<app::RangeKeeper>();
        return keeper ? keeper->Players() : std::vector<game::PlayerObject*>{};
    };
    ASSERT_TRUE(peers.StepUntil([&] { return peers.OnHost([&] { return players().size() == 2; }); }));
    peers.OnHost([&] {
        for (game::PlayerObject* p : players()) (p->Key() == "player_ponpon" ? out.guest : out.host) = p;
    });
    ASSERT_TRUE(out.host && out.guest);
    ASSERT_TRUE(peers.StepUntil([&] { return GuestCopy(peers, out.host) && GuestCopy(peers, out.guest); }));
    peers.Step(10);
}

// A fixture of the range session with both players made and copied, and
// the guest's copies of host objects at hand.
class RangePlayersTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::BuildPaths::UseDefaultResourcePaths();
        StartRangeSession(peers, SessionHooks());
        if (HasFatalFailure()) return;
        RangePlayers players;
        WaitForRangePlayers(peers, players);
        hostsPlayer = players.host;
        guestsPlayer = players.guest;
    }
    // What the fixture's set-up does around the session's start (none by default).
    virtual RangeSessionHooks SessionHooks() { return {}; }
    template <class T>
    T* Copy(T* hostSide) {
        return GuestCopy(peers, hostSide);
    }

    TwoPeers peers;
    game::PlayerObject* hostsPlayer = nullptr;  // alpha
    game::PlayerObject* guestsPlayer = nullptr;  // ponpon
};

}  // namespace testing_support
