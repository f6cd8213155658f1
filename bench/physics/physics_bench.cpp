// One fixed step of a busy room: 60 moving bodies and 2,000 moving sensor
// shots against tile walls. Our layer (objects, components, Transform sync,
// contact calls) against the same bodies in a loop written directly on the
// physics engine (shots moved by SetTransform, contacts counted by a listener).
// The overhead ratio is layer time / direct time.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <random>
#include <vector>

#include "SideBySide.h"
#include "engine/core/BuildPaths.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/tilemap/Tilemap.h"
#include "engine/tilemap/TilemapCollider2D.h"

namespace {

using engine::Vector2;

constexpr int kBodies = 60;
constexpr int kShots = 2000;
constexpr float kDt = 0.02f;
// Units per second. Setup multiplies it by kDt, so a shot moves 12 * 0.02 = 0.24 units a step.
constexpr float kShotSpeed = 12;
// Counted in tiles by FillRoom and in world units by Setup and Wrap, so the code relies on a tile
// being one unit wide.
constexpr int kRoomW = 40, kRoomH = 24;

// The same starting state for both loops.
struct Setup {
    // Position and velocity lists run in parallel by index. bodyVel is in units per second, for
    // the solver to integrate, while shotVel is already the displacement of one step.
    std::vector<Vector2> bodyPos, bodyVel, shotPos, shotVel;
    Setup() {
        // A fixed seed repeats the same room on each run. Bodies and shots draw from one sequence,
        // so changing kBodies also moves every shot.
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> x(2, kRoomW - 2), y(2, kRoomH - 2), a(0, 6.2831853f);
        for (int i = 0; i < kBodies; ++i) {
            float t = a(rng);
            // A braced list is evaluated left to right, so x is drawn before y. Plain function
            // arguments would leave that order to the compiler.
            bodyPos.push_back({x(rng), y(rng)});
            bodyVel.push_back(Vector2{std::cos(t), std::sin(t)} * 4.0f);
        }
        for (int i = 0; i < kShots; ++i) {
            float t = a(rng);
            shotPos.push_back({x(rng), y(rng)});
            shotVel.push_back(Vector2{std::cos(t), std::sin(t)} * (kShotSpeed * kDt));
        }
    }
};

// Walls around the room and a few pillars, as tiles.
void FillRoom(engine::Tilemap& map) {
    for (int x = 0; x < kRoomW; ++x) map.SetTile({x, 0, 0}, 1), map.SetTile({x, kRoomH - 1, 0}, 1);
    for (int y = 0; y < kRoomH; ++y) map.SetTile({0, y, 0}, 1), map.SetTile({kRoomW - 1, y, 0}, 1);
    // px takes 8, 16, 24, 32 and py takes 6, 12, 18, giving 12 pillars. k runs over the offsets
    // (0,0), (1,0), (0,1), (1,1), so each is two tiles square.
    for (int px = 8; px < kRoomW - 4; px += 8)
        for (int py = 6; py < kRoomH - 4; py += 6)
            for (int k = 0; k < 4; ++k) map.SetTile({px + k % 2, py + k / 2, 0}, 1);
}

// Shots that leave the room come back in at its middle.
Vector2 Wrap(Vector2 p) {
    // A shot at x = 39.9 moving 0.24 reaches 40.14 and restarts at (20, 12), which lies between
    // pillars. Its velocity is kept, and a point exactly on the edge stays.
    if (p.x < 0 || p.y < 0 || p.x > kRoomW || p.y > kRoomH) return {kRoomW * 0.5f, kRoomH * 0.5f};
    return p;
}

// The room built from engine objects. The scope refers to the world, so it must be declared after
// it, to be built later and destroyed first. The shots are borrowed pointers to transforms of
// objects that the world holds.
struct LayerRoom {
    engine::World world{1};
    engine::WorldScope scope{world};
    std::vector<engine::Transform*> shots;
    std::vector<Vector2> shotVel;

