// The panels over creatures, as figures, in the weapon range with its two
// players: a burst of 200 hits in one frame, and host frames with about 100
// damage numbers and 10 charge bars out over the dummies.
#include <benchmark/benchmark.h>

#include "engine/core/BuildPaths.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "frame/GameManager.h"
#include "frame/ports/ICreature.h"
#include "hud/CreaturePanels.h"
#include "net/KTNetworkManager.h"

namespace {

constexpr double kFrame = 1.0 / 60;

struct RangeWithPanels {
    engine::World world{11, "host"};
    engine::WorldScope scope{world};
    game::PanelHurtNumber* numbers = nullptr;
    game::PanelAccumulatorBar* charges = nullptr;
    game::ICreature* dummy = nullptr;

    RangeWithPanels() {
        engine::Log::SetConsoleEnabled(false);
        engine::BuildPaths::UseDefaultResourcePaths();
        world.scenes().LoadScene("WeaponRange");
        game::GameManager::Managers();
        if (auto* net = game::KTNetworkManager::Instance()) net->StartSession({});
        world.RunFrames(30, kFrame);
        numbers = world.FindObjectOfType<game::PanelHurtNumber>(true);
        charges = world.FindObjectOfType<game::PanelAccumulatorBar>(true);
        if (engine::GameObject* go = world.Find("Dummy A")) dummy = go->GetComponent<game::ICreature>();
    }
    bool Ready() const { return numbers && charges && dummy; }
    void Hits(int n) {
        for (int i = 0; i < n; ++i)
            numbers->Push(0, {float(i % 20) * 0.3f - 3, float(i / 20) * 0.3f, 0}, float(5 + i % 50), i % 7 == 0,
                          game::DamageAttribute(i % 4));
    }
    void Charges() {
        for (int id = 0; id < 10; ++id) charges->ShowAccumulatorBar(id, dummy, 1.5f, 3, true);
    }
};

void BM_ABurstOf200HitsInOneFrame(benchmark::State& state) {
    RangeWithPanels range;
    if (!range.Ready()) return state.SkipWithError("the range has no panels over creatures");
    for (auto _ : state) {
        range.Hits(200);
        range.world.Step(kFrame);
        state.PauseTiming();
        range.world.RunFrames(130, kFrame);  // every number back in the pool
        state.ResumeTiming();
    }
    state.counters["hits_per_iteration"] = 200;
}
BENCHMARK(BM_ABurstOf200HitsInOneFrame)->Unit(benchmark::kMicrosecond);

void BM_RangeHostFrameWith100NumbersAnd10ChargeBars(benchmark::State& state) {
    RangeWithPanels range;
    if (!range.Ready()) return state.SkipWithError("the range has no panels over creatures");
    // Numbers live 2 s: 100 of them every 2 s keeps about 100 out.
    int frame = 0;
    for (auto _ : state) {
        if (frame % 120 == 0) range.Hits(100);
        if (frame % 90 == 0) range.Charges();
        range.world.Step(kFrame);
        ++frame;
    }
}
BENCHMARK(BM_RangeHostFrameWith100NumbersAnd10ChargeBars)->Unit(benchmark::kMicrosecond);

}  // namespace
