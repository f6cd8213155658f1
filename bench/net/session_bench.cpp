// What a session costs on the wire and what a hostile guest costs the host:
//  - an idle session (the game's session objects and connection objects):
//    host -> guest bytes per second (the goal is at most 2 kB/s);
//  - 60 moving creatures' transforms: host -> guest bytes per second, sent
//    every frame and at the default send interval (goal: 20 kB/s in a heavy
//    fight);
//  - a host frame with an honest guest watching a moving object while a raw
//    peer floods the host over loopback TCP with repeated Ready, repeated
//    AddPlayer or refused commands (reconnecting whenever it is dropped):
//    the host's frame time and the honest guest's longest wait between two
//    updates, against the same without a flood.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <asio.hpp>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <thread>

#include "CountingTransport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/net/MemoryTransport.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkManager.h"
#include "engine/net/NetworkMessages.h"
#include "engine/net/NetworkServer.h"
#include "engine/net/NetworkTransform.h"
#include "engine/net/NetworkWriter.h"
#include "engine/net/SyncVar.h"
#include "engine/net/TcpTransport.h"
#include "net/KTNetworkManager.h"

namespace {

constexpr double kFrame = 1.0 / 60;

using bench_support::CountingTransport;

template <class Manager>
struct Peers {
    engine::World host{1, "host"}, guest{2, "guest"};
    Manager* hostManager = nullptr;
    Manager* guestManager = nullptr;
    std::shared_ptr<CountingTransport> counter;

