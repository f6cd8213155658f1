// The frame services' per-use costs: a pool get at its worst scan, and one
// frame of the height sorters of a busy room.

#include <benchmark/benchmark.h>

#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "frame/depth/BatchQueueY.h"
#include "frame/depth/StaticY.h"
#include "frame/pool/PoolManager.h"

namespace {

using engine::GameObject;

// A registry with one pool of 201 objects, all in use.
struct FullPool {
    engine::World world{1};
    engine::WorldScope scope{world};
    game::PoolManager* registry = nullptr;
    const engine::Template* coin = nullptr;
    FullPool() {
        coin = &world.templates().Register("Coin", [](GameObject& go) { go.AddComponent<engine::LookRenderer>(); });
        registry = world.CreateGameObject("PoolManager")->AddComponent<game::PoolManager>();
        for (int i = 0; i < 201; ++i) registry->GetEntity(*coin, 1, false);
    }
    game::Pool& pool() { return *registry->FindPool("Coin"); }
};

// Every object in use: the scan finds none idle and hands out the oldest.
void BM_GetEntityAllInUse(benchmark::State& state) {
    FullPool p;
    for (auto _ : state) benchmark::DoNotOptimize(p.registry->GetEntity(*p.coin, 1, false));
    state.counters["objects"] = double(p.pool().objList.size());
}
BENCHMARK(BM_GetEntityAllInUse)->Unit(benchmark::kMicrosecond);

// The only idle object is the last: a full scan that finds it. Each round
// deactivates it again, which the figure includes.
void BM_GetEntityOnlyTheLastIdle(benchmark::State& state) {
    FullPool p;
    GameObject* last = p.pool().objList.back().get();
    last->SetActive(false);
    for (auto _ : state) {
        benchmark::DoNotOptimize(p.registry->GetEntity(*p.coin, 1, false));
        last->SetActive(false);
    }
    state.counters["objects"] = double(p.pool().objList.size());
}
BENCHMARK(BM_GetEntityOnlyTheLastIdle)->Unit(benchmark::kMicrosecond);

// One frame of 2,000 moving sorters and 60 bodies of four parts each.
void BM_FrameOfSorters(benchmark::State& state) {
    engine::World world(1);
    engine::WorldScope scope(world);
    for (int i = 0; i < 2000; ++i) {
        GameObject* go = world.CreateGameObject("bullet");
        go->transform().SetPosition({float(i % 50), float(i / 50) * 0.37f, 0});
        go->AddComponent<engine::LookRenderer>();
        go->AddComponent<game::DynamicY>();
    }
    for (int i = 0; i < 60; ++i) {
        GameObject* body = world.CreateGameObject("enemy");
        body->SetActive(false);
        body->transform().SetPosition({float(i % 10) * 2, float(i / 10) * 1.3f, 0});
        auto* group = body->AddComponent<game::BatchQueueY>();
        for (int part = 0; part < 4; ++part) {
            GameObject* p = world.CreateGameObject("part", body);
            p->AddComponent<engine::LookRenderer>();
            group->batchQueue.emplace_back(p);
        }
        body->SetActive(true);
    }
    world.Step(1.0 / 60.0);  // Start runs once, outside the measurement
    for (auto _ : state) world.Step(1.0 / 60.0);
    state.counters["sorters"] = 2000 + 60 * 4;
}
BENCHMARK(BM_FrameOfSorters)->Unit(benchmark::kMicrosecond);

}  // namespace
