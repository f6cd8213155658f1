#pragma once
// Two worlds in one process, a host and a guest, joined by the in-memory
// transport and stepped in turn (host first, then guest): the standard
// set-up of every two-peer test.
//
//   testing_support::TwoPeers peers;
//   peers.RegisterTemplate("Prefabs/Player", [](GameObject& go) { ... });
//   peers.CreateManagers();                 // or CreateManagers<MyManager>()
//   peers.hostManager->playerPrefab = "Prefabs/Player";
//   peers.guestManager->playerPrefab = "Prefabs/Player";
//   ASSERT_TRUE(peers.Connect());
//   peers.OnHost([&] { ... });              // runs with the host world current
//   peers.Step(2);

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/World.h"
#include "engine/net/MemoryTransport.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkManager.h"
#include "engine/net/NetworkServer.h"

namespace testing_support {

class TwoPeers {
public:
    static constexpr double kFrame = 1.0 / 60.0;

    explicit TwoPeers(uint64_t seed = 1);
    TwoPeers(const TwoPeers&) = delete;
    TwoPeers& operator=(const TwoPeers&) = delete;

    // Declared host first: the guest goes first when the pair ends.
    engine::World host;
    engine::World guest;
    std::shared_ptr<engine::MemoryNetwork> network = std::make_shared<engine::MemoryNetwork>();
    engine::NetworkManager* hostManager = nullptr;
    engine::NetworkManager* guestManager = nullptr;

    // A session manager of type M on a persistent object in each world, using
    // the in-memory transport (host "host", guest "guest").
    template <class M = engine::NetworkManager>
    std::pair<M*, M*> CreateManagers() {
        M* h = MakeManager<M>(host, "host");
        M* g = MakeManager<M>(guest, "guest");
        hostManager = h;
        guestManager = g;
        return {h, g};
    }

    // Real TCP on 127.0.0.1 for both managers (made first if there are none);
    // the host takes any free port (server().listenPort() names it).
    void UseLoopbackTcp();

    // The same template in both worlds, so it has the same asset id on both.
    void RegisterTemplate(const std::string& path, const std::function<void(engine::GameObject&)>& build);

    // Starts the host with room for the guest, joins it and steps until the
    // guest is ready (and both player objects exist, when there is a player
    // template). Makes default managers if there are none.
    bool Connect(int maxFrames = 60);

    void Step(int frames = 1);
    // Steps until done() holds; false if it still doesn't after maxFrames.
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 120);
    // The same over real sockets, which deliver in their own time: a short
    // pause after each frame, up to a bound far beyond what loopback needs.
    bool StepUntilDelivered(const std::function<bool()>& done, int maxFrames = 3000);

    template <class F>
    decltype(auto) OnHost(F&& f) {
        engine::WorldScope s(host);
        return f();
    }
    template <class F>
    decltype(auto) OnGuest(F&& f) {
        engine::WorldScope s(guest);
        return f();
    }

    engine::NetworkServer& server() { return host.Singleton<engine::NetworkServer>(); }
    engine::NetworkClient& hostClient() { return host.Singleton<engine::NetworkClient>(); }
    engine::NetworkClient& guestClient() { return guest.Singleton<engine::NetworkClient>(); }
    // The guest's connection as the host sees it (nullptr before it joined).
    engine::NetworkConnectionPtr guestConnection();

private:
    template <class M>
    M* MakeManager(engine::World& w, const std::string& name) {
        engine::WorldScope s(w);
        auto* go = w.CreateGameObject("NetworkManager");
        M* m = go->AddComponent<M>();
        m->SetTransport(std::make_shared<engine::MemoryTransport>(network, name));
        return m;
    }
};

// A gtest fixture holding a TwoPeers.
class TwoPeerTest : public ::testing::Test {
protected:
    TwoPeers peers;
};

}  // namespace testing_support
