// The heavy fight room with the Forest's enemies, as figures: the binary's
// start (a single-player host in the Forest's start room) with a second local
// player, 60 enemies of the Forest's six kinds made through the game's own
// enemy creation, alerted and running their trees (sight searches, path
// requests, attacks), and ring emitters that keep about 2,000 bullets in
// flight, half of them the players' side and half the enemies'. Enemies and
// players take the hits but do not fall (every creature is given a billion hit
// points), so the room stays full for the whole measure.
//
// Figures only: the host's frame over 1,000 frames after a warm-up, median
// and p99 (goal: a median of at most 1 ms), and the share of it spent in tree
// ticks. To time the ticks, the bench ticks the 60 trees itself, once per
// frame just before the frame runs, in place of their components (which it
// switches off while keeping the trees running); the frame's figure includes
// those ticks.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "RingEmitter.h"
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
constexpr int kEmitters = 20;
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

struct FightRoom {
    engine::World world{11, "host"};
    engine::WorldScope scope{world};
    std::vector<game::CreatureObject*> enemies;
    std::vector<engine::bt::BehaviorTree*> trees;
    std::vector<game::BulletSetAround*> emitters;
    std::vector<game::PlayerObject*> players;
    size_t next = 0;
    std::string failure;

    FightRoom() {
        engine::Log::SetConsoleEnabled(false);
        engine::BuildPaths::UseDefaultResourcePaths();
        for (int i = 0; i < kEmitters; ++i) world.templates().Register(ShotName(i), BuildShot);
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
                players.push_back(player);
            }
        for (int i = 0; i < kEnemies; ++i) {
            const Vector3 at{-10.0f + 2.2f * float(i % 10), -6.0f + 2.4f * float(i / 10), 0};
            GameObject* go = game::EnemySpawn::CreateEnemy(kKinds[i % 6], {at.x, at.y}, true, true, 1000000000);
            if (auto* c = go ? go->GetComponent<game::CreatureObject>() : nullptr) enemies.push_back(c);
        }
        for (int i = 0; i < kEmitters; ++i)
            emitters.push_back(bench_support::AddRingEmitter(
                world, Vector3{-9.0f + float(i % 5) * 4.5f, -5.0f + float(i / 5) * 3.4f, 0}, ShotName(i)));
        world.RunFrames(30, kFrame);
        TakeOverTrees();
        if (players.size() != 2) failure = "the room has " + std::to_string(players.size()) + " players, not 2";
        else if (int(enemies.size()) != kEnemies || int(trees.size()) != kEnemies)
            failure = "made " + std::to_string(enemies.size()) + " enemies with " + std::to_string(trees.size()) +
                      " trees, not " + std::to_string(kEnemies);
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
        for (game::CreatureObject* c : enemies) {
            engine::bt::BehaviorTree* tree = c->behavior.get();
            if (!tree) continue;
            const bool on = tree->IsOn();
            tree->pauseWhenDisabled = true;
            tree->SetEnabled(false);
            if (on) tree->EnableBehavior();
            trees.push_back(tree);
        }
    }

    int Live() {
        int n = 0;
        for (game::Bullet* b : world.FindObjectsOfType<game::Bullet>()) n += b->isActiveAndEnabled();
        return n;
    }
    // The emitters fire rings in turn, each side half of them, until the room holds its bullets again.
    void Refill(int live) {
        while (live < kBullets) {
            const size_t i = next++ % emitters.size();
            game::BulletSetAround* e = emitters[i];
            e->Init(i % 2 ? kMonsterSide : kPlayerSide, i % 2 ? game::Faction::Monster : game::Faction::Player);
            e->Emit();
            live += e->bulletCount;
        }
    }
    // One host frame: bullets topped up, the trees ticked, the frame run; the
    // tree ticks' share is returned through `treeMs`.
    double Frame(int live, double& treeMs) {
        const auto t0 = Clock::now();
        Refill(live);
        const auto t1 = Clock::now();
        for (engine::bt::BehaviorTree* tree : trees) tree->Tick();
        const auto t2 = Clock::now();
        world.Step(kFrame);
        const auto t3 = Clock::now();
        treeMs = Millis(t1, t2);
        return Millis(t0, t3);
    }
};

void BM_HeavyForestFightHostFrame(benchmark::State& state) {
    for (auto _ : state) {
        FightRoom room;
        if (!room.failure.empty()) return state.SkipWithError(room.failure.c_str());
        double treeMs = 0;
        for (int i = 0; i < kWarmUp; ++i) room.Frame(room.Live(), treeMs);
        std::vector<double> frame, tree;
        double live = 0, treeSum = 0, frameSum = 0;
        int withTarget = 0, shotsByEnemies = 0;
        int64_t hits = 0;
        std::vector<std::pair<game::CreatureObject*, engine::ConnectionId>> hurt;
        for (game::CreatureObject* c : room.enemies) hurt.emplace_back(c, c->OnHurt.Connect([&hits](game::DamageInfo) { ++hits; }));
        for (game::PlayerObject* p : room.players) hurt.emplace_back(p, p->OnHurt.Connect([&hits](game::DamageInfo) { ++hits; }));
        for (int i = 0; i < kMeasured; ++i) {
            const int n = room.Live();
            live += n;
            frame.push_back(room.Frame(n, treeMs));
            tree.push_back(treeMs);
            frameSum += frame.back();
            treeSum += treeMs;
        }
        for (auto [c, id] : hurt) c->OnHurt.Disconnect(id);
        for (game::CreatureObject* c : room.enemies) withTarget += bool(c->target);
        // The hits feed the hurt numbers and bars over the creatures, which the UI lays out each frame.
        int uiLive = 0;
        for (engine::RectTransform* r : room.world.FindObjectsOfType<engine::RectTransform>()) uiLive += r->isActiveAndEnabled();
        // The emitters' shots carry owners of their own; every other live shot is an enemy's own.
        for (game::Bullet* b : room.world.FindObjectsOfType<game::Bullet>())
            shotsByEnemies += b->isActiveAndEnabled() && b->ID() != kMonsterSide && b->ID() != kPlayerSide;
        std::sort(frame.begin(), frame.end());
        std::sort(tree.begin(), tree.end());
        state.counters["host_ms_median"] = frame[frame.size() / 2];
        state.counters["host_ms_p99"] = frame[frame.size() * 99 / 100];
        state.counters["tree_ms_median"] = tree[tree.size() / 2];
        state.counters["tree_share"] = treeSum / frameSum;
        state.counters["live_bullets"] = live / kMeasured;
        state.counters["enemies_with_target"] = withTarget;
        state.counters["enemy_weapon_shots_live"] = shotsByEnemies;
        state.counters["hits_per_frame"] = double(hits) / kMeasured;
        state.counters["ui_rects_live"] = uiLive;
    }
}
BENCHMARK(BM_HeavyForestFightHostFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
