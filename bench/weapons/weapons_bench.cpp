// The weapon side of a heavy room, as figures:
//  - one host frame with 60 armed humanoids holding rifles, each firing
//    whenever its rifle allows, with about 2,000 bullets in flight (the
//    heavy-room goal is at most 1 ms per host frame for everything);
//  - the bytes one guest receives per pistol shot: the bullet's spawn, its
//    placement and the fire presentation (and, later, its end), over the
//    session's idle traffic.
#include <benchmark/benchmark.h>

#include <cmath>

#include "CountingTransport.h"
#include "damage/Bullet.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/BuildPaths.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/net/MemoryTransport.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkServer.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Renderer.h"
#include "frame/GameManager.h"
#include "frame/pool/PoolManager.h"
#include "net/KTNetworkManager.h"
#include "player/HumanoidObject.h"
#include "weapons/RangedWeapon.h"

namespace {

constexpr double kFrame = 1.0 / 60;

// A networked humanoid holding `weapon`, made from a template so that it can be spawned.
game::HumanoidObject* Armed(engine::World& w, engine::Vector2 at, const char* weapon) {
    if (!w.FindTemplate("bench/Humanoid"))
        w.templates().Register("bench/Humanoid", [](engine::GameObject& go) {
            go.SetLayer(engine::Layers::NameToLayer("Player"));
            go.AddComponent<engine::NetworkIdentity>();
            go.AddComponent<engine::Rigidbody2D>()->SetFreezeRotation(true);
            go.AddComponent<engine::CircleCollider2D>()->SetRadius(0.3f);
            go.AddComponent<engine::LookRenderer>();
            go.AddComponent<engine::SkeletonAnimation>("test/range_humanoid");
            go.AddComponent<game::HumanoidObject>()->SetFaction(game::Faction::Player);
        });
    engine::GameObject* go = w.Instantiate(*w.FindTemplate("bench/Humanoid"));
    go->transform().SetPosition(at);
    auto* h = go->GetComponent<game::HumanoidObject>();
    h->weapon = weapon;
    if (auto* server = engine::NetworkServer::Current(); server && server->active()) server->Spawn(*go);
    h->Init();
    return h;
}

int BulletsInFlight(engine::World& w) {
    int n = 0;
    for (auto* b : w.FindObjectsOfType<game::Bullet>()) n += b->gameObject().activeInHierarchy();
    return n;
}

void BM_HostFrameSixtyRiflesTwoThousandBullets(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    engine::BuildPaths::UseDefaultResourcePaths();
    engine::World world(7, "host");
    engine::WorldScope scope(world);
    game::GameManager::Managers();
    if (auto* net = game::KTNetworkManager::Instance()) net->StartSession({});
    world.Step(kFrame);
    std::vector<engine::Ref<game::HumanoidObject>> shooters;  // handles: a shooter that goes away leaves none
    for (int i = 0; i < 60; ++i) {
        // On a ring, each firing outwards: no one stands in another's line of fire.
        const float a = float(i) * 6.2831853f / 60;
        const engine::Vector2 out{std::cos(a), std::sin(a)};
        auto* h = Armed(world, out * 12.0f, "Weapon/Rifle");
        // Long flights, so that 600 shots a second keep about 2,000 in the air.
        if (auto* r = dynamic_cast<game::RangedWeapon*>(h->CurrentWeapon())) {
            r->SetRange(55);
            r->shotSpeed = 16;
            r->magazineCapacity = 1e6f;
            r->bulletRemains = 1e6f;
        }
        h->faceDirection = out;
        shooters.push_back(engine::MakeRef(h));
    }
    // A pool keeps at most 201 objects of a template and reuses the oldest in
    // play past that: the heavy room needs a larger one for its bullets.
    auto frame = [&] {
        for (const auto& h : shooters)
            if (h) h->Attack();
        world.Step(kFrame);
    };
    for (int i = 0; i < 5; ++i) frame();  // the bullets' pool exists from the first shots
    if (auto* pool = game::PoolManager::SharedInstance())
        for (const auto& [name, p] : pool->pools())
            if (name.find("PlayerBullet") != std::string::npos) p->maxAmount = 4000;
    for (int i = 0; i < 240; ++i) frame();  // the air fills up
    for (auto _ : state) frame();
    state.counters["bullets_in_flight"] = BulletsInFlight(world);
}
BENCHMARK(BM_HostFrameSixtyRiflesTwoThousandBullets)->Unit(benchmark::kMicrosecond);

void BM_BytesToAGuestPerPistolShot(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    engine::BuildPaths::UseDefaultResourcePaths();
    auto network = std::make_shared<engine::MemoryNetwork>();
    engine::World host{1, "host"}, guest{2, "guest"};
    auto counter = std::make_shared<bench_support::CountingTransport>(
        std::make_shared<engine::MemoryTransport>(network, "guest"));
    game::KTNetworkManager *hm = nullptr, *gm = nullptr;
    {
        engine::WorldScope s(host);
        hm = host.CreateGameObject("Session")->AddComponent<game::KTNetworkManager>();
        hm->SetTransport(std::make_shared<engine::MemoryTransport>(network, "host"));
        hm->networkPort = 0;
        hm->playerPrefab = "ClientManager";
        if (!hm->StartHost()) return state.SkipWithError("no host");
    }
    {
        engine::WorldScope s(guest);
        gm = guest.CreateGameObject("Session")->AddComponent<game::KTNetworkManager>();
        gm->SetTransport(counter);
        gm->playerPrefab = "ClientManager";
        gm->StartClient("host:" + std::to_string(host.Singleton<engine::NetworkServer>().listenPort()));
    }
    auto step = [&] {
        host.Step(kFrame);
        guest.Step(kFrame);
    };
    for (int i = 0; i < 300 && !guest.Singleton<engine::NetworkClient>().ready(); ++i) step();
    game::HumanoidObject* h = nullptr;
    {
        engine::WorldScope s(host);
        h = Armed(host, {0, 0}, "Weapon/Pistol");
    }
    for (int i = 0; i < 120; ++i) step();
    // The idle traffic over the same window, to take away.
    counter->Reset();
    for (int i = 0; i < 60; ++i) step();
    const int64_t idle = counter->bytes + 4 * counter->frames;
    int64_t perShot = 0, shots = 0;
    for (auto _ : state) {
        auto* gun = dynamic_cast<game::RangedWeapon*>(h->CurrentWeapon());
        {
            engine::WorldScope s(host);
            gun->bulletRemains = gun->MagazineCapacity();
            gun->attackTimer = gun->AttackInterval();
        }
        counter->Reset();
        {
            engine::WorldScope s(host);
            h->Attack();
        }
        for (int i = 0; i < 60; ++i) step();  // the flight and its end
        perShot += counter->bytes + 4 * counter->frames - idle;
        ++shots;
    }
    state.counters["bytes_per_shot"] = shots ? double(perShot) / double(shots) : 0;
}
BENCHMARK(BM_BytesToAGuestPerPistolShot)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
