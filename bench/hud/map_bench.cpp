// The two maps, as figures: a revealed 40-room level (an 8 by 5 grid, every
// room joined to its neighbours) drawn by the mini-map and the big map page
// together. The rebuild is a new level's map (the frame that then removes the
// old cells is left out); the refresh is one room change.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/BuildPaths.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "frame/GameManager.h"
#include "frame/events/EventDispatcher.h"
#include "frame/events/GameEvents.h"
#include "hud/UIMap.h"
#include "hud/UIMapBig.h"
#include "level/LevelMap.h"

namespace {

struct FortyRooms {
    engine::World world{7, "host"};
    engine::WorldScope scope{world};
    std::unique_ptr<game::LevelMap> map = std::make_unique<game::LevelMap>(game::LevelCategory::Forest);
    bool ready = false;

    FortyRooms() {
        engine::Log::SetConsoleEnabled(false);
        engine::BuildPaths::UseDefaultResourcePaths();
        game::GameManager::Managers();
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 8; ++x) {
                auto node = std::make_unique<game::RoomNode>(engine::Vector3Int{x, y, 0});
                node->type = game::RoomCategory((x + y) % 12);
                node->HadLoad = (x + y) % 2 == 0;
                map->AddRoomNode(std::move(node));
            }
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 8; ++x) {
                game::RoomNode* a = map->GetNode({x, y, 0});
                if (x < 7) map->Connect(*a, *map->GetNode({x + 1, y, 0}));
                if (y < 4) map->Connect(*a, *map->GetNode({x, y + 1, 0}));
            }
        game::LevelMap::HadExplored = true;
        ready = world.FindObjectOfType<game::UIMap>(true) && world.FindObjectOfType<game::UIMapBig>(true);
        Repaint();
    }
    ~FortyRooms() { game::LevelMap::HadExplored = false; }
    void Repaint() { game::EventDispatcher::Instance().Raise(game::MapRepaintEvent(map.get(), nullptr)); }
    void Update(int i) {
        const game::RoomNode* at = map->nodes()[size_t(i % 40)].get();
        game::EventDispatcher::Instance().Raise(game::MapUpdateEvent(map.get(), at));
    }
};

void BM_BothMapsRebuildARevealed40RoomMap(benchmark::State& state) {
    FortyRooms f;
    if (!f.ready) return state.SkipWithError("the maps were not made");
    for (auto _ : state) {
        f.Repaint();
        // The frame that removes the old cells is not counted.
        state.PauseTiming();
        f.world.Step(1.0 / 60);
        state.ResumeTiming();
    }
    state.counters["cells"] = double(f.map->nodes().size() + f.map->corridors().size());
}
BENCHMARK(BM_BothMapsRebuildARevealed40RoomMap)->Unit(benchmark::kMicrosecond);

void BM_BothMapsRefreshOnARoomChange(benchmark::State& state) {
    FortyRooms f;
    if (!f.ready) return state.SkipWithError("the maps were not made");
    int i = 0;
    for (auto _ : state) f.Update(i++);
}
BENCHMARK(BM_BothMapsRefreshOnARoomChange)->Unit(benchmark::kMicrosecond);

}  // namespace
