// The heavy room: ring emitters that refill towards 2,000 live pooled bullets
// as bullets end (live_bullets says how many fly), rebounding once off tile walls, 60 target creatures
// with hurt boxes and 2 player stand-ins, on a host with one guest in memory.
// Shots on their own swept path (ShotCollider2D) side by side with the same
// room done through the physics engine's sensors (a kinematic body and a
// trigger circle per bullet). Figures only: host frame median and p99 over
// 1,000 frames after warm-up, objects added per frame, bytes per second to
// the guest (goals: a median of at most 1 ms, at most 20 kB/s).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "GameSession.h"
#include "RingEmitter.h"
#include "SideBySide.h"
#include "creatures/CreatureObject.h"
#include "damage/Bullet.h"
#include "damage/DamageEmitter.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Renderer.h"
#include "engine/tilemap/Tilemap.h"
#include "engine/tilemap/TilemapCollider2D.h"
#include "frame/pool/PoolManager.h"

namespace {

using bench_support::Within;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

constexpr int kBullets = 2000;
constexpr int kTargets = 60;
constexpr int kEmitters = 20;
constexpr int kRoomW = 40, kRoomH = 24;
constexpr int kWarmUp = 300, kMeasured = 1000;

void BuildShot(GameObject& go, bool sensor) {
    go.SetLayer(engine::Layers::NameToLayer("Damage"));
    go.AddComponent<engine::NetworkIdentity>();
    if (sensor) {
        go.AddComponent<engine::Rigidbody2D>()->SetBodyType(engine::Rigidbody2D::BodyType::Kinematic);
        auto* c = go.AddComponent<engine::CircleCollider2D>();
        c->SetRadius(0.15f);
        c->SetIsTrigger(true);
    } else {
        go.AddComponent<engine::ShotCollider2D>()->SetRadius(0.15f);
    }
    go.AddComponent<game::Bullet>()->refractionTimes = 1;
}

// Walls round the room and pillars, solid with a trigger outline, as tiles.
void BuildRoom(engine::World& w) {
    GameObject* go = w.CreateGameObject("Walls");
    go->SetLayer(engine::Layers::NameToLayer("Terrain"));
    auto* map = go->AddComponent<engine::Tilemap>();
    map->SetTileInfo(1, {"", true});
    for (int x = 0; x < kRoomW; ++x) map->SetTile({x, 0, 0}, 1), map->SetTile({x, kRoomH - 1, 0}, 1);
    for (int y = 0; y < kRoomH; ++y) map->SetTile({0, y, 0}, 1), map->SetTile({kRoomW - 1, y, 0}, 1);
    for (int px = 8; px < kRoomW - 4; px += 8)
        for (int py = 6; py < kRoomH - 4; py += 6)
            for (int k = 0; k < 4; ++k) map->SetTile({px + k % 2, py + k / 2, 0}, 1);
    go->AddComponent<engine::TilemapCollider2D>();
    go->AddComponent<engine::TilemapCollider2D>()->SetIsTrigger(true);
}

game::CreatureObject* MakeCreature(engine::World& w, Vector2 at, game::Faction f) {
    GameObject* go = w.CreateGameObject("Creature");
    go->SetLayer(engine::Layers::NameToLayer(f == game::Faction::Player ? "Player" : "Enemy"));
    go->transform().SetPosition(at);
    go->AddComponent<engine::NetworkIdentity>();  // as every creature in play has
    go->AddComponent<engine::Rigidbody2D>()->SetBodyType(engine::Rigidbody2D::BodyType::Kinematic);
    auto* box = go->AddComponent<engine::BoxCollider2D>();
    box->SetSize({0.7f, 0.8f});
    box->SetIsTrigger(true);
    go->AddComponent<engine::LookRenderer>();
    auto* c = go->AddComponent<game::CreatureObject>();
    c->SetFaction(f);
    c->SetHpMax(1e9f);
    c->Init();
    return c;
}

// One shot template per emitter: a pool stops at 201 objects and then hands
// out its oldest again, still flying, so 2,000 bullets need several pools, as
// a room of many enemy kinds has.
std::string ShotName(int emitter) { return "Bench/Shot" + std::to_string(emitter); }

struct Room : bench_support::GameSession {
    std::vector<game::BulletSetAround*> emitters;
    size_t next = 0;  // the emitter whose turn it is

