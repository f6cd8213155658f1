// The "GunTest" scene with every ranged weapon of the weapon table firing,
// on a solo host as the game opens it with --scene GunTest. A gun that runs
// dry is given its reload as soon as it takes one, so all keep firing.
// Figures only: the host frame's median and p99 over 1,000 frames after
// warm-up, and the live bullets (goal: the heavy room's 1 ms per host frame).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "damage/Bullet.h"
#include "engine/core/BuildPaths.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "frame/GameManager.h"
#include "net/KTNetworkManager.h"
#include "weapons/GunTest.h"
#include "weapons/RangedWeapon.h"

namespace {

constexpr double kFrame = 1.0 / 60;
constexpr int kWarmUp = 240;
constexpr int kMeasured = 1000;

int LiveBullets(engine::World& w) {
    int n = 0;
    for (auto* b : w.FindObjectsOfType<game::Bullet>()) n += b->gameObject().activeInHierarchy();
    return n;
}

void BM_GunTestEveryRangedWeaponFiring(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    engine::BuildPaths::UseDefaultResourcePaths();
    for (auto _ : state) {
        engine::World world(7, "host");
        engine::WorldScope scope(world);
        world.scenes().LoadScene("GunTest");
        game::GameManager::Managers();
        if (auto* net = game::KTNetworkManager::Instance()) net->StartSession({});
        world.Step(kFrame);
        world.Step(kFrame);
        auto* bench = world.FindObjectOfType<game::GunTest>();
        if (!bench || bench->guns.empty()) return state.SkipWithError("no gun bench");
        bench->SetGunStatusFire();
        auto frame = [&] {
            for (const auto& g : bench->guns)
                if (game::RangedWeapon* gun = g.get(); gun && gun->NeedReload()) gun->Reload(nullptr);
            world.Step(kFrame);
        };
        for (int i = 0; i < kWarmUp; ++i) frame();
        std::vector<double> ms;
        double live = 0;
        for (int i = 0; i < kMeasured; ++i) {
            live += LiveBullets(world);
            const auto t0 = std::chrono::steady_clock::now();
            frame();
            const auto t1 = std::chrono::steady_clock::now();
            ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        }
        std::sort(ms.begin(), ms.end());
        state.counters["guns"] = double(bench->guns.size());
        state.counters["host_ms_median"] = ms[ms.size() / 2];
        state.counters["host_ms_p99"] = ms[ms.size() * 99 / 100];
        state.counters["live_bullets"] = live / kMeasured;
    }
}
BENCHMARK(BM_GunTestEveryRangedWeaponFiring)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
