// Throughput of the game's most frequent broadcast, a hurt display carrying
// a DamageInfo, from a host to its guest: messages per second and bytes per
// broadcast, over the in-memory transport and over loopback TCP.

#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/net/MemoryTransport.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkManager.h"
#include "engine/net/NetworkServer.h"
#include "engine/net/TcpTransport.h"
#include "CountingTransport.h"
#include "net/WireForms.h"

namespace {

constexpr int kBurst = 100;  // broadcasts per frame

class Hurtable : public engine::NetworkBehaviour {
public:
    int64_t received = 0;
    void RpcShowHurt(game::DamageInfo, bool, bool) { ++received; }
};

struct Pair {
    engine::World host{1, "host"}, guest{2, "guest"};
    std::shared_ptr<bench_support::CountingTransport> counter;
    Hurtable* sender = nullptr;
    Hurtable* receiver = nullptr;

    explicit Pair(bool tcp) {
        static const bool registered = [] {
            engine::Log::SetConsoleEnabled(false);
            return engine::RegisterClientRpc("RpcShowHurt", &Hurtable::RpcShowHurt);
        }();
        (void)registered;
        auto build = [](engine::GameObject& go) {
            go.AddComponent<engine::NetworkIdentity>();
            go.AddComponent<Hurtable>();
        };
        host.templates().Register("Prefabs/Creature", build);
        guest.templates().Register("Prefabs/Creature", build);
        auto net = std::make_shared<engine::MemoryNetwork>();
        std::shared_ptr<engine::NetworkTransport> hostTransport, guestTransport;
        if (tcp) {
            auto h = std::make_shared<engine::TcpTransport>();
            h->bindAddress = "127.0.0.1";
            hostTransport = h;
            guestTransport = std::make_shared<engine::TcpTransport>();
        } else {
            hostTransport = std::make_shared<engine::MemoryTransport>(net, "host");
            guestTransport = std::make_shared<engine::MemoryTransport>(net, "guest");
        }
        counter = std::make_shared<bench_support::CountingTransport>(guestTransport);
        auto* hm = host.CreateGameObject("Manager")->AddComponent<engine::NetworkManager>();
        hm->SetTransport(hostTransport);
        hm->maxConnections = 2;
        hm->networkPort = tcp ? 0 : 7777;
        auto* gm = guest.CreateGameObject("Manager")->AddComponent<engine::NetworkManager>();
        gm->SetTransport(counter);
        hm->StartHost();
        std::string at = tcp ? "tcp4://127.0.0.1:" + std::to_string(host.Singleton<engine::NetworkServer>().listenPort())
                             : "tcp4://host:7777";
        gm->StartClient(at);
        auto& server = host.Singleton<engine::NetworkServer>();
        for (int i = 0; i < 10000 && !(server.connections().size() == 2 && server.connections().rbegin()->second->isReady()); ++i)
            Step();
        engine::GameObject* go = host.Instantiate(*host.FindTemplate("Prefabs/Creature"));
        server.Spawn(*go);
        sender = go->GetComponent<Hurtable>();
        uint32_t netId = go->GetComponent<engine::NetworkIdentity>()->netId();
        auto& client = guest.Singleton<engine::NetworkClient>();
        for (int i = 0; i < 10000 && !client.FindSpawned(netId); ++i) Step();
        if (auto* copy = client.FindSpawned(netId)) receiver = copy->gameObject().GetComponent<Hurtable>();
    }
    void Step() {
        host.Step(1.0 / 60);
        guest.Step(1.0 / 60);
    }
};

void BroadcastDamageInfo(benchmark::State& state, bool tcp) {
    Pair pair(tcp);
    if (!pair.receiver) {
        state.SkipWithError("the session did not start");
        return;
    }
    game::DamageInfo hit{12, game::Faction::Monster, 17.5f, true, game::DamageCategory::Range,
                         game::DamageAttribute::Fire, {0.5f, -1}, {3, 4, 0}};
    int64_t sent = 0;
    pair.counter->frames = pair.counter->bytes = 0;
    for (auto _ : state) {
        for (int i = 0; i < kBurst; ++i) pair.sender->SendRpc("RpcShowHurt", hit, false, false);
        sent += kBurst;
        while (pair.receiver->received < sent) pair.Step();
    }
    state.SetItemsProcessed(sent);
    state.counters["bytes_per_broadcast"] =
        pair.counter->frames ? double(pair.counter->bytes) / double(pair.counter->frames) : 0.0;
}

void BM_DamageInfoBroadcast_Memory(benchmark::State& s) { BroadcastDamageInfo(s, false); }
void BM_DamageInfoBroadcast_LoopbackTcp(benchmark::State& s) { BroadcastDamageInfo(s, true); }

}  // namespace

BENCHMARK(BM_DamageInfoBroadcast_Memory);
BENCHMARK(BM_DamageInfoBroadcast_LoopbackTcp);
