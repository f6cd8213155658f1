#pragma once
// The level flow in one world: the real level manager over a recording
// room-state store and loot service, room scenes registered in code with
// exits on the sides they name, and the frame's fake session and players.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/BuildPaths.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "frame/DataManager.h"
#include "frame/FrameFakes.h"
#include "frame/GameManager.h"
#include "frame/LogicManager.h"
#include "frame/data/Config.h"
#include "frame/events/EventDispatcher.h"
#include "frame/events/GameEvents.h"
#include "frame/ports/ISceneStorageManager.h"
#include "frame/ports/ITask.h"
#include "frame/ports/ServiceSlot.h"
#include "level/LevelManager.h"
#include "level/LevelMap.h"
#include "level/RoomExit.h"
#include "loot/LootManager.h"
#include "support/TestSupport.h"

namespace game::flowtest {

// What the flow asked of the loot service, in order ("Clear", "Open x y z").
struct RecordingLoot : LootManager {
    static inline std::vector<std::string> calls;
    void ClearLootObject() override { calls.push_back("Clear"); }
    void OpenLootObject(engine::Vector3Int p) override {
        calls.push_back("Open " + std::to_string(p.x) + " " + std::to_string(p.y) + " " + std::to_string(p.z));
    }
};

// The room-state store: notes what was stored and loaded, loads the room's
// scene and reports the fade finished at once.
struct RecordingStore : engine::Component, ISceneStorageManager {
    struct Load {
        engine::Vector3Int pos;
        std::string scene;
        bool hadLoad;  // the room's HadLoad when it was asked for: its stored state is used
    };
    std::vector<Load> loads;
    std::vector<std::string> saved;
    bool loading = false;
    Json data = Json::object();

    void LoadNewScene(const std::string& scene, std::function<void()> cb) override {
        world().scenes().LoadScene(scene);
        if (cb) cb();
    }
    void LoadScene(RoomNode* room, std::function<void()> cb) override {
        if (room) {
            loads.push_back({room->pos, room->sceneName, room->HadLoad});
            world().scenes().LoadScene(room->sceneName);
        }
        if (cb) cb();
    }
    void SaveCurrentSceneFunction(const std::string& key) override { data[key] = Json::object(); }
    void SetScenekey(const std::optional<std::string>&) override {}
    void SaveCurrentScene(const std::string& key) override {
        saved.push_back(key);
        SaveCurrentSceneFunction(key);
    }
    bool IsLoading() const override { return loading; }
    void LockLoading(const std::string&) override {}
    void CancelLoading(const std::string&) override {}
    bool NeedDeserialize() const override { return false; }
    Json GetData(const std::string&) const override { return nullptr; }
    void AddStorageItem(IStorageItem*) override {}
    void RemoveStorageItem(IStorageItem*) override {}
    const Json& Serialize() const override { return data; }
    void LoadData(const Json& d) override { data = d; }
    void ClearData() override { data = Json::object(); }
};

// A room task that does nothing by itself.
struct Task : ITask {
    void OnFinishTask() override {}
};

// Counts the lock and unlock events.
struct RoomEvents {
    int locks = 0, unlocks = 0, repaints = 0, updates = 0;
    RoomEvents() {
        auto& d = EventDispatcher::Instance();
        d.AddListener(this, &RoomEvents::OnLock);
        d.AddListener(this, &RoomEvents::OnUnlock);
        d.AddListener(this, &RoomEvents::OnRepaint);
        d.AddListener(this, &RoomEvents::OnUpdate);
    }
    ~RoomEvents() {
        auto& d = EventDispatcher::Instance();
        d.RemoveListener(this, &RoomEvents::OnLock);
        d.RemoveListener(this, &RoomEvents::OnUnlock);
        d.RemoveListener(this, &RoomEvents::OnRepaint);
        d.RemoveListener(this, &RoomEvents::OnUpdate);
    }
    void OnLock(const LockRoomEvent&) { ++locks; }
    void OnUnlock(const UnlockRoomEvent&) { ++unlocks; }
    void OnRepaint(const MapRepaintEvent&) { ++repaints; }
    void OnUpdate(const MapUpdateEvent&) { ++updates; }
};

// One exit of a fixture scene.
struct ExitSpec {
    RoomExitLocation side;
    bool enabled = true;
};

// The exit's position in a fixture room: 6 units out from the centre.
inline engine::Vector3 ExitPosition(RoomExitLocation side) {
    switch (side) {
        case RoomExitLocation::Left: return {-6, 0, 0};
        case RoomExitLocation::Right: return {6, 0, 0};
        case RoomExitLocation::Top: return {0, 6, 0};
        case RoomExitLocation::Bottom: return {0, -6, 0};
        default: return {0, 0, 0};
    }
}

class FlowTest : public testing_support::WorldTest {
protected:
    FlowTest() {
        engine::BuildPaths::UseDefaultResourcePaths();
        fakes::RegisterClasses();
        RecordingLoot::calls.clear();
        for (const char* c : {"Player/player_alpha", "Player/player_emy"})
            world.templates().Register(c, [](engine::GameObject& go) {
                go.AddComponent<fakes::Creature>()->faction = Faction::Player;
            });
        engine::GameObject* go = world.CreateGameObject("SceneStorageManager");
        world.DontDestroyOnLoad(go);
        store = go->AddComponent<RecordingStore>();
        ServiceSlot<ISceneStorageManager>::Set(store);
        level = LevelManager::Get();
        logic = GameManager::GetManager<LogicManager>();
        // The manager host starts the real session objects; the fakes stand in for them here.
        ServiceSlot<INetworkManager>::Set(session.network);
        ServiceSlot<IClientManager>::Set(session.client);
    }

