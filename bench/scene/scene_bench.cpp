// Cost of a room change: reading a room's scene file (40 by 25 tiles on two
// layers and a few dozen objects, content/scenes/bench/BenchRoom.json) and
// building it. The goal is at most 5 ms for the whole change, so that moving
// between rooms never hitches.
//
// ReadRoomFile: the text to checked object trees (done once per room, when
// its scene is first asked for). RoomChange: the scene load of the next
// frame as the game sees it: the previous room destroyed, the new one built
// and woken, the first physics step with the walls' outlines, and the path
// finder's scan of the new room. RoomChangeFirstVisit adds the reading.

#include <benchmark/benchmark.h>

#include "engine/core/BuildPaths.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/path/PathFinder.h"
#include "engine/scene/SceneFile.h"

namespace {

using namespace engine;

constexpr const char* kRoom = "scenes/bench/BenchRoom.json";

std::string RoomText() {
    BuildPaths::UseDefaultResourcePaths();
    return Resources::LoadBytes(kRoom).value_or("");
}

void Change(World& w, const std::string& scene) {
    w.scenes().LoadScene(scene);
    w.Step(0.02);
    if (PathFinder* finder = PathFinder::Active(w)) finder->Scan();
}

void BM_ReadRoomFile(benchmark::State& state) {
    std::string text = RoomText();
    for (auto _ : state) benchmark::DoNotOptimize(SceneFile::ReadScene(text, kRoom));
}
BENCHMARK(BM_ReadRoomFile)->Unit(benchmark::kMillisecond);

void BM_RoomChange(benchmark::State& state) {
    std::string text = RoomText();
    World w(1);
    WorldScope scope(w);
    w.scenes().Register("Room", SceneFile::Builder(SceneFile::ReadScene(text, kRoom)));
    Change(w, "Room");  // looks, skeletons and effects read once, as a running game has them
    for (auto _ : state) Change(w, "Room");
    state.counters["objects"] = double(w.ObjectCount());
}
BENCHMARK(BM_RoomChange)->Unit(benchmark::kMillisecond);

void BM_RoomChangeFirstVisit(benchmark::State& state) {
    std::string text = RoomText();
    World w(1);
    WorldScope scope(w);
    int n = 0;
    for (auto _ : state) {
        std::string name = "Room" + std::to_string(n++);
        w.scenes().Register(name, SceneFile::Builder(SceneFile::ReadScene(text, kRoom)));
        Change(w, name);
    }
}
BENCHMARK(BM_RoomChangeFirstVisit)->Unit(benchmark::kMillisecond);

}  // namespace
