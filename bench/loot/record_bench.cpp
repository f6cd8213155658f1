// The loot member of the saved run as figures: Serialize and then
// Deserialize of a Forest level's room loot (9 rooms holding 40 floor
// objects and 6 closed chests of three pieces each). The run is saved at
// every room change. Goal: at most 1 ms for the pair.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/BuildPaths.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/render/Renderer.h"
#include "frame/DataManager.h"
#include "frame/GameManager.h"
#include "frame/data/Config.h"
#include "frame/data/TableWriter.h"
#include "level/LevelManager.h"
#include "loot/ConsumableItem.h"
#include "loot/LootManager.h"
#include "loot/LootObject.h"
#include "loot/TreasureChest.h"
#include "weapons/RangedWeaponKinds.h"

namespace {

std::unique_ptr<game::Config> Tables() {
    game::TableWriter w;
    w.Header();
    for (int rare = 2; rare <= 9; ++rare)
        for (int j = 1; j <= 2; ++j) {
            game::WeaponDefine d;
            d.ID = rare * 10 + j;
            d.Key = "bench_w" + std::to_string(d.ID);
            d.Rare = rare;
            d.Prefab = "bench_gun";
            w.Record(4, d);
        }
    for (auto [id, prefab] : {std::pair{201, "Candy"}, std::pair{202, "HealShieldItem"}}) {
        game::ItemDefine d;
        d.ID = id;
        d.Key = prefab;
        d.Prefab = prefab;
        w.Record(3, d);
    }
    return game::Config::Load(w.bytes());
}

template <class T>
void Item(engine::World& w, const std::string& path, int id) {
    w.templates().Register(path, [id](engine::GameObject& go) {
        go.AddComponent<engine::NetworkIdentity>();
        go.AddComponent<engine::LookRenderer>();
        go.AddComponent<T>()->id = id;
        go.AddComponent<game::LootObject>()->SetEnabled(false);
    });
}

void BM_LootRecordSaveAndLoad(benchmark::State& state) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    engine::BuildPaths::UseDefaultResourcePaths();
    engine::World w(7);
    engine::WorldScope scope(w);
    auto* data = game::GameManager::GetManager<game::DataManager>();
    data->config = Tables();
    w.templates().Register("Weapon/bench_gun", [](engine::GameObject& go) {
        go.AddComponent<engine::NetworkIdentity>();
        go.AddComponent<engine::LookRenderer>();
        go.AddComponent<game::NormalRangedWeapon>()->keyName = "bench_w21";
        go.AddComponent<game::LootObject>()->SetEnabled(false);
    });
    Item<game::HealItem>(w, "Item/Candy", 201);
    Item<game::HealShieldItem>(w, "Item/HealShieldItem", 202);
    auto* loot = game::GameManager::GetManager<game::LootManager>();
    auto* level = game::GameManager::GetManager<game::LevelManager>();
    loot->ResetWeaponLoot();
    auto map = std::make_unique<game::LevelMap>(game::LevelCategory::Forest);
    for (int x = 0; x < 9; ++x) map->AddRoomNode(std::make_unique<game::RoomNode>(engine::Vector3Int{x, 0, 0}));
    level->SetMap(std::move(map));
    int floor = 0;
    for (int x = 0; x < 9; ++x) {
        level->SetCurrentRoom({x, 0, 0});
        for (int i = 0; i < 5 && floor < 40; ++i, ++floor) {
            engine::GameObject* go = i % 2 ? loot->GenerateCandyOrShield() : &loot->GenerateWeaponLoot(0, 0, 0)->gameObject();
            go->transform().SetPosition({float(x * 20 + i), 1, 0});
        }
        if (x < 6) {
            engine::GameObject* chest = loot->GenerateChest(game::ChestType::EndPro, 0, 0, 2, 0);
            auto* c = chest->GetComponent<game::TreasureChest>();
            c->AddLoot(&loot->GenerateWeaponLoot(0, 0, 0)->gameObject());
            c->AddLoot(loot->GenerateCandyOrShield());
            c->AddLoot(loot->GenerateCandyOrShield());
            c->coinDrop = 20;
            loot->ShowChest(chest, engine::Vector3{float(x * 20), 3, 0});
        }
    }
    loot->CloseAllLootObject();
    for (auto _ : state) {
        game::Json record = loot->Serialize();
        std::unique_ptr<game::LootManager> read = game::LootManager::Read(record);
        benchmark::DoNotOptimize(read.get());
        read.reset();
        state.PauseTiming();
        w.RunFrames(1, 1.0 / 60.0);  // the read holders' objects go at the frame's end
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LootRecordSaveAndLoad)->Unit(benchmark::kMillisecond);

}  // namespace
