// Cost of drawing a frame offscreen: many looks of several shapes each, and
// static text, which should cost a table look-up per line once rendered.

#include <benchmark/benchmark.h>

#include "engine/core/BuildPaths.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Renderer.h"

namespace {

using namespace engine;

void BM_DrawLooks(benchmark::State& state) {
    BuildPaths::UseDefaultResourcePaths();
    World w(1);
    WorldScope scope(w);
    auto target = RenderTarget::OpenOffscreen({1280, 720});
    w.CreateGameObject("cam")->AddComponent<Camera>()->orthographicSize = 8;
    const char* looks[] = {"test/ball", "test/crate", "test/gem", "test/hero"};
    for (int i = 0; i < state.range(0); ++i) {
        GameObject* go = w.CreateGameObject("x");
        go->transform().SetPosition({float(i % 40) * 0.35f - 7, float(i / 40) * 0.35f - 4, 0});
        go->transform().SetLocalScale({0.3f, 0.3f, 1});
        go->AddComponent<LookRenderer>(looks[i % 4])->SetSortingOrder(-i);
    }
    for (auto _ : state) target->Draw(w);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DrawLooks)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_StaticText(benchmark::State& state) {
    World w(1);
    WorldScope scope(w);
    auto target = RenderTarget::OpenOffscreen({1280, 720});
    for (int i = 0; i < state.range(0); ++i) {
        GameObject* go = w.CreateGameObject("t");
        go->transform().SetPosition({20, 10 + float(i) * 12});
        TextStyle st;
        st.size = 12;
        st.pivot = {0, 0};
        auto* t = go->AddComponent<TextRenderer>("Line of static text number " + std::to_string(i), st);
        t->SetSpace(RenderSpace::Screen);
    }
    target->Draw(w);  // the first frame renders the lines
    for (auto _ : state) target->Draw(w);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_StaticText)->Arg(50)->Unit(benchmark::kMillisecond);

}  // namespace