    explicit LayerRoom(const Setup& s) {
        engine::BuildPaths::UseDefaultResourcePaths();
        auto layer = [](const char* n) { return engine::Layers::NameToLayer(n); };
        engine::GameObject* terrain = world.CreateGameObject("Terrain");
        terrain->SetLayer(layer("Terrain"));
        FillRoom(*terrain->AddComponent<engine::Tilemap>());
        terrain->AddComponent<engine::TilemapCollider2D>();
        for (int i = 0; i < kBodies; ++i) {
            engine::GameObject* go = world.CreateGameObject("Enemy");
            go->SetLayer(layer("Enemy"));
            go->transform().SetPosition(s.bodyPos[size_t(i)]);
            auto* rb = go->AddComponent<engine::Rigidbody2D>();
            rb->SetFreezeRotation(true);
            go->AddComponent<engine::CircleCollider2D>()->SetRadius(0.4f);
            rb->SetVelocity(s.bodyVel[size_t(i)]);
        }
        for (int i = 0; i < kShots; ++i) {
            engine::GameObject* go = world.CreateGameObject("Shot");
            go->SetLayer(layer("Damage"));
            go->transform().SetPosition(s.shotPos[size_t(i)]);
            // No velocity is given: Step moves the shots through their transforms.
            go->AddComponent<engine::Rigidbody2D>()->SetBodyType(engine::Rigidbody2D::BodyType::Kinematic);
            auto* c = go->AddComponent<engine::CircleCollider2D>();
            c->SetRadius(0.1f);
            c->SetIsTrigger(true);
            shots.push_back(&go->transform());
        }
        shotVel = s.shotVel;
    }
    // Shots are moved first so that the physics step works on their new places. The physics
    // singleton is stepped directly rather than through a whole world frame, which keeps other
    // frame work out of the figure.
    void Step() {
        for (size_t i = 0; i < shots.size(); ++i) {
            Vector2 p = Wrap(shots[i]->position().xy() + shotVel[i]);
            shots[i]->SetPosition(p);
        }
        world.Singleton<engine::PhysicsWorld2D>().Step(kDt);
    }
};

// The same room on bare Box2D. The object is its own contact listener and b2World keeps a raw
// pointer to it, so it must stay at one address while it steps.
struct DirectRoom : b2ContactListener {
    b2World world{b2Vec2(0, 0)};
    std::vector<b2Body*> shots;
    std::vector<Vector2> shotVel;
    long begins = 0, ends = 0;

    // Called from inside b2World::Step while the world is locked, so bodies and fixtures must not
    // be created or destroyed here.
    void BeginContact(b2Contact*) override { ++begins; }
    void EndContact(b2Contact*) override { ++ends; }

