// Cost of one frame of the loop over many objects that each have an Update.
#include <benchmark/benchmark.h>

#include "engine/core/World.h"

namespace {

// A small but real Update: it reads the local position, shifts x by speed times the frame's time
// and writes it back, so the figures include transform work.
struct Mover : engine::Component {
    float speed = 1.0f;
    void Update() override {
        auto p = transform().localPosition();
        p.x += speed * engine::Time::deltaTime();
        transform().SetLocalPosition(p);
    }
};

void BM_FrameWithUpdates(benchmark::State& state) {
    engine::World world(1);
    engine::WorldScope scope(world);
    const int n = int(state.range(0));
    for (int i = 0; i < n; ++i) world.CreateGameObject("obj")->AddComponent<Mover>();
    world.Step(1.0 / 60.0);  // Start runs once, outside the measurement
    for (auto _ : state) world.Step(1.0 / 60.0);
    state.counters["objects"] = n;
    // Items are object updates, which lets the 1,000 and 10,000 runs be compared per object.
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FrameWithUpdates)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_InstantiateAndDestroy(benchmark::State& state) {
    engine::World world(1);
    engine::WorldScope scope(world);
    // An instance is a parent with one child, both holding a Mover, so 100 instances make 200
    // objects.
    const auto& t = world.templates().Register("Prefabs/Bench", [](engine::GameObject& go) {
        go.AddComponent<Mover>();
        go.world().CreateGameObject("child", &go)->AddComponent<Mover>();
    });
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) world.Destroy(world.Instantiate(t));
        // Timed as well, so any work Destroy leaves to the frame is counted.
        world.Step(1.0 / 60.0);
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_InstantiateAndDestroy)->Unit(benchmark::kMicrosecond);

}  // namespace