    explicit Room(bool sensors)
        : GameSession([sensors](engine::World& w) {
              for (int i = 0; i < kEmitters; ++i)
                  w.templates().Register(ShotName(i), [sensors](GameObject& go) { BuildShot(go, sensors); });
          }) {
        if (!ready) return;
        for (engine::World* w : {&host, &guest}) Within(*w, [&] { BuildRoom(*w); });
        Within(host, [&] {
            for (int i = 0; i < kTargets; ++i)
                MakeCreature(host, {3.0f + float(i % 10) * 3.5f, 3.0f + float(i / 10) * 3.2f}, game::Faction::Monster);
            for (int i = 0; i < 2; ++i) MakeCreature(host, {10.0f + 20.0f * float(i), 12}, game::Faction::Player);
            for (int i = 0; i < kEmitters; ++i)
                emitters.push_back(bench_support::AddRingEmitter(
                    host, Vector3{4.0f + float(i % 5) * 8, 4.0f + float(i / 5) * 5, 0}, ShotName(i)));
        });
        Step(30);
    }
    int Live() {
        int n = 0;
        for (game::Bullet* b : host.FindObjectsOfType<game::Bullet>()) n += b->isActiveAndEnabled();
        return n;
    }
    // Host: the emitters fire rings, in turn, until the room holds its bullets again.
    void Refill(int live) {
        engine::WorldScope scope(host);
        while (live < kBullets) {
            game::BulletSetAround* e = emitters[next++ % emitters.size()];
            e->Init(7, game::Faction::Monster);
            e->Emit();
            live += e->bulletCount;
        }
    }
};

void HeavyRoom(benchmark::State& state, bool sensors) {
    for (auto _ : state) {
        Room room(sensors);
        if (!room.ready) {
            state.SkipWithError("the session did not start");
            return;
        }
        for (int i = 0; i < kWarmUp; ++i) {
            room.Refill(room.Live());
            room.Step();
        }
        room.counter->Reset();
        std::vector<double> ms;
        int64_t added = 0;
        double live = 0;
        for (int i = 0; i < kMeasured; ++i) {
            const int n = room.Live();
            live += n;
            const size_t before = room.host.ObjectCount();
            const auto t0 = std::chrono::steady_clock::now();
            room.Refill(n);
            room.host.Step(1.0 / 60);
            const auto t1 = std::chrono::steady_clock::now();
            added += std::max<int64_t>(0, int64_t(room.host.ObjectCount()) - int64_t(before));
            room.guest.Step(1.0 / 60);
            ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        }
        std::sort(ms.begin(), ms.end());
        state.counters["host_ms_median"] = ms[ms.size() / 2];
        state.counters["host_ms_p99"] = ms[ms.size() * 99 / 100];
        state.counters["objects_added_per_frame"] = double(added) / kMeasured;
        state.counters["live_bullets"] = live / kMeasured;
        const auto kBps = [](int64_t bytes) { return double(bytes) / (kMeasured / 60.0) / 1000.0; };
        state.counters["guest_kB_per_s"] = kBps(room.counter->bytes);
        state.counters["spawn_kB_per_s"] = kBps(room.counter->BytesOf(engine::NetworkMessage::Spawn));
        state.counters["rpc_kB_per_s"] = kBps(room.counter->BytesOf(engine::NetworkMessage::Rpc));
        state.counters["update_kB_per_s"] = kBps(room.counter->BytesOf(engine::NetworkMessage::Update));
    }
}

void BM_HeavyRoom_Shots(benchmark::State& state) { HeavyRoom(state, false); }
void BM_HeavyRoom_Box2DSensors(benchmark::State& state) { HeavyRoom(state, true); }

}  // namespace

BENCHMARK(BM_HeavyRoom_Shots)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeavyRoom_Box2DSensors)->Iterations(1)->Unit(benchmark::kMillisecond);

// --- the sweep alone ------------------------------------------------------------
//
// 2,000 shots (circles of radius 0.15 flying at 12 units a second) against 60
// moving hurt circles (radius 0.4) in an open 40 by 24 room, hits only: the
// physics world's step with ShotCollider2D shots beside a plain loop written
// here that files the targets in a grid of 1-unit cells and tests each shot's
// path against the targets of the cells it crosses. Both move their shots and
// targets the same way, outside the timed part.

namespace {

constexpr int kSweepShots = 2000, kSweepTargets = 60;
constexpr float kShotRadius = 0.15f, kTargetRadius = 0.4f, kSweepDt = 1.0f / 60;

struct Mover {
    std::vector<Vector2> pos, vel;
    // Both shots and targets turn back at the room's rim.
    void Move() {
        for (size_t i = 0; i < pos.size(); ++i) {
            Vector2& p = pos[i];
            p += vel[i] * kSweepDt;
            if (p.x < 1 || p.x > kRoomW - 1) vel[i].x = -vel[i].x;
            if (p.y < 1 || p.y > kRoomH - 1) vel[i].y = -vel[i].y;
        }
    }
};

struct SweepSetup {
    Mover shots, targets;
    SweepSetup() {
        std::mt19937 rng(11);
        std::uniform_real_distribution<float> x(1, kRoomW - 1), y(1, kRoomH - 1), a(0, 6.2831853f);
        auto fill = [&](Mover& m, int n, float speed) {
            for (int i = 0; i < n; ++i) {
                const float t = a(rng);
                m.pos.push_back({x(rng), y(rng)});
                m.vel.push_back(Vector2{std::cos(t), std::sin(t)} * speed);
            }
        };
        fill(shots, kSweepShots, 12);
        fill(targets, kSweepTargets, 3);
    }
};

// Counts the shots that touch it.
class HitCounter : public engine::Component {
public:
    long* hits = nullptr;
    void OnTriggerEnter2D(engine::Collider2D&) override { ++*hits; }
    void OnTriggerStay2D(engine::Collider2D&) override { ++*hits; }
};

struct ShotSweep {
    engine::World world{1};
    engine::WorldScope scope{world};
    SweepSetup s;
    std::vector<engine::Transform*> shots, targets;
    long hits = 0;

