// The players' side of a room, as figures:
//  - one host frame of the weapon range with its two players and 60 aimable
//    creatures about them (each player's usable-object scan and coin magnet
//    run in it), and the cost of one aim-assist search among them;
//  - the bytes per second a guest receives for two idle players (the host's
//    alpha and the guest's ponpon in the range), against the goal of at most
//    2 kB/s for an idle session.
#include <benchmark/benchmark.h>

#include <cmath>

#include "GameSession.h"
#include "app/RangeScene.h"
#include "creatures/CreatureObject.h"
#include "engine/core/BuildPaths.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/net/MemoryTransport.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkServer.h"
#include "frame/GameManager.h"
#include "net/KTNetworkManager.h"
#include "player/PlayerController.h"
#include "player/PlayerObject.h"

namespace {

constexpr double kFrame = 1.0 / 60;

// A solo host in the range with 60 training dummies on a ring about the players.
struct CrowdedRange {
    engine::World world{7, "host"};
    engine::WorldScope scope{world};
    std::vector<game::PlayerObject*> players;

    CrowdedRange() {
        engine::Log::SetConsoleEnabled(false);
        engine::BuildPaths::UseDefaultResourcePaths();
        world.scenes().LoadScene("WeaponRange");
        game::GameManager::Managers();
        if (auto* net = game::KTNetworkManager::Instance()) net->StartSession({});
        world.RunFrames(3, kFrame);
        if (auto* keeper = world.FindObjectOfType<app::RangeKeeper>()) players = keeper->Players();
        const engine::Template* dummy = world.FindTemplate("test/TrainingDummy");
        for (int i = 0; dummy && i < 60; ++i) {
            const float a = float(i) * 6.2831853f / 60;
            engine::GameObject* go = world.Instantiate(*dummy);
            go->transform().SetPosition({-2 + 5 * std::cos(a), 3.5f * std::sin(a), 0});
            if (auto* server = engine::NetworkServer::Current(); server && server->active()) server->Spawn(*go);
            if (auto* c = go->GetComponent<game::CreatureObject>()) c->Init();
        }
        for (size_t i = 0; i < players.size(); ++i)
            players[i]->transform().SetPosition({-2.5f + float(i), 0, 0});
        world.RunFrames(30, kFrame);
    }
};

void BM_HostFrameTwoPlayersSixtyCreatures(benchmark::State& state) {
    CrowdedRange range;
    if (range.players.size() != 2) return state.SkipWithError("the range made no two players");
    for (auto _ : state) range.world.Step(kFrame);
    state.counters["aimable_creatures"] = 60;
}
BENCHMARK(BM_HostFrameTwoPlayersSixtyCreatures)->Unit(benchmark::kMicrosecond);

void BM_OneAimAssistSearchAmongSixty(benchmark::State& state) {
    CrowdedRange range;
    if (range.players.empty()) return state.SkipWithError("no player");
    auto* ctrl = range.players[0]->GetComponent<game::PlayerController>();
    int found = 0;
    for (auto _ : state) {
        ctrl->lastAimTime = -1e9f;  // past the cache: a full search every time
        found += ctrl->GetNearEnemy(std::nullopt, 180, 20) != nullptr;
    }
    state.counters["found"] = benchmark::Counter(found, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_OneAimAssistSearchAmongSixty)->Unit(benchmark::kMicrosecond);

void BM_BytesPerSecondToAGuestForTwoIdlePlayers(benchmark::State& state) {
    bench_support::GameSession session([](engine::World& w) { w.scenes().LoadScene("WeaponRange"); });
    if (!session.ready) return state.SkipWithError("the guest never joined");
    engine::World& host = session.host;
    auto& counter = session.counter;
    auto step = [&] { session.Step(); };
    for (int i = 0; i < 240; ++i) step();  // both players made, copied and settled
    size_t players = 0;
    {
        engine::WorldScope s(host);
        if (auto* keeper = host.FindObjectOfType<app::RangeKeeper>()) players = keeper->Players().size();
    }
    if (players != 2) return state.SkipWithError("the range made no two players");
    int64_t bytes = 0, callBytes = 0, seconds = 0;
    for (auto _ : state) {
        counter->Reset();
        for (int i = 0; i < 60; ++i) step();
        bytes += counter->bytes + 4 * counter->frames;  // with each frame's length prefix
        callBytes += counter->callBytes;
        ++seconds;
    }
    state.counters["bytes_per_second"] = double(bytes) / double(seconds);
    state.counters["call_bytes_per_second"] = double(callBytes) / double(seconds);
    state.counters["goal_bytes_per_second"] = 2048;
}
BENCHMARK(BM_BytesPerSecondToAGuestForTwoIdlePlayers)->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
