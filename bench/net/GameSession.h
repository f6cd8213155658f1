#pragma once
// A host and a guest with the game's manager sets, joined over the in-memory
// transport, with what the guest receives counted: once `ready`, both session
// objects and both connection objects are up.

#include <functional>
#include <memory>

#include "CountingTransport.h"
#include "engine/core/BuildPaths.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/net/MemoryTransport.h"
#include "engine/net/NetworkServer.h"
#include "frame/GameManager.h"
#include "net/ClientManager.h"
#include "net/KTNetworkManager.h"

namespace bench_support {

// Runs `f` with `w` as the current world.
template <class F>
auto Within(engine::World& w, F&& f) {
    engine::WorldScope scope(w);
    return f();
}

struct GameSession {
    engine::World host{1, "host"}, guest{2, "guest"};
    std::shared_ptr<CountingTransport> counter;
    bool ready = false;

    // `prepare` runs in each world before its managers are made (templates
    // both peers must know, for instance).
    explicit GameSession(const std::function<void(engine::World&)>& prepare = {}) {
        engine::Log::SetConsoleEnabled(false);
        engine::BuildPaths::UseDefaultResourcePaths();
        auto net = std::make_shared<engine::MemoryNetwork>();
        for (engine::World* w : {&host, &guest}) {
            engine::WorldScope scope(*w);
            if (prepare) prepare(*w);
            game::GameManager::Managers();
        }
        game::KTNetworkManager* h = Within(host, [] { return game::KTNetworkManager::Instance(); });
        game::KTNetworkManager* g = Within(guest, [] { return game::KTNetworkManager::Instance(); });
        if (!h || !g) return;
        counter = std::make_shared<CountingTransport>(std::make_shared<engine::MemoryTransport>(net, "guest"));
        h->SetTransport(std::make_shared<engine::MemoryTransport>(net, "host"));
        g->SetTransport(counter);
        h->maxConnections = 2;
        Within(host, [&] { return h->StartHost(); });
        Within(guest, [&] { return g->StartClient("tcp4://host:7777"); });
        for (int i = 0; i < 600 && !ready; ++i) {
            Step();
            ready = Within(guest, [] { return game::ClientManager::Instance() != nullptr; }) &&
                    Within(host, [] { return engine::NetworkServer::Current()->connections().size() == 2; });
        }
    }
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Frames of 1/60 s, the host first.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            host.Step(1.0 / 60);
            guest.Step(1.0 / 60);
        }
    }
};

}  // namespace bench_support
