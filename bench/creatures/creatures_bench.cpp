// What creatures cost in a heavy room:
//  - the host's frame with 60 creatures holding 5 buffs each, following
//    paths over the room's grid and taking a hit every few frames, with a
//    guest watching (part of the 1 ms heavy-room goal): time per frame,
//    median of the repetitions;
//  - host -> guest bytes per second for 60 moving creatures (their
//    synchronised fields and transforms at the default send interval; the
//    goal is at most 20 kB/s in a heavy fight), without hits and with every
//    creature taking ten hits a second (their hurt and health broadcasts).

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "CountingTransport.h"
#include "creatures/Buff.h"
#include "creatures/CreatureObject.h"
#include "engine/core/BuildPaths.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/net/MemoryTransport.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkManager.h"
#include "engine/net/NetworkServer.h"
#include "engine/net/NetworkTransform.h"
#include "engine/path/PathFinder.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace {

constexpr double kFrame = 1.0 / 60;
constexpr int kCreatures = 60;

// Buffs as the game's kinds touch a creature: damage, health and ticks.
struct Armour : game::Buff {
    float OnDamage(game::DamageInfo d) override { return d.damage * 0.9f; }
};
struct Regen : game::Buff {
    float OnHpChange(float, float v) override { return v; }
};
struct Timed : game::Buff {
    Timed() { duration = 1e6f; }
};
struct Watch : game::Buff {
    void OnHurt(game::DamageInfo) override { ++hurts; }
    int hurts = 0;
};
struct Keeper : game::ResidentBuff {};

void BuildCreature(engine::GameObject& go) {
    go.AddComponent<engine::NetworkIdentity>();
    go.AddComponent<engine::NetworkTransform>();
    auto* body = go.AddComponent<engine::Rigidbody2D>();
    body->SetFreezeRotation(true);
    go.AddComponent<engine::CircleCollider2D>()->SetRadius(0.3f);
    auto* c = go.AddComponent<game::CreatureObject>();
    c->SetFaction(game::Faction::Monster);
    c->SetHpMax(1e9f);  // they take hits all run long
}

struct Room {
    engine::World host{1, "host"}, guest{2, "guest"};
    std::shared_ptr<bench_support::CountingTransport> counter;
    std::vector<game::CreatureObject*> creatures;
    int64_t frame = 0;

    Room() {
        engine::Log::SetConsoleEnabled(false);
        engine::BuildPaths::UseDefaultResourcePaths();
        auto net = std::make_shared<engine::MemoryNetwork>();
        counter = std::make_shared<bench_support::CountingTransport>(std::make_shared<engine::MemoryTransport>(net, "guest"));
        for (engine::World* w : {&host, &guest}) {
            engine::WorldScope s(*w);
            w->templates().Register("Creature", BuildCreature);
            auto* m = w->CreateGameObject("Session")->AddComponent<engine::NetworkManager>();
            if (w == &host) {
                m->SetTransport(std::make_shared<engine::MemoryTransport>(net, "host"));
                m->maxConnections = 2;
                m->StartHost();
            } else {
                m->SetTransport(counter);
                m->StartClient("host:7777");
            }
        }
        for (int i = 0; i < 60; ++i) Step();
        engine::WorldScope s(host);
        host.CreateGameObject("PathFinder")->AddComponent<engine::PathFinder>()->SetBounds({-20, -12}, 40, 24);
        for (int i = 0; i < kCreatures; ++i) {
            engine::GameObject* go = host.Instantiate(*host.FindTemplate("Creature"));
            go->transform().SetPosition({float(i % 10) * 3 - 15, float(i / 10) * 3 - 8, 0});
            host.Singleton<engine::NetworkServer>().Spawn(*go);
            auto* c = go->GetComponent<game::CreatureObject>();
            c->Init();
            c->AddBuff(std::make_shared<Armour>());
            c->AddBuff(std::make_shared<Regen>());
            c->AddBuff(std::make_shared<Timed>());
            c->AddBuff(std::make_shared<Watch>());
            c->AddBuff(std::make_shared<Keeper>());
            creatures.push_back(c);
        }
        for (int i = 0; i < 30; ++i) Step();
    }
    void Step() {
        host.Step(kFrame);
        guest.Step(kFrame);
    }
    // The host's rules for one frame: new paths now and then, a few hits.
    void Play(bool hits = true) {
        engine::WorldScope s(host);
        engine::Random& r = host.random();
        for (size_t i = 0; i < creatures.size(); ++i) {
            game::CreatureObject* c = creatures[i];
            if (!c->isSeeking || !c->movePath) c->SeekTo({r.Range(-18.0f, 18.0f), r.Range(-10.0f, 10.0f)});
            if (hits && (frame + int64_t(i)) % 6 == 0) {
                game::DamageInfo hit;
                hit.damage = 1;
                hit.forceVector = {0.2f, 0};
                c->OnDamage(hit);
            }
        }
        ++frame;
    }
};

void BM_HostFrame60CreaturesWithBuffsPathsAndHits(benchmark::State& state) {
    Room room;
    for (auto _ : state) {
        room.Play();
        room.host.Step(kFrame);
        state.PauseTiming();
        room.guest.Step(kFrame);
        state.ResumeTiming();
    }
}

// range(0): 1 when every creature also takes ten hits a second.
void BM_MovingCreaturesHostToGuestBytesPerSecond(benchmark::State& state) {
    const bool hits = state.range(0) != 0;
    Room room;
    room.counter->Reset();
    int64_t seconds = 0;
    for (auto _ : state) {
        for (int f = 0; f < 60; ++f) {
            room.Play(hits);
            room.Step();
        }
        ++seconds;
    }
    state.counters["host_to_guest_bytes_per_s"] = double(room.counter->bytes + 4 * room.counter->frames) / double(seconds);
}

}  // namespace

BENCHMARK(BM_HostFrame60CreaturesWithBuffsPathsAndHits)
    ->Unit(benchmark::kMicrosecond)->Iterations(600)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_MovingCreaturesHostToGuestBytesPerSecond)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);
