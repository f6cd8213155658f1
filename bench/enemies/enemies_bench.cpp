// The heavy fight room with the Forest's enemies, as figures: the binary's
// start (a single-player host in the Forest's start room) with a second local
// player, 60 enemies of the Forest's six kinds made through the game's own
// enemy creation, alerted and running their trees (sight searches, path
// requests, attacks), and ring emitters that keep about 2,000 bullets in
// flight, half of them the players' side and half the enemies'. Enemies and
// players take the hits but do not fall (every creature is given a billion hit
// points), so the room stays full for the whole measure.
//
// Figures only: the host's frame over 1,000 frames after a warm-up, median and
// p99 (goal: a median of at most 1 ms), on the wall clock and on the thread's
// CPU clock, and the share of it spent in tree ticks. The growth series runs
// the same room with other counts: 60 enemies with 10 to 4,000 bullets, and 10
// to 200 enemies with 2,000 bullets (goal: a cost linear in both, 100 enemies
// with 2,000 bullets within 1.5 ms). To time the ticks, the bench ticks the 60
// trees itself, once per frame just before the frame runs, in place of their
// components (which it switches off while keeping the trees running); the
// frame's figure includes those ticks.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "RingEmitter.h"
#include "SideBySide.h"
#include "creatures/CreatureObject.h"
#include "damage/Bullet.h"
#include "damage/DamageEmitter.h"
#include "engine/bt/BehaviorTree.h"
#include "engine/core/BuildPaths.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/physics/Collider2D.h"
#include "engine/ui/RectTransform.h"
#include "frame/GameManager.h"
#include "frame/LogicManager.h"
#include "frame/ports/ISceneStorageManager.h"
#include "level/LevelManager.h"
#include "level/LevelMap.h"
#include "level/rooms/EnemySpawn.h"
#include "net/KTNetworkManager.h"
#include "player/PlayerObject.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using Clock = std::chrono::steady_clock;

constexpr double kFrame = 1.0 / 60;
constexpr int kEnemies = 60;
constexpr int kBullets = 2000;
// A pool keeps 201 shots of a template: one emitter (and template) per 180
// bullets wanted, 20 at least.
constexpr int kBulletsPerEmitter = 180, kMinEmitters = 20;
constexpr int kWarmUp = 300, kMeasured = 1000;
// Owners of the emitters' shots, one per side, apart from every creature's id.
constexpr int kPlayerSide = 900001, kMonsterSide = 900002;
constexpr const char* kKinds[] = {"Pear_Yellow", "Pear_Green", "Whatmelon", "Ahpple", "Whatmelon_Melee", "GrapeDog"};

// One shot template per emitter: a pool hands out its oldest object again
// past 201, so 2,000 bullets in flight need several pools, as a room of many
// enemy kinds and weapons has.
std::string ShotName(int emitter) { return "Bench/FightShot" + std::to_string(emitter); }

void BuildShot(GameObject& go) {
    go.SetLayer(engine::Layers::NameToLayer("Damage"));
    go.AddComponent<engine::NetworkIdentity>();
    go.AddComponent<engine::ShotCollider2D>()->SetRadius(0.15f);
    go.AddComponent<game::Bullet>()->refractionTimes = 1;
}

