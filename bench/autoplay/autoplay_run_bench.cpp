// One automatic run of the Forest from the run's start, through the binary's
// own frame loop (headless, 1/60 s frames not paced): its wall time, the
// process's peak memory, and the host frame's median and 99th percentile
// over the run (the heavy-room goal: a median of at most 1 ms). The seed is
// the benchmark's argument.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/App.h"
#include "autoplay/AutoPlayer.h"

namespace {

using Clock = std::chrono::steady_clock;

// The automatic player, timing each frame from one BeforeFrame to the next.
class TimedDriver : public app::FrameDriver {
public:
    TimedDriver(engine::World& world, uint64_t seed, std::vector<double>& frames, autoplay::RunRecord& record)
        : player_(world, seed), frames_(frames), record_(record) {}
    void BeforeFrame() override {
        const Clock::time_point now = Clock::now();
        if (started_) frames_.push_back(std::chrono::duration<double, std::milli>(now - last_).count());
        started_ = true;
        last_ = now;
        player_.BeforeFrame();
    }
    bool Done() override { return player_.Ended(); }
    int Finish() override {
        record_ = player_.Record();
        return autoplay::ExitCode(record_.outcome);
    }

private:
    autoplay::AutoPlayer player_;
    std::vector<double>& frames_;
    autoplay::RunRecord& record_;
    bool started_ = false;
    Clock::time_point last_;
};

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    const size_t i = std::min(v.size() - 1, size_t(p * double(v.size())));
    std::nth_element(v.begin(), v.begin() + long(i), v.end());
    return v[i];
}

void BM_AutoplayRun(benchmark::State& state) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "halbrook_bench_autoplay";
    std::vector<double> frames;
    autoplay::RunRecord record;
    for (auto _ : state) {
        std::filesystem::remove_all(dir);
        frames.clear();
        app::AppOptions opts;
        opts.headless = true;
        opts.seed = uint64_t(state.range(0));
        opts.dataDir = dir.string();
        opts.scene = "RunStart";
        opts.driver = [&](engine::World& world, uint64_t seed) -> std::unique_ptr<app::FrameDriver> {
            return std::make_unique<TimedDriver>(world, seed, frames, record);
        };
        if (app::RunApp(opts) != 0) state.SkipWithError(record.SummaryLine().c_str());
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["wall_s"] = record.wallSeconds;
    state.counters["game_s"] = record.gameSeconds;
    state.counters["peak_MB"] = double(usage.ru_maxrss) / 1024.0;
    state.counters["frame_median_ms"] = Percentile(frames, 0.5);
    state.counters["frame_p99_ms"] = Percentile(frames, 0.99);
    state.counters["frames"] = double(frames.size());
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_AutoplayRun)->Arg(3)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
