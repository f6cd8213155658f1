// Random level maps as figures: RandomMapGenerator::Generate for each of the
// five levels over 10,000 seeds, with the time per map (p50, p99, worst), the
// dead-end restarts per map (mean, worst) and the maps the level checker
// rejects. Goal: p99 at most 1 ms per map, no rejected map.
//
// Scenes come from the packed room-scene table of this build for the levels
// it has rows for, and from a fixture table for the others.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <sstream>

#include "engine/core/BuildPaths.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "frame/data/Config.h"
#include "level/MapChecker.h"
#include "level/RandomMapGenerator.h"

namespace {

constexpr int kSeeds = 10000;

struct SceneTable {
    std::vector<game::RoomSceneDefine> rows;
    int realLevels = 0;  // levels whose rows come from the real table
};

const SceneTable& Table() {
    static const SceneTable table = [] {
        SceneTable t;
        std::vector<game::RoomSceneDefine> real;
        std::ifstream in(std::string(engine::BuildPaths::GeneratedDir()) + "/Config.bytes", std::ios::binary);
        if (in) {
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (std::unique_ptr<game::Config> config = game::Config::Load(bytes)) real = config->RoomScene;
        }
        const std::vector<game::RoomSceneDefine> fixture = testing_support::FixtureSceneRows();
        for (int level = 0; level <= 4; ++level) {
            const auto lv = static_cast<game::LevelCategory>(level);
            auto ofLevel = [&](const game::RoomSceneDefine& r) { return r.Level == lv; };
            const bool useReal = std::any_of(real.begin(), real.end(), ofLevel);
            t.realLevels += useReal ? 1 : 0;
            std::copy_if(useReal ? real.begin() : fixture.begin(), useReal ? real.end() : fixture.end(),
                         std::back_inserter(t.rows), ofLevel);
        }
        return t;
    }();
    return table;
}

void BM_Generate(benchmark::State& state) {
    const auto level = static_cast<game::LevelCategory>(state.range(0));
    engine::Log::SetConsoleEnabled(false);
    const SceneTable& table = Table();
    engine::World world(1, "host");
    engine::WorldScope scope(world);
    for (auto _ : state) {
        std::vector<double> micros;
        micros.reserve(kSeeds);
        long restarts = 0;
        int worstRestarts = 0, failures = 0;
        for (uint64_t seed = 1; seed <= kSeeds; ++seed) {
            world.random().Seed(seed);
            const auto begin = std::chrono::steady_clock::now();
            std::unique_ptr<game::LevelMap> map = game::RandomMapGenerator::Generate(level, &table.rows);
            const auto end = std::chrono::steady_clock::now();
            micros.push_back(std::chrono::duration<double, std::micro>(end - begin).count());
            const int r = game::RandomMapGenerator::LastRestartCount();
            restarts += r;
            worstRestarts = std::max(worstRestarts, r);
            if (!map || !testing_support::CheckGeneratedMap(*map, table.rows).empty()) ++failures;
        }
        std::sort(micros.begin(), micros.end());
        state.counters["p50_us"] = micros[micros.size() / 2];
        state.counters["p99_us"] = micros[micros.size() * 99 / 100];
        state.counters["worst_us"] = micros.back();
        state.counters["restarts_mean"] = static_cast<double>(restarts) / kSeeds;
        state.counters["restarts_worst"] = worstRestarts;
        state.counters["failures"] = failures;
        state.counters["real_table_levels"] = table.realLevels;
    }
}
BENCHMARK(BM_Generate)
    ->ArgName("level")
    ->DenseRange(0, 4)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
