// What creatures cost in a heavy room:
//  - the host's frame with 60 creatures holding 5 buffs each, following
//    paths over the room's grid and taking a hit every few frames, with a
//    guest watching (part of the 1 ms heavy-room goal): time per frame,
//    median of the repetitions;
//  - host -> guest bytes per second for 60 moving creatures (their
//    synchronised fields and transforms at the default send interval; the
//    goal is at most 20 kB/s in a heavy fight), without hits and with every
//    creature taking ten hits a second (their hurt and health broadcasts);
//  - the host's frame with 60 creatures each holding a burn, a poison, a
//    slow, a freeze and a stun (built from their texts, as hit effects build
//    them, so a kind that cannot be built adds nothing), all five offered
//    again by hits every frame: median and 99th percentile per frame;
//  - one bullet-clearing and one bullet-halting cast over 2,000 live
//    bullets, all within the cast's range.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "CountingTransport.h"
#include "creatures/Buff.h"
#include "creatures/BuffCreater.h"
#include "creatures/CreatureObject.h"
#include "creatures/Skill.h"
#include "damage/Bullet.h"
#include "engine/core/Layers.h"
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
#include "engine/physics/Physics2D.h"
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

// The five lasting effects of the on-hit cards, as their hits offer them.
constexpr const char* kHitBuffs[] = {"BuffDOTBurn(3)", "BuffDOTPoison(1,3)", "BuffSlowDown(2)",
                                     "BuffFreeze(-10,2)", "BuffStun(0.5,1)"};

void OfferHitBuffs(game::CreatureObject& c) {
    for (const char* text : kHitBuffs)
        if (std::unique_ptr<game::Buff> b = game::BuffCreater::GetBuff<game::Buff>(text)) c.AddBuff(std::move(b));
}

double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[std::min(v.size() - 1, size_t(double(v.size()) * p))];
}

void BM_HostFrame60CreaturesBurningPoisonedSlowedFrozenStunned(benchmark::State& state) {
    Room room;
    {
        engine::WorldScope s(room.host);
        for (game::CreatureObject* c : room.creatures) {
            c->ClearBuff();
            OfferHitBuffs(*c);
        }
    }
    std::vector<double> ms;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        {
            engine::WorldScope s(room.host);
            for (game::CreatureObject* c : room.creatures) OfferHitBuffs(*c);
        }
        room.Play();
        room.host.Step(kFrame);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        state.PauseTiming();
        {
            // Burns take a quarter of the maximum a tick: keep them standing.
            engine::WorldScope s(room.host);
            for (game::CreatureObject* c : room.creatures)
                if (c->CurrentHp() < c->HpMax() / 2) c->SetCurrentHp(c->HpMax());
        }
        room.guest.Step(kFrame);
        state.ResumeTiming();
    }
    state.counters["host_ms_median"] = Percentile(ms, 0.5);
    state.counters["host_ms_p99"] = Percentile(ms, 0.99);
    engine::WorldScope s(room.host);
    state.counters["buffs_held_per_creature"] = double(room.creatures.front()->buffList.size());
}

// 2,000 enemy bullets within 8 units of a player: one cast of each skill.
struct Volley {
    engine::World world{3, "volley"};
    game::CreatureObject* player = nullptr;
    std::vector<game::Bullet*> bullets;

    Volley() {
        engine::Log::SetConsoleEnabled(false);
        engine::BuildPaths::UseDefaultResourcePaths();
        engine::WorldScope s(world);
        world.templates().Register("Shot", [](engine::GameObject& go) {
            go.SetLayer(engine::Layers::NameToLayer("Damage"));
            go.AddComponent<engine::ShotCollider2D>()->SetRadius(0.1f);
            go.AddComponent<game::Bullet>();
        });
        engine::GameObject* p = world.CreateGameObject("Player");
        player = p->AddComponent<game::CreatureObject>();
        player->SetFaction(game::Faction::Player);
        player->Init();
        engine::Random& r = world.random();
        for (int i = 0; i < 2000; ++i) {
            engine::GameObject* go = world.Instantiate(*world.FindTemplate("Shot"));
            const engine::Vector2 at = r.insideUnitCircle() * 7.5f;
            go->transform().SetPosition({at.x, at.y, 0});
            bullets.push_back(go->GetComponent<game::Bullet>());
        }
        Rearm();
    }
    void Rearm() {
        engine::WorldScope s(world);
        for (game::Bullet* b : bullets) {
            b->StopAllRoutines();
            b->gameObject().SetActive(true);
            b->Init(2, game::Faction::Monster, 1.0f, 0, 0, 2);
            b->Setup(6, 1000, false);
        }
        engine::Physics2D::SyncTransforms();
    }
};

template <class SkillKind>
void CastOverBullets(benchmark::State& state) {
    Volley v;
    for (auto _ : state) {
        {
            engine::WorldScope s(v.world);
            SkillKind({0, 0, 0}, 8).Cast(*v.player);
        }
        state.PauseTiming();
        v.Rearm();
        state.ResumeTiming();
    }
}

void BM_ClearAroundBulletCastOver2000Bullets(benchmark::State& state) {
    CastOverBullets<game::SkillClearAroundBullet>(state);
}
void BM_StopAroundCastOver2000Bullets(benchmark::State& state) { CastOverBullets<game::SkillStopAround>(state); }

}  // namespace

BENCHMARK(BM_HostFrame60CreaturesWithBuffsPathsAndHits)
    ->Unit(benchmark::kMicrosecond)->Iterations(600)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_MovingCreaturesHostToGuestBytesPerSecond)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_HostFrame60CreaturesBurningPoisonedSlowedFrozenStunned)
    ->Unit(benchmark::kMicrosecond)->Iterations(600)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_ClearAroundBulletCastOver2000Bullets)->Unit(benchmark::kMicrosecond)->Iterations(50);
BENCHMARK(BM_StopAroundCastOver2000Bullets)->Unit(benchmark::kMicrosecond)->Iterations(50);
