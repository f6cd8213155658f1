#pragma once
// The weapon range on a host and a guest joined in memory, up to the start of
// the session: each world loads the range scene and the manager set (after
// `prepare`, when given, runs with that world current), and the session
// managers get the in-memory transports and room for two players. The test
// starts the host and joins the guest in the order it needs.

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "app/RangeScene.h"
#include "engine/core/BuildPaths.h"
#include "engine/net/MemoryTransport.h"
#include "frame/GameManager.h"
#include "net/KTNetworkManager.h"
#include "player/PlayerObject.h"
#include "support/TwoPeers.h"

namespace app_test {

// False when either world has no session manager.
inline bool OpenRange(testing_support::TwoPeers& peers, const std::function<void(engine::World&)>& prepare = {}) {
    engine::BuildPaths::UseDefaultResourcePaths();
    for (engine::World* w : {&peers.host, &peers.guest}) {
        engine::WorldScope scope(*w);
        if (prepare) prepare(*w);
        w->scenes().LoadScene("WeaponRange");
        game::GameManager::Managers();
    }
    peers.hostManager = peers.OnHost([] { return game::KTNetworkManager::Instance(); });
    peers.guestManager = peers.OnGuest([] { return game::KTNetworkManager::Instance(); });
    if (!peers.hostManager || !peers.guestManager) return false;
    peers.hostManager->SetTransport(std::make_shared<engine::MemoryTransport>(peers.network, "host"));
    peers.guestManager->SetTransport(std::make_shared<engine::MemoryTransport>(peers.network, "guest"));
    peers.hostManager->maxConnections = std::max(peers.hostManager->maxConnections, 2);
    return true;
}

// The host's two range players once both are made: alpha is the host's,
// ponpon the guest connection's. Either is none when they do not come.
struct RangePlayers {
    game::PlayerObject* alpha = nullptr;
    game::PlayerObject* ponpon = nullptr;
};
inline RangePlayers WaitForRangePlayers(testing_support::TwoPeers& peers) {
    RangePlayers out;
    auto players = [&]() -> std::vector<game::PlayerObject*> {
        auto* keeper = peers.host.FindObjectOfType<app::RangeKeeper>();
        return keeper ? keeper->Players() : std::vector<game::PlayerObject*>{};
    };
    if (!peers.StepUntil([&] { return peers.OnHost([&] { return players().size() == 2; }); })) return out;
    peers.OnHost([&] {
        for (game::PlayerObject* p : players()) (p->Key() == "player_ponpon" ? out.ponpon : out.alpha) = p;
    });
    return out;
}

}  // namespace app_test