    ShotSweep() {
        for (size_t i = 0; i < s.targets.pos.size(); ++i) {
            GameObject* go = world.CreateGameObject("Target");
            go->SetLayer(engine::Layers::NameToLayer("Enemy"));
            go->transform().SetPosition(s.targets.pos[i]);
            go->AddComponent<engine::Rigidbody2D>()->SetBodyType(engine::Rigidbody2D::BodyType::Kinematic);
            auto* c = go->AddComponent<engine::CircleCollider2D>();
            c->SetRadius(kTargetRadius);
            c->SetIsTrigger(true);
            go->AddComponent<HitCounter>()->hits = &hits;
            targets.push_back(&go->transform());
        }
        for (const Vector2& p : s.shots.pos) {
            GameObject* go = world.CreateGameObject("Shot");
            go->SetLayer(engine::Layers::NameToLayer("Damage"));
            go->transform().SetPosition(p);
            go->AddComponent<engine::ShotCollider2D>()->SetRadius(kShotRadius);
            shots.push_back(&go->transform());
        }
    }
    void Move() {
        s.shots.Move();
        s.targets.Move();
        for (size_t i = 0; i < shots.size(); ++i) shots[i]->SetPosition(s.shots.pos[i]);
        for (size_t i = 0; i < targets.size(); ++i) targets[i]->SetPosition(s.targets.pos[i]);
    }
    void Step() { world.Singleton<engine::PhysicsWorld2D>().Step(kSweepDt); }
};

struct GridSweep {
    SweepSetup s;
    std::vector<Vector2> from;  // the shots' places before the step
    std::vector<std::vector<int>> cells = std::vector<std::vector<int>>(size_t(kRoomW * kRoomH));
    std::vector<long> mark = std::vector<long>(kSweepTargets, -1);
    long query = 0, hits = 0;

    static int Cell(float v, int n) { return std::clamp(int(std::floor(v)), 0, n - 1); }
    void Move() {
        from = s.shots.pos;
        s.shots.Move();
        s.targets.Move();
    }
    void Step() {
        for (auto& c : cells) c.clear();
        const float reach = kTargetRadius;
        for (int t = 0; t < kSweepTargets; ++t) {
            const Vector2 p = s.targets.pos[size_t(t)];
            for (int y = Cell(p.y - reach, kRoomH); y <= Cell(p.y + reach, kRoomH); ++y)
                for (int x = Cell(p.x - reach, kRoomW); x <= Cell(p.x + reach, kRoomW); ++x)
                    cells[size_t(y * kRoomW + x)].push_back(t);
        }
        const float r = kShotRadius, touch = (kShotRadius + kTargetRadius) * (kShotRadius + kTargetRadius);
        for (size_t i = 0; i < s.shots.pos.size(); ++i) {
            const Vector2 start = from[i], b = s.shots.pos[i], d = b - start;
            const float len2 = d.sqrMagnitude();
            ++query;
            for (int y = Cell(std::min(start.y, b.y) - r, kRoomH); y <= Cell(std::max(start.y, b.y) + r, kRoomH); ++y)
                for (int x = Cell(std::min(start.x, b.x) - r, kRoomW); x <= Cell(std::max(start.x, b.x) + r, kRoomW);
                     ++x)
                    for (int t : cells[size_t(y * kRoomW + x)]) {
                        if (mark[size_t(t)] == query) continue;
                        mark[size_t(t)] = query;
                        const Vector2 c = s.targets.pos[size_t(t)];
                        const float k = len2 > 0 ? std::clamp(Vector2::Dot(c - start, d) / len2, 0.0f, 1.0f) : 0;
                        if ((start + d * k - c).sqrMagnitude() <= touch) ++hits;
                    }
        }
    }
};

void BM_ShotSweep_VersusGrid(benchmark::State& state) {
    ShotSweep ours;
    GridSweep grid;
    for (int i = 0; i < 30; ++i) ours.Move(), ours.Step(), grid.Move(), grid.Step();
    ours.hits = grid.hits = 0;
    bench_support::SideBySide timing;
    long steps = 0;
    for (auto _ : state) {
        ours.Move();
        grid.Move();
        timing.Round([&] { ours.Step(); }, [&] { grid.Step(); });
        ++steps;
    }
    state.counters["sweep_us"] = timing.oursSeconds() * 1e6;
    state.counters["grid_us"] = timing.baselineSeconds() * 1e6;
    state.counters["ratio"] = timing.ratio();
    state.counters["hits_per_step"] = steps ? double(ours.hits) / double(steps) : 0;
    state.counters["grid_hits_per_step"] = steps ? double(grid.hits) / double(steps) : 0;
}

}  // namespace

BENCHMARK(BM_ShotSweep_VersusGrid)->Unit(benchmark::kMicrosecond);