double Millis(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

int EmittersFor(int bullets) { return std::max(kMinEmitters, (bullets + kBulletsPerEmitter - 1) / kBulletsPerEmitter); }

// The room's objects are held as handles: an enemy that goes away leaves an
// empty one, never a pointer to freed memory.
template <class T>
std::vector<T*> Alive(const std::vector<engine::Ref<T>>& refs) {
    std::vector<T*> out;
    for (const auto& r : refs)
        if (T* p = r.get()) out.push_back(p);
    return out;
}

struct FightRoom {
    engine::World world{11, "host"};
    engine::WorldScope scope{world};
    const int enemyCount, bulletCount;
    std::vector<engine::Ref<game::CreatureObject>> enemies;
    std::vector<engine::Ref<engine::bt::BehaviorTree>> trees;
    std::vector<engine::Ref<game::BulletSetAround>> emitters;
    std::vector<engine::Ref<game::PlayerObject>> players;
    size_t next = 0;
    std::string failure;

    explicit FightRoom(int enemyCount = kEnemies, int bulletCount = kBullets)
        : enemyCount(enemyCount), bulletCount(bulletCount) {
        engine::Log::SetConsoleEnabled(false);
        engine::BuildPaths::UseDefaultResourcePaths();
        const int emitterCount = EmittersFor(bulletCount);
        for (int i = 0; i < emitterCount; ++i) world.templates().Register(ShotName(i), BuildShot);
        world.scenes().LoadScene("RunStart");
        game::GameManager::Managers();
        if (auto* net = game::KTNetworkManager::Instance()) net->StartSession({});
        if (!ReachStartRoom()) {
            failure = "the Forest's start room never came";
            return;
        }
        auto* logic = game::GameManager::GetManager<game::LogicManager>();
        logic->KillAllMonsters();  // the room's own wave: the bench brings its own crowd
        world.RunFrames(60, kFrame);
        logic->CreatePlayer(1, game::Character::player_ponpon, game::kNoConnection, Vector3{2, -1, 0});
        world.RunFrames(5, kFrame);
        for (const auto& p : logic->GetPlayers())
            if (auto* player = dynamic_cast<game::PlayerObject*>(p->Creature())) {
                // Unhurtable players would be no target at all: very many hit points instead.
                player->SetHpMax(1e9f);
                player->SetCurrentHp(1e9f);
                players.push_back(engine::MakeRef(player));
            }
        // Ten to a row over the same 22 x 14 units as the 60 of the heavy
        // fight; a larger crowd stands closer.
        const int columns = std::max(10, int(std::ceil(std::sqrt(double(enemyCount) * 22 / 14))));
        const int rows = (enemyCount + columns - 1) / columns;
        const float dx = 22.0f / float(columns), dy = std::min(2.4f, 14.4f / float(std::max(rows, 1)));
        for (int i = 0; i < enemyCount; ++i) {
            const Vector3 at{-10.0f + dx * float(i % columns), -6.0f + dy * float(i / columns), 0};
            GameObject* go = game::EnemySpawn::CreateEnemy(kKinds[i % 6], {at.x, at.y}, true, true, 1000000000);
            if (auto* c = go ? go->GetComponent<game::CreatureObject>() : nullptr) enemies.push_back(engine::MakeRef(c));
        }
        for (int i = 0; i < emitterCount; ++i)
            emitters.push_back(engine::MakeRef(bench_support::AddRingEmitter(
                world, Vector3{-9.0f + float(i % 5) * 4.5f, -5.0f + float(i / 5 % 4) * 3.4f, 0}, ShotName(i))));
        world.RunFrames(30, kFrame);
        TakeOverTrees();
        if (players.size() != 2) failure = "the room has " + std::to_string(players.size()) + " players, not 2";
        else if (int(enemies.size()) != enemyCount || int(trees.size()) != enemyCount)
            failure = "made " + std::to_string(enemies.size()) + " enemies with " + std::to_string(trees.size()) +
                      " trees, not " + std::to_string(enemyCount);
    }

    bool ReachStartRoom() {
        game::LevelManager* level = game::LevelManager::Get();
        for (int i = 0; level && i < 3600; ++i) {
            world.RunFrames(1, kFrame);
            auto* store = game::ISceneStorageManager::SharedInstance();
            const game::RoomNode* room = level->CurrentRoom();
            if (room && !(store && store->IsLoading()) && world.scenes().GetActiveScene().name == room->sceneName &&
                !level->GetRoomExits().empty())
                return true;
        }
        return false;
    }

    // The trees keep running but the bench ticks them (see the top).
    void TakeOverTrees() {
        for (game::CreatureObject* c : Alive(enemies)) {
            engine::bt::BehaviorTree* tree = c->behavior.get();
            if (!tree) continue;
            const bool on = tree->IsOn();
            tree->pauseWhenDisabled = true;
            tree->SetEnabled(false);
            if (on) tree->EnableBehavior();
            trees.push_back(engine::MakeRef(tree));
        }
    }

    int Live() {
        int n = 0;
        for (game::Bullet* b : world.FindObjectsOfType<game::Bullet>()) n += b->isActiveAndEnabled();
        return n;
    }
    // The emitters fire rings in turn, each side half of them, until the room holds its bullets again.
    void Refill(int live) {
        int gone = 0;  // emitters in a row that are no more
        while (live < bulletCount && gone < int(emitters.size())) {
            const size_t i = next++ % emitters.size();
            game::BulletSetAround* e = emitters[i].get();
            if (!e) {
                ++gone;
                continue;
            }
            gone = 0;
            e->Init(i % 2 ? kMonsterSide : kPlayerSide, i % 2 ? game::Faction::Monster : game::Faction::Player);
            e->Emit();
            live += e->bulletCount;
        }
    }
    // One host frame: bullets topped up, the trees ticked, the frame run; the
    // tree ticks' share is returned through `treeMs`.
    double Frame(int live, double& treeMs, double& cpuMs) {
        const double c0 = bench_support::ThreadCpuSeconds();
        const auto t0 = Clock::now();
        Refill(live);
        const auto t1 = Clock::now();
        for (const auto& tree : trees)
            if (tree) tree->Tick();
        const auto t2 = Clock::now();
        world.Step(kFrame);
        const auto t3 = Clock::now();
        cpuMs = (bench_support::ThreadCpuSeconds() - c0) * 1000;
        treeMs = Millis(t1, t2);
        return Millis(t0, t3);
    }
};

// Runs the room and writes its figures; `measured` frames after `warmUp`.
void Measure(benchmark::State& state, FightRoom& room, int warmUp, int measured) {
    double treeMs = 0, cpuMs = 0;
    for (int i = 0; i < warmUp; ++i) room.Frame(room.Live(), treeMs, cpuMs);
    std::vector<double> frame, tree, cpu;
    double live = 0, treeSum = 0, frameSum = 0;
    int withTarget = 0, shotsByEnemies = 0;
    int64_t hits = 0;
    std::vector<std::pair<engine::Ref<game::CreatureObject>, engine::ConnectionId>> hurt;
    for (game::CreatureObject* c : Alive(room.enemies))
        hurt.emplace_back(engine::MakeRef(c), c->OnHurt.Connect([&hits](game::DamageInfo) { ++hits; }));
    for (game::PlayerObject* p : Alive(room.players))
        hurt.emplace_back(engine::MakeRef<game::CreatureObject>(p), p->OnHurt.Connect([&hits](game::DamageInfo) { ++hits; }));
    for (int i = 0; i < measured; ++i) {
        const int n = room.Live();
        live += n;
        frame.push_back(room.Frame(n, treeMs, cpuMs));
        tree.push_back(treeMs);
        cpu.push_back(cpuMs);
        frameSum += frame.back();
        treeSum += treeMs;
    }
    for (auto& [c, id] : hurt)
        if (c) c->OnHurt.Disconnect(id);
    for (game::CreatureObject* c : Alive(room.enemies)) withTarget += bool(c->target);
    // The hits feed the hurt numbers and bars over the creatures, which the UI lays out each frame.
    int uiLive = 0;
    for (engine::RectTransform* r : room.world.FindObjectsOfType<engine::RectTransform>()) uiLive += r->isActiveAndEnabled();
    // The emitters' shots carry owners of their own; every other live shot is an enemy's own.
    for (game::Bullet* b : room.world.FindObjectsOfType<game::Bullet>())
        shotsByEnemies += b->isActiveAndEnabled() && b->ID() != kMonsterSide && b->ID() != kPlayerSide;
    std::sort(frame.begin(), frame.end());
    std::sort(tree.begin(), tree.end());
    std::sort(cpu.begin(), cpu.end());
    state.counters["host_ms_median"] = frame[frame.size() / 2];
    state.counters["host_ms_p99"] = frame[frame.size() * 99 / 100];
    // The same frames on this thread's CPU clock: on a loaded machine the
    // time spent waiting for a core counts for neither side of a comparison.
    state.counters["host_cpu_ms_median"] = cpu[cpu.size() / 2];
    state.counters["host_cpu_ms_p99"] = cpu[cpu.size() * 99 / 100];
    state.counters["tree_ms_median"] = tree[tree.size() / 2];
    state.counters["tree_share"] = treeSum / frameSum;
    state.counters["live_bullets"] = live / measured;
    state.counters["enemies_with_target"] = withTarget;
    state.counters["enemy_weapon_shots_live"] = shotsByEnemies;
    state.counters["hits_per_frame"] = double(hits) / measured;
    state.counters["ui_rects_live"] = uiLive;
}

void BM_HeavyForestFightHostFrame(benchmark::State& state) {
    for (auto _ : state) {
        FightRoom room;
        if (!room.failure.empty()) return state.SkipWithError(room.failure.c_str());
        Measure(state, room, kWarmUp, kMeasured);
    }
}

// The growth: arguments are enemies and bullets; fewer frames than the
// heavy fight's own figure, enough for a median.
void BM_HeavyForestFightGrowth(benchmark::State& state) {
    for (auto _ : state) {
        FightRoom room(int(state.range(0)), int(state.range(1)));
        if (!room.failure.empty()) return state.SkipWithError(room.failure.c_str());
        Measure(state, room, 200, 400);
    }
}
BENCHMARK(BM_HeavyForestFightHostFrame)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeavyForestFightGrowth)
    ->ArgNames({"enemies", "bullets"})
    ->Args({60, 10})->Args({60, 100})->Args({60, 1000})->Args({60, 2000})->Args({60, 4000})
    ->Args({10, 2000})->Args({100, 2000})->Args({200, 2000})
    ->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