    Peers(std::shared_ptr<engine::NetworkTransport> hostTransport,
          std::shared_ptr<engine::NetworkTransport> guestTransport, const std::string& playerPrefab) {
        engine::Log::SetConsoleEnabled(false);
        counter = std::make_shared<CountingTransport>(std::move(guestTransport));
        {
            engine::WorldScope s(host);
            hostManager = host.CreateGameObject("Session")->AddComponent<Manager>();
            hostManager->SetTransport(std::move(hostTransport));
            hostManager->maxConnections = 3;
            hostManager->networkPort = 0;
            hostManager->playerPrefab = playerPrefab;
        }
        {
            engine::WorldScope s(guest);
            guestManager = guest.CreateGameObject("Session")->AddComponent<Manager>();
            guestManager->SetTransport(counter);
            guestManager->playerPrefab = playerPrefab;
        }
    }
    engine::NetworkServer& server() { return host.Singleton<engine::NetworkServer>(); }
    // What the guest received, with the 4-byte length of each frame on TCP.
    int64_t WireBytes() const { return counter->bytes + 4 * counter->frames; }
    bool Join(const std::string& hostName) {
        {
            engine::WorldScope s(host);
            if (!hostManager->StartHost()) return false;
        }
        uint16_t port = server().listenPort();
        {
            engine::WorldScope s(guest);
            guestManager->StartClient(hostName + ":" + std::to_string(port));
        }
        for (int i = 0; i < 5000; ++i) {
            Step();
            for (auto& [id, c] : server().connections())
                if (!c->isLocal() && c->isReady() && guest.Singleton<engine::NetworkClient>().ready()) return true;
            if (hostName != "host") std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return false;
    }
    void Step() {
        host.Step(kFrame);
        guest.Step(kFrame);
    }
};

void BM_IdleSessionHostToGuestBytesPerSecond(benchmark::State& state) {
    auto net = std::make_shared<engine::MemoryNetwork>();
    Peers<game::KTNetworkManager> peers(std::make_shared<engine::MemoryTransport>(net, "host"),
                                        std::make_shared<engine::MemoryTransport>(net, "guest"), "ClientManager");
    if (!peers.Join("host")) return state.SkipWithError("the session did not start");
    for (int i = 0; i < 120; ++i) peers.Step();  // the joining traffic is over
    peers.counter->bytes = peers.counter->frames = 0;
    int64_t seconds = 0;
    for (auto _ : state) {
        for (int i = 0; i < 60; ++i) peers.Step();
        ++seconds;
    }
    state.counters["host_to_guest_bytes_per_s"] = double(peers.WireBytes()) / double(seconds);
}

// A creature stand-in: an identity and a synchronised transform.
void BuildMover(engine::GameObject& go) {
    go.AddComponent<engine::NetworkIdentity>();
    go.AddComponent<engine::NetworkTransform>();
}

void BM_MovingCreaturesHostToGuestBytesPerSecond(benchmark::State& state) {
    const float interval = float(state.range(0)) / 1000.0f;
    auto net = std::make_shared<engine::MemoryNetwork>();
    Peers<engine::NetworkManager> peers(std::make_shared<engine::MemoryTransport>(net, "host"),
                                        std::make_shared<engine::MemoryTransport>(net, "guest"), "");
    peers.host.templates().Register("Mover", BuildMover);
    peers.guest.templates().Register("Mover", BuildMover);
    if (!peers.Join("host")) return state.SkipWithError("the session did not start");
    std::vector<engine::GameObject*> movers;
    {
        engine::WorldScope s(peers.host);
        for (int i = 0; i < 60; ++i) {
            engine::GameObject* go = peers.host.Instantiate(*peers.host.FindTemplate("Mover"));
            go->GetComponent<engine::NetworkTransform>()->syncInterval = interval;
            peers.server().Spawn(*go);
            movers.push_back(go);
        }
    }
    for (int i = 0; i < 30; ++i) peers.Step();
    peers.counter->bytes = peers.counter->frames = 0;
    int64_t seconds = 0, frame = 0;
    for (auto _ : state) {
        for (int f = 0; f < 60; ++f, ++frame) {
            float t = float(frame) * float(kFrame);
            for (size_t i = 0; i < movers.size(); ++i)
                movers[i]->transform().SetPosition({float(i) + std::sin(t), std::cos(t), 0});
            peers.Step();
        }
        ++seconds;
    }
    state.counters["host_to_guest_bytes_per_s"] = double(peers.WireBytes()) / double(seconds);
}

// Counts the updates a guest's copy receives, with the longest wait between two.
class Watched : public engine::NetworkBehaviour {
public:
    engine::SyncVar<int32_t> tick{this, 0};
    double lastAt = -1, longestGap = 0;
    void CmdNudge() {}
    void OnDeserialize(engine::NetworkReader& r, bool initial) override {
        NetworkBehaviour::OnDeserialize(r, initial);
        double now = world().time().realtimeSinceStartup;
        if (!initial && lastAt >= 0) longestGap = std::max(longestGap, now - lastAt);
        lastAt = now;
    }
};

enum Flood { kNone = 0, kReady = 1, kAddPlayer = 2, kRefusedCommands = 3 };

// This process's resident memory, in megabytes.
double ResidentMegabytes() {
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    long pages = 0, resident = 0;
    int read = std::fscanf(f, "%ld %ld", &pages, &resident);
    std::fclose(f);
    return read == 2 ? double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0;
}

std::vector<uint8_t> Framed(const std::vector<uint8_t>& frame) {
    std::vector<uint8_t> out(4 + frame.size());
    for (int i = 0; i < 4; ++i) out[size_t(i)] = uint8_t(frame.size() >> (8 * i));
    std::copy(frame.begin(), frame.end(), out.begin() + 4);
    return out;
}

// A peer written from the wire form that joins and floods, again and again.
void Flooder(uint16_t port, Flood kind, uint32_t netId, const std::atomic<bool>& stop) {
    std::vector<uint8_t> message;
    if (kind == kReady) message = {uint8_t(engine::NetworkMessage::Ready)};
    if (kind == kAddPlayer) message = {uint8_t(engine::NetworkMessage::AddPlayer)};
    if (kind == kRefusedCommands) {
        engine::NetworkWriter w;
        w.WriteByte(uint8_t(engine::NetworkMessage::Command));
        w.WritePackedUInt32(netId);
        w.WritePackedUInt32(0);
        w.WriteUInt32(engine::RemoteCalls::IdOf<Watched>("CmdNudge"));
        message.assign(w.data().begin(), w.data().end());
    }
    std::vector<uint8_t> burst;
    std::vector<uint8_t> join = Framed({uint8_t(engine::NetworkMessage::Ready)});
    for (int i = 0; i < 4096; ++i) {
        auto f = Framed(message);
        burst.insert(burst.end(), f.begin(), f.end());
    }
    while (!stop) {
        asio::io_context io;
        asio::ip::tcp::socket s(io);
        asio::error_code ec;
        s.connect({asio::ip::make_address("127.0.0.1"), port}, ec);
        if (ec) continue;
        if (kind == kRefusedCommands) asio::write(s, asio::buffer(join), ec);
        while (!stop && !ec) asio::write(s, asio::buffer(burst), ec);
    }
}

void BM_HostFrameWithAFloodingGuest(benchmark::State& state) {
    static const bool registered = engine::RegisterCommand("CmdNudge", &Watched::CmdNudge);
    (void)registered;
    const Flood kind = Flood(state.range(0));
    auto hostTcp = std::make_shared<engine::TcpTransport>();
    hostTcp->bindAddress = "127.0.0.1";
    Peers<engine::NetworkManager> peers(hostTcp, std::make_shared<engine::TcpTransport>(), "");
    auto build = [](engine::GameObject& go) {
        go.AddComponent<engine::NetworkIdentity>();
        go.AddComponent<Watched>()->syncInterval = 0;
    };
    peers.host.templates().Register("Watched", build);
    peers.guest.templates().Register("Watched", build);
    if (!peers.Join("127.0.0.1")) return state.SkipWithError("the session did not start");
    Watched* watched = nullptr;
    uint32_t netId = 0;
    {
        engine::WorldScope s(peers.host);
        engine::GameObject* go = peers.host.Instantiate(*peers.host.FindTemplate("Watched"));
        peers.server().Spawn(*go);
        watched = go->GetComponent<Watched>();
        netId = go->GetComponent<engine::NetworkIdentity>()->netId();
    }
    Watched* copy = nullptr;
    for (int i = 0; i < 5000 && !copy; ++i) {
        peers.Step();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        if (auto* id = peers.guest.Singleton<engine::NetworkClient>().FindSpawned(netId))
            copy = id->gameObject().GetComponent<Watched>();
    }
    if (!copy) return state.SkipWithError("the guest did not get the object");

    std::atomic<bool> stop{false};
    std::thread flooder;
    if (kind != kNone) flooder = std::thread(Flooder, peers.server().listenPort(), kind, netId, std::cref(stop));
    for (int i = 0; i < 30; ++i) peers.Step();  // the flood is under way
    copy->longestGap = 0;
    copy->lastAt = -1;
    double longestFrame = 0;
    int32_t tick = 0;
    const double memoryBefore = ResidentMegabytes();
    for (auto _ : state) {
        watched->tick = ++tick;
        auto start = std::chrono::steady_clock::now();
        peers.host.Step(kFrame);
        double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        longestFrame = std::max(longestFrame, took);
        state.PauseTiming();
        peers.guest.Step(kFrame);
        state.ResumeTiming();
    }
    const double memoryGrowth = ResidentMegabytes() - memoryBefore;
    stop = true;
    if (flooder.joinable()) {
        peers.server().Stop();  // closes the flooder's socket, so its write ends
        flooder.join();
    }
    state.counters["longest_host_frame_ms"] = longestFrame * 1000;
    state.counters["guest_longest_update_gap_frames"] = copy->longestGap / kFrame;
    state.counters["process_memory_growth_mb"] = memoryGrowth;
}

}  // namespace

BENCHMARK(BM_IdleSessionHostToGuestBytesPerSecond)->Iterations(10);
BENCHMARK(BM_MovingCreaturesHostToGuestBytesPerSecond)->Arg(0)->Arg(50)->Iterations(5)->ArgName("interval_ms");
BENCHMARK(BM_HostFrameWithAFloodingGuest)
    ->Arg(kNone)
    ->Arg(kReady)
    ->Arg(kAddPlayer)
    ->Arg(kRefusedCommands)
    ->ArgName("flood")
    ->Iterations(600)
    ->Unit(benchmark::kMicrosecond);
