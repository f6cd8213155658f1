// Wall time from the start of a launch to the hub's first frame, headless
// with the fixed step of 1/60 s: the first scene, the splash (its 4 s are
// stepped frames, so only the work counts), the manager set the splash
// builds and the hub's load. A launch after the first, so no opening. The
// goal is at most 300 ms.
//
// StartToHubWithSound opens a sound device first (SDL's dummy driver unless
// SDL_AUDIODRIVER names another) and makes every sound as the game does
// with one: the music is made on the sound worker meanwhile.
// "hubMusicWaitMs" is how long after the hub's first frame its track was
// still being made (0 when it was ready), so about when it began to sound.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/BuildPaths.h"
#include "engine/core/World.h"
#include "frame/data/HalbrookPlayerPrefs.h"
#include "frame/services/SplashScene.h"

namespace {

constexpr double kStep = 1.0 / 60.0;
constexpr int kFrameCap = 60 * 20;

void StartToHub(benchmark::State& state, bool sound) {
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
    if (sound) setenv("SDL_AUDIODRIVER", "dummy", 0);
    int frames = 0;
    double musicWait = 0;
    for (auto _ : state) {
        engine::World w(1, "game");
        w.SetDataPath(dir.string());
        engine::AudioSystem& audio = w.Singleton<engine::AudioSystem>();
        if (sound) {
            if (!audio.Open(false)) {
                state.SkipWithError("no sound device opens");
                break;
            }
            audio.clips().PreloadAll();
        }
        w.scenes().LoadScene("Start");
        for (frames = 0; frames < kFrameCap && w.scenes().GetActiveScene().name != "Basement"; ++frames) w.Step(kStep);
        w.Step(kStep);  // the hub's first frame
        if (w.scenes().GetActiveScene().name != "Basement") state.SkipWithError("the hub was never reached");
        if (sound) {
            state.PauseTiming();
            const auto hub = std::chrono::steady_clock::now();
            if (auto music = audio.clips().Find("music/Basement")) music->Samples();  // the worker's, or made here
            musicWait = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - hub).count();
            state.ResumeTiming();
        }
    }
    state.counters["frames"] = double(frames);
    if (sound) state.counters["hubMusicWaitMs"] = musicWait;
    std::filesystem::remove_all(dir);
}

void BM_StartToHub(benchmark::State& state) { StartToHub(state, false); }
void BM_StartToHubWithSound(benchmark::State& state) { StartToHub(state, true); }
BENCHMARK(BM_StartToHub)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_StartToHubWithSound)->Unit(benchmark::kMillisecond)->Iterations(5)->MeasureProcessCPUTime();

}  // namespace