    explicit DirectRoom(const Setup& s) {
        world.SetContactListener(this);
        // Sleeping bodies drop out of the solver, which would make later steps cheaper than early
        // ones.
        world.SetAllowSleeping(false);
        // The same wall outlines as the tile collider builds.
        engine::World scratch(1);
        // The scratch world serves only to build the tile map and lasts until the constructor
        // ends. Just the outline points pass into the Box2D world.
        engine::WorldScope scope(scratch);
        auto* map = scratch.CreateGameObject("map")->AddComponent<engine::Tilemap>();
        FillRoom(*map);
        b2BodyDef wallDef;
        b2Body* walls = world.CreateBody(&wallDef);
        for (const auto& loop : engine::TilemapCollider2D::Outlines(*map)) {
            std::vector<b2Vec2> v;
            for (const Vector2& p : loop) v.push_back({p.x, p.y});
            b2ChainShape chain;
            // CreateLoop joins the last point to the first itself and copies the points, and
            // CreateFixture clones the shape, so v and chain may go after each loop.
            chain.CreateLoop(v.data(), int32(v.size()));
            walls->CreateFixture(&chain, 0);
        }
        for (int i = 0; i < kBodies; ++i) {
            b2BodyDef d;
            d.type = b2_dynamicBody;
            d.fixedRotation = true;
            d.position = {s.bodyPos[size_t(i)].x, s.bodyPos[size_t(i)].y};
            d.linearVelocity = {s.bodyVel[size_t(i)].x, s.bodyVel[size_t(i)].y};
            b2CircleShape c;
            c.m_radius = 0.4f;
            world.CreateBody(&d)->CreateFixture(&c, 1);
        }
        for (int i = 0; i < kShots; ++i) {
            b2BodyDef d;
            d.type = b2_dynamicBody;  // sensors need a dynamic body to notice the walls
            // With no linear velocity and no gravity, a shot moves only when Step places it. As a
            // sensor it reports overlaps but gets no push from them.
            d.fixedRotation = true;
            d.position = {s.shotPos[size_t(i)].x, s.shotPos[size_t(i)].y};
            b2Body* b = world.CreateBody(&d);
            b2CircleShape c;
            c.m_radius = 0.1f;
            b2FixtureDef f;
            f.shape = &c;
            f.isSensor = true;
            f.density = 1;
            b->CreateFixture(&f);
            shots.push_back(b);
        }
        shotVel = s.shotVel;
    }
    // Mirrors LayerRoom::Step: the same Wrap and the same displacement, then one physics step.
    // SetTransform is not allowed while the world is stepping, so all the moves come first.
    void Step() {
        for (size_t i = 0; i < shots.size(); ++i) {
            b2Vec2 q = shots[i]->GetPosition();
            Vector2 p = Wrap(Vector2{q.x, q.y} + shotVel[i]);
            shots[i]->SetTransform({p.x, p.y}, 0);
        }
        // 8 velocity and 3 position iterations. These set part of the baseline's cost, so changing
        // them shifts the overhead ratio too.
        world.Step(kDt, 8, 3);
    }
};

// Built on the first call and kept until the program ends, so the benchmarks all start from
// identical data.
const Setup& TheSetup() {
    static Setup s;
    return s;
}

void BM_RoomStep_OurLayer(benchmark::State& state) {
    LayerRoom room(TheSetup());
    // Untimed warm-up: the first steps find the initial contacts of all the bodies at once, which
    // later steps need not repeat.
    for (int i = 0; i < 10; ++i) room.Step();
    for (auto _ : state) room.Step();
    state.counters["bodies"] = kBodies;
    state.counters["shots"] = kShots;
}
BENCHMARK(BM_RoomStep_OurLayer)->Unit(benchmark::kMicrosecond);

void BM_RoomStep_DirectBox2D(benchmark::State& state) {
    DirectRoom room(TheSetup());
    for (int i = 0; i < 10; ++i) room.Step();
    for (auto _ : state) room.Step();
    // A running total that includes the ten warm-up steps and is not divided by iterations, so it
    // grows with the length of the run.
    state.counters["contacts_begun"] = double(room.begins);
}
BENCHMARK(BM_RoomStep_DirectBox2D)->Unit(benchmark::kMicrosecond);

// Both rooms stepped in turn, each step timed on the thread's CPU clock: the
// figures are medians, the ratio that of steps made side by side.
void BM_RoomStep_OverheadRatio(benchmark::State& state) {
    LayerRoom layer(TheSetup());
    DirectRoom direct(TheSetup());
    // Both rooms take the same number of steps here and in each round, so they are compared at the
    // same moment of the simulation.
    for (int i = 0; i < 10; ++i) layer.Step(), direct.Step();
    bench_support::SideBySide timing;
    for (auto _ : state) timing.Round([&] { layer.Step(); }, [&] { direct.Step(); });
    state.counters["layer_us"] = timing.oursSeconds() * 1e6;
    state.counters["box2d_us"] = timing.baselineSeconds() * 1e6;
    state.counters["overhead_ratio"] = timing.ratio();
}
// A round takes some 25 ms: a few seconds give the median enough rounds.
BENCHMARK(BM_RoomStep_OverheadRatio)->MinTime(4)->Unit(benchmark::kMicrosecond);

}  // namespace
