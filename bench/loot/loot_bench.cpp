// Drops in flight as figures: one fixed step of a walled 16 x 10 room with
// 200 coins and 20 cores bouncing (each relaunched when it comes to rest,
// the coins in their first second, when no magnet may pull them yet) and
// two players whose coin magnets scan the live coins. The step covers the
// drop motion with its wall casts, the cores' trigger circles in the
// physics step and the magnets' scan. Goal: at most 0.1 ms per step for
// 200 coins and 20 cores; the other arguments (coins, cores) split the
// figure: coins alone, cores alone, and the room with its players only.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/BuildPaths.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Renderer.h"
#include "loot/BossCore.h"
#include "loot/Coin.h"
#include "player/PlayerObject.h"

namespace {

constexpr const char* kSkeleton = R"({
  "bones": [ {"name": "root"}, {"name": "MAIN_CTRL", "parent": "root"},
             {"name": "AimPivot", "parent": "MAIN_CTRL", "position": [0, 0.5]} ],
  "animations": { "idle": {"duration": 1}, "run": {"duration": 0.5} } })";

void Wall(engine::World& w, engine::Vector2 at, engine::Vector2 size) {
    engine::GameObject* go = w.CreateGameObject("Wall");
    go->SetLayer(engine::Layers::NameToLayer("Terrain"));
    go->transform().SetPosition({at.x, at.y, 0});
    go->AddComponent<engine::BoxCollider2D>()->SetSize(size);
}

game::PlayerObject* Player(engine::World& w, engine::Vector3 at) {
    engine::GameObject* go = w.CreateGameObject("Player");
    go->SetActive(false);
    go->SetLayer(engine::Layers::NameToLayer("Player"));
    go->transform().SetPosition(at);
    go->AddComponent<engine::LookRenderer>();
    go->AddComponent<engine::SkeletonAnimation>()->SetData(engine::SkeletonData::Parse(kSkeleton, "player"));
    go->AddComponent<engine::Rigidbody2D>()->SetFreezeRotation(true);
    go->AddComponent<engine::CapsuleCollider2D>()->SetSize({0.5f, 0.8f});
    auto* p = go->AddComponent<game::PlayerObject>();
    p->faction = game::Faction::Player;
    p->key = "player_bench";
    go->SetActive(true);
    p->Init(1);
    return p;
}

template <class T>
T* Drop(engine::World& w, engine::Vector3 at) {
    engine::GameObject* go = w.CreateGameObject("Drop");
    go->SetLayer(engine::Layers::NameToLayer("FX"));
    go->transform().SetPosition(at);
    go->AddComponent<engine::LookRenderer>();
    return go->AddComponent<T>();
}

void BM_DropsInFlight(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    engine::BuildPaths::UseDefaultResourcePaths();
    engine::World world(7, "host");
    engine::WorldScope scope(world);
    Wall(world, {0, 5.5f}, {17, 1});
    Wall(world, {0, -5.5f}, {17, 1});
    Wall(world, {8.5f, 0}, {1, 10});
    Wall(world, {-8.5f, 0}, {1, 10});
    Player(world, {-4, 0, 0});
    Player(world, {4, 0, 0});
    engine::Random& rnd = world.random();
    auto somewhere = [&] { return engine::Vector3{rnd.Range(-7.5f, 7.5f), rnd.Range(-4.5f, 4.5f), 0}; };
    std::vector<game::Coin*> coins;
    for (int i = 0; i < int(state.range(0)); ++i) coins.push_back(Drop<game::Coin>(world, somewhere()));
    std::vector<game::BossCore*> cores;
    for (int i = 0; i < int(state.range(1)); ++i) cores.push_back(Drop<game::BossCore>(world, somewhere()));
    for (game::Coin* c : coins) c->Drop(c->transform().position());
    for (game::BossCore* c : cores) c->Drop(c->transform().position());
    world.RunFrames(2, 0.02);

    for (auto _ : state) {
        world.RunFrames(1, 0.02);
        state.PauseTiming();
        for (game::Coin* c : coins) {
            c->isEnableSnap = false;  // as in its first second
            if (c->isDropEnd) c->SetDirection(engine::Quaternion::Euler({0, 0, rnd.Range(0.0f, 360.0f)}) * engine::Vector3{1, 0, 0});
        }
        for (game::BossCore* c : cores)
            if (c->isDropEnd || !c->gameObject().activeSelf()) {
                c->gameObject().SetActive(true);
                c->Drop(somewhere());
            }
        state.ResumeTiming();
    }
    state.counters["coins"] = double(world.Singleton<game::CoinList>().coins.size());
}
BENCHMARK(BM_DropsInFlight)->Args({200, 20})->Args({200, 0})->Args({0, 20})->Args({0, 0})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
