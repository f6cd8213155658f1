// Cost of drawing a frame offscreen: many looks of several shapes each, and
// static text, which should cost a table look-up per line once rendered.
//
// The heavy room is a busy moment of a fight: 2,000 small bullets moving on
// the fixed step, 60 enemies of several shapes, 200 wall tiles and 30 text
// labels, seen through a 1280 by 720 camera. HeavyRoomPrepare is the CPU work
// before any pixel is touched (culling, sorting, placing vertices, building
// the batches); HeavyRoomFrame is the whole offscreen frame, rasterising
// included. For small shapes the software renderer pays mostly per
// triangle, not per pixel, so the bullet look is a plain circle: an outline
// would triple its triangles.
//
// The tile room (argument 1) is the heavy room standing in a room of 40 by
// 25 cells drawn by tile-map renderers, as a room scene draws it: a floor
// layer under every cell and a wall layer (the rim and pillars) in place of
// the 200 wall looks. TileRoomBuild is its first frame, when both layers'
// triangles are made.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "SideBySide.h"
#include "engine/core/BuildPaths.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Renderer.h"
#include "engine/tilemap/Tilemap.h"
#include "engine/tilemap/TilemapRenderer.h"

namespace {

using namespace engine;

// A frame beside the same triangles sent in one SDL_RenderGeometry call
// without a texture or blending (the least a renderer can do with them), each
// timed on the thread's CPU clock; `step` runs between frames, outside the
// timing.
template <class Step>
void VersusOneCall(benchmark::State& state, World& w, RenderTarget& target, Step&& step) {
    SDL_Renderer* sdl = target.canvas().renderer();
    target.Draw(w);
    SDL_RenderFlush(sdl);
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    w.Singleton<RenderSystem>().Prepare(&target.canvas());
    target.canvas().CollectedTriangles(vertices, indices);
    const int batches = target.canvas().stats().batches;
    int translucent = 0;
    for (size_t i = 0; i + 2 < indices.size(); i += 3)
        translucent += vertices[size_t(indices[i])].color.a < 255 || vertices[size_t(indices[i + 1])].color.a < 255 ||
                       vertices[size_t(indices[i + 2])].color.a < 255;
    target.canvas().Discard();
    bench_support::SideBySide timing;
    for (auto _ : state) {
        step();
        timing.Round(
            [&] {
                target.Draw(w);
                SDL_RenderFlush(sdl);
            },
            [&] {
                SDL_RenderClear(sdl);
                SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
                SDL_RenderGeometry(sdl, nullptr, vertices.data(), int(vertices.size()), indices.data(),
                                   int(indices.size()));
                SDL_RenderFlush(sdl);
                SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
            });
    }
    state.counters["frame_ms"] = timing.oursSeconds() * 1e3;
    state.counters["one_call_ms"] = timing.baselineSeconds() * 1e3;
    state.counters["ratio"] = timing.ratio();
    state.counters["triangles"] = double(indices.size() / 3);
    state.counters["batches"] = batches;
    state.counters["translucent_triangles"] = translucent;
}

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
    if (state.range(1)) {
        VersusOneCall(state, w, *target, [] {});
        return;
    }
    for (auto _ : state) target->Draw(w);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
// Second argument 1: beside one plain call of the same triangles.
BENCHMARK(BM_DrawLooks)->Args({100, 0})->Args({1000, 0})->Args({1000, 1})->Unit(benchmark::kMillisecond);

// Flies straight on the fixed step, drawn interpolated, and wraps around the
// room, as a shot moved by game code would.
class Drift : public Component {
public:
    Vector2 velocity;
    void Awake() override { transform().SetInterpolate(true); }
    void FixedUpdate() override {
        Vector3 p = transform().position() + Vector3{velocity.x, velocity.y, 0} * Time::fixedDeltaTime();
        bool wrapped = p.x > 14 || p.x < -14 || p.y > 7.5f || p.y < -7.5f;
        if (p.x > 14) p.x -= 28;
        if (p.x < -14) p.x += 28;
        if (p.y > 7.5f) p.y -= 15;
        if (p.y < -7.5f) p.y += 15;
        transform().SetPosition(p);
        if (wrapped) transform().SnapInterpolation();
    }
};

// A tile layer of the 40 by 25 room, centred on the origin.
void TileLayer(World& w, const char* name, const char* layer, const std::vector<std::string>& rows) {
    GameObject* go = w.CreateGameObject(name);
    go->transform().SetPosition({-20, -12.5f, 0});
    auto* map = go->AddComponent<Tilemap>();
    auto* r = go->AddComponent<TilemapRenderer>();
    r->SetTileLook(1, "test/ground");
    r->SetTileLook(2, "test/tile");
    r->SetSortingLayerName(layer);
    map->SetTilesFromRows(rows, {0, 0, 0}, [](char c) { return c == '.' ? 1 : c == '#' ? 2 : 0; });
}

void TileRoom(World& w) {
    std::vector<std::string> floor(25, std::string(40, '.')), walls(25, std::string(40, ' '));
    for (int y = 0; y < 25; ++y)
        for (int x = 0; x < 40; ++x)
            if (x == 0 || y == 0 || x == 39 || y == 24 || (x % 6 == 3 && y % 5 == 2)) walls[size_t(y)][size_t(x)] = '#';
    TileLayer(w, "Floor", "Background", floor);
    TileLayer(w, "Terrain", "Floor", walls);
}

struct HeavyRoom {
    World w{1};
    WorldScope scope{w};

