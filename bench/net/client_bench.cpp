// What the connection object's calls cost on the wire, host to guest, with
// the game's own session objects and connection objects over the in-memory
// transport: the bytes of one relayed run event, and of RpcSyncMap carrying
// a 20-room level map.
//
// The level map itself comes with the level issue; the map sent here is its
// saved record as the level map's JSON form defines it (rooms with cell,
// kind, indices, connections, scene name and flags; corridors with midpoint,
// direction and flags), built for a 20-room level: a main path of 8 rooms
// with 12 side rooms hanging off it.

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "GameSession.h"
#include "frame/events/EventDispatcher.h"
#include "frame/events/GameEvents.h"
#include "net/ClientManager.h"
#include "support/LevelMapRecord.h"

namespace {

using game::Json;

// A 20-room level map record: main path along x, side rooms above and below.
Json TwentyRoomMap() {
    using testing_support::MapRoom;
    std::vector<MapRoom> rooms;
    std::vector<testing_support::MapCorridor> corridors;
    for (int i = 0; i < 8; ++i) rooms.push_back({{i, 0, 0}, i == 7 ? 1 : 0, i + 1, {}, "", false, i == 0});
    for (int i = 1; i < 7; ++i) {
        rooms.push_back({{i, 1, 0}, 4 + i % 4, 0, {}, "", false, false});
        rooms.push_back({{i, -1, 0}, 2 + i % 3, 0, {}, "", false, false});
    }
    auto find = [&](int x, int y) -> MapRoom& {
        for (MapRoom& r : rooms)
            if (r.pos.x == x && r.pos.y == y) return r;
        return rooms.front();
    };
    auto join = [&](MapRoom& a, MapRoom& b) {
        a.connectDirs.push_back(b.pos - a.pos);
        b.connectDirs.push_back(a.pos - b.pos);
        corridors.push_back({{(a.pos.x + b.pos.x) / 2.0f, (a.pos.y + b.pos.y) / 2.0f, 0}, a.pos.y == b.pos.y ? 0 : 1});
    };
    for (int i = 0; i + 1 < 8; ++i) join(find(i, 0), find(i + 1, 0));
    for (int i = 1; i < 7; ++i) {
        join(find(i, 0), find(i, 1));
        join(find(i, 0), find(i, -1));
    }
    for (MapRoom& r : rooms) r.sceneName = fmt::format("Forest_Room{:02}", r.pos.x * 3 + r.pos.y + 1);
    return testing_support::LevelMapRecord(rooms, corridors);
}

// A host and a guest with their manager sets, session objects and both
// connection objects.
struct Session : bench_support::GameSession {
    Session() { Step(30); }  // the first states and updates are through
    // The host's part, then the steps until the guest has the call.
    template <class F>
    void Measure(benchmark::State& state, F&& send) {
        if (!ready) {
            state.SkipWithError("the session did not start");
            return;
        }
        counter->Reset();
        int64_t sent = 0;
        for (auto _ : state) {
            engine::WorldScope scope(host);
            send();
            ++sent;
            Step(2);
        }
        state.counters["bytes_per_call"] =
            counter->callFrames ? double(counter->callBytes) / double(counter->callFrames) : 0;
        state.counters["calls_received"] = double(counter->callFrames) / double(sent);
    }
};

void BM_RelayedEventBytes(benchmark::State& state) {
    Session s;
    s.Measure(state, [] { game::EventDispatcher::Instance().Raise(game::LockRoomEvent{}); });
}

void BM_RelayedFinishEventBytes(benchmark::State& state) {
    Session s;
    game::GameFinishEvent e;
    e.hardModeDegree = 3;
    e.characters = std::vector<game::Character>{game::Character::player_alpha, game::Character::player_lily};
    e.teamSize = 2;
    s.Measure(state, [&] { game::EventDispatcher::Instance().Raise(e); });
}

void BM_SyncMapTwentyRoomsBytes(benchmark::State& state) {
    Session s;
    const Json map = TwentyRoomMap();
    s.Measure(state, [&] { game::ClientManager::Instance()->SyncMap(&map); });
}

}  // namespace

BENCHMARK(BM_RelayedEventBytes)->Iterations(200);
BENCHMARK(BM_RelayedFinishEventBytes)->Iterations(200);
BENCHMARK(BM_SyncMapTwentyRoomsBytes)->Iterations(200);