    // A room scene with exits; `extra` adds more objects.
    void RoomScene(const std::string& name, std::vector<ExitSpec> exits,
                   std::function<void(engine::World&)> extra = {}) {
        world.scenes().Register(name, [exits, extra](engine::World& w, const engine::Scene&) {
            for (const ExitSpec& e : exits) {
                engine::GameObject* go = w.CreateGameObject("Exit" + EnumToString(e.side));
                go->transform().SetPosition(ExitPosition(e.side));
                go->AddComponent<engine::BoxCollider2D>();
                auto* exit = go->AddComponent<RoomExit>();
                exit->exitLocation = e.side;
                if (!e.enabled) exit->SetEnabled(false);
            }
            if (extra) extra(w);
        });
    }

    // A map of rooms on the given cells (scene names as given), current room first.
    struct RoomDef {
        engine::Vector3Int pos;
        RoomCategory type = RoomCategory::Normal;
        std::string scene;
        bool visited = false;
        bool placeholder = false;
    };
    LevelMap* UseMap(const std::vector<RoomDef>& rooms,
                     const std::vector<std::pair<engine::Vector3Int, engine::Vector3Int>>& links,
                     LevelCategory levelType = LevelCategory::Forest) {
        auto m = std::make_unique<LevelMap>(levelType);
        for (const RoomDef& r : rooms) {
            auto node = std::make_unique<RoomNode>(r.pos);
            node->type = r.type;
            node->sceneName = r.scene;
            node->HadLoad = r.visited;
            node->IsVirtual = r.placeholder;
            m->AddRoomNode(std::move(node));
        }
        for (const auto& [a, b] : links) m->Connect(*m->GetNode(a), *m->GetNode(b));
        LevelMap* raw = m.get();
        level->SetMap(std::move(m));
        level->SetCurrentRoomNode(raw->GetNode(rooms.front().pos));
        return raw;
    }

    // Scenes for every room of the levels' table rows, so that generated maps load.
    void UseRoomTable() {
        auto* data = GameManager::GetManager<DataManager>();
        ASSERT_NE(data, nullptr);
        if (!data->config) data->config = std::make_unique<Config>();
        data->config->RoomScene.clear();
        const RoomCategory kinds[] = {RoomCategory::Normal, RoomCategory::Boss,   RoomCategory::Rest,
                                      RoomCategory::Elite,  RoomCategory::Chest,  RoomCategory::MonumentShop,
                                      RoomCategory::Shop,   RoomCategory::Pet,    RoomCategory::Unknown,
                                      RoomCategory::Train,  RoomCategory::MonumentTime, RoomCategory::NPC};
        for (LevelCategory l : {LevelCategory::Forest, LevelCategory::Desert, LevelCategory::SnowWorld,
                                LevelCategory::Mushroom, LevelCategory::Final})
            for (RoomCategory k : kinds)
                for (int i = 0; i < 8; ++i) {
                    RoomSceneDefine row;
                    row.Key = EnumToString(l) + "_" + EnumToString(k) + "_" + std::to_string(i);
                    row.Level = l;
                    row.Room = k;
                    data->config->RoomScene.push_back(row);
                    RoomScene(row.Key, {{RoomExitLocation::Left}, {RoomExitLocation::Right}});
                }
        for (const char* fixed : {"Basement", "Guide", "EndingRoom", "ToBossRushRoom", "BossRushRoom"})
            RoomScene(fixed, {{RoomExitLocation::Bottom}, {RoomExitLocation::Top}});
    }

    void Exit(RoomExitLocation side) { EventDispatcher::Instance().Raise(ExitRoomEvent(side)); }

    fakes::ScopedManagerClass<LootManager> loot{"LootManager", [] { return std::make_unique<RecordingLoot>(); }};
    fakes::Session session;
    RecordingStore* store = nullptr;
    LevelManager* level = nullptr;
    LogicManager* logic = nullptr;
};

}  // namespace game::flowtest