    explicit HeavyRoom(bool tileRoom = false) {
        BuildPaths::UseDefaultResourcePaths();
        w.CreateGameObject("cam")->AddComponent<Camera>()->orthographicSize = 8;
        Random& rnd = w.random();
        // Walls: the rim of a 28 by 15 room and rows of pillars inside.
        int tiles = tileRoom ? 200 : 0;
        if (tileRoom) TileRoom(w);
        auto tile = [&](float x, float y) {
            GameObject* go = w.CreateGameObject("tile");
            go->transform().SetPosition({x, y, 0});
            go->AddComponent<LookRenderer>("test/tile")->SetSortingLayerName("Floor");
            ++tiles;
        };
        for (int x = -14; x <= 13; ++x) tile(float(x) + 0.5f, 7), tile(float(x) + 0.5f, -7);
        for (int y = -6; y <= 6; ++y) tile(-13.5f, float(y)), tile(13.5f, float(y));
        for (int i = 0; tiles < 200; ++i) tile(float(i % 20) - 9.5f, float((i / 20) % 5) * 2.4f - 4.8f);
        const char* enemies[] = {"test/hero", "test/crate", "test/beacon", "test/gem", "test/ball"};
        for (int i = 0; i < 60; ++i) {
            GameObject* go = w.CreateGameObject("enemy");
            go->transform().SetPosition({rnd.Range(-12.0f, 12.0f), rnd.Range(-6.0f, 6.0f), 0});
            go->transform().SetLocalScale({0.6f, 0.6f, 1});
            go->AddComponent<LookRenderer>(enemies[i % 5])->SetSortingOrder(i % 3);
        }
        for (int i = 0; i < 2000; ++i) {
            GameObject* go = w.CreateGameObject("bullet");
            go->transform().SetPosition({rnd.Range(-13.0f, 13.0f), rnd.Range(-6.5f, 6.5f), 0});
            go->AddComponent<LookRenderer>("test/bullet")->SetSortingLayerName("Effect");
            go->AddComponent<Drift>()->velocity = {rnd.Range(-8.0f, 8.0f), rnd.Range(-8.0f, 8.0f)};
        }
        for (int i = 0; i < 30; ++i) {
            GameObject* go = w.CreateGameObject("label");
            go->transform().SetPosition({rnd.Range(-12.0f, 12.0f), rnd.Range(-6.0f, 6.0f), 0});
            TextStyle st;
            st.size = 0.4f;
            go->AddComponent<TextRenderer>("label " + std::to_string(i * 37), st)->SetSortingLayerName("Top");
        }
        w.Step(1.0 / 60);  // starts the drifts
    }
};

void BM_HeavyRoomFrame(benchmark::State& state) {
    HeavyRoom room(state.range(0) != 0);
    auto target = RenderTarget::OpenOffscreen({1280, 720});
    target->Draw(room.w);
    for (auto _ : state) {
        state.PauseTiming();
        room.w.Step(1.0 / 60);
        state.ResumeTiming();
        target->Draw(room.w);
    }
    // BENCH_FRAME_PNG=prefix keeps the last frame as prefix0.png (prefix1.png
    // for the tile room), to look at what the timing drew.
    if (const char* png = std::getenv("BENCH_FRAME_PNG"))
        target->SavePNG(std::string(png) + std::to_string(state.range(0)) + ".png");
}
// Argument 1: the tile room.
BENCHMARK(BM_HeavyRoomFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_HeavyRoomFrame_VersusOneCall(benchmark::State& state) {
    HeavyRoom room(state.range(0) != 0);
    auto target = RenderTarget::OpenOffscreen({1280, 720});
    VersusOneCall(state, room.w, *target, [&] { room.w.Step(1.0 / 60); });
}
BENCHMARK(BM_HeavyRoomFrame_VersusOneCall)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The frame collected but not sent: what the CPU does before rasterising.
void BM_HeavyRoomPrepare(benchmark::State& state) {
    HeavyRoom room(state.range(0) != 0);
    auto target = RenderTarget::OpenOffscreen({1280, 720});
    RenderSystem& rs = room.w.Singleton<RenderSystem>();
    Canvas& canvas = target->canvas();
    target->Draw(room.w);
    for (auto _ : state) {
        state.PauseTiming();
        room.w.Step(1.0 / 60);
        state.ResumeTiming();
        rs.Prepare(&canvas);
        canvas.Discard();
    }
    state.counters["triangles"] = canvas.stats().triangles;
    state.counters["batches"] = canvas.stats().batches;
    state.counters["culled"] = canvas.stats().culled;
}
BENCHMARK(BM_HeavyRoomPrepare)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_TileRoomBuild(benchmark::State& state) {
    BuildPaths::UseDefaultResourcePaths();
    auto target = RenderTarget::OpenOffscreen({1280, 720});
    for (auto _ : state) {
        state.PauseTiming();
        {
            World w(1);
            WorldScope scope(w);
            w.CreateGameObject("cam")->AddComponent<Camera>()->orthographicSize = 8;
            TileRoom(w);
            RenderSystem& rs = w.Singleton<RenderSystem>();
            w.Singleton<LookLibrary>().Find("test/ground");  // read before timing
            w.Singleton<LookLibrary>().Find("test/tile");
            state.ResumeTiming();
            rs.Prepare(&target->canvas());
            target->canvas().Discard();
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TileRoomBuild)->Unit(benchmark::kMillisecond);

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
