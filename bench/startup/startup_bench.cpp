// Wall time from the start of a launch to the hub's first frame, headless
// with the fixed step of 1/60 s: the first scene, the splash (its 4 s are
// stepped frames, so only the work counts), the manager set the splash
// builds and the hub's load. A launch after the first, so no opening. The
// goal is at most 300 ms.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/core/BuildPaths.h"
#include "engine/core/World.h"
#include "frame/data/HalbrookPlayerPrefs.h"
#include "frame/services/SplashScene.h"

namespace {

constexpr double kStep = 1.0 / 60.0;
constexpr int kFrameCap = 60 * 20;

void BM_StartToHub(benchmark::State& state) {
    engine::BuildPaths::UseDefaultResourcePaths();
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "halbrook_bench_startup";
    std::filesystem::create_directories(dir);
    {
        engine::World w(1);
        w.SetDataPath(dir.string());
        engine::WorldScope scope(w);
        game::HalbrookPlayerPrefs::SetBool(game::SplashScene::IS_NOT_FIRST_GAME, true);
        game::HalbrookPlayerPrefs::Save();
    }
    int frames = 0;
    for (auto _ : state) {
        engine::World w(1, "game");
        w.SetDataPath(dir.string());
        w.scenes().LoadScene("Start");
        for (frames = 0; frames < kFrameCap && w.scenes().GetActiveScene().name != "Basement"; ++frames) w.Step(kStep);
        w.Step(kStep);  // the hub's first frame
        if (w.scenes().GetActiveScene().name != "Basement") state.SkipWithError("the hub was never reached");
    }
    state.counters["frames"] = double(frames);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StartToHub)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
