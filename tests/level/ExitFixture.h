#pragma once
// What the exit tests share: exits made from the room templates (or built
// in code for any side and length), a player body to walk into them, a
// room store whose loading flag the test sets, an item store that keeps
// each object's entry across visits, and a recorder of ExitRoomEvent.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/animator/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "frame/GameManager.h"
#include "frame/events/EventDispatcher.h"
#include "frame/events/GameEvents.h"
#include "frame/ports/ISceneStorageManager.h"
#include "frame/ports/IStorageItem.h"
#include "frame/ports/ServiceSlot.h"
#include "level/LevelManager.h"
#include "level/RoomExit.h"
#include "frame/FrameFakes.h"

namespace exit_test {

using game::Json;
using game::RoomExit;
using Location = game::RoomExitLocation;

// The room store as the exits see it: only whether a load is running.
struct LoadingStore : engine::Component, game::ISceneStorageManager {
    bool loading = false;
    Json empty = Json::object();
    void LoadNewScene(const std::string&, std::function<void()>) override {}
    void LoadScene(game::RoomNode*, std::function<void()>) override {}
    void SaveCurrentSceneFunction(const std::string&) override {}
    void SetScenekey(const std::optional<std::string>&) override {}
    void SaveCurrentScene(const std::string&) override {}
    bool IsLoading() const override { return loading; }
    void LockLoading(const std::string&) override {}
    void CancelLoading(const std::string&) override {}
    bool NeedDeserialize() const override { return false; }
    Json GetData(const std::string&) const override { return Json(); }
    void AddStorageItem(game::IStorageItem*) override {}
    void RemoveStorageItem(game::IStorageItem*) override {}
    const Json& Serialize() const override { return empty; }
    void LoadData(const Json&) override {}
    void ClearData() override {}
};

// Each world's stored room: entries by object name, and whether the scene
// being built is a revisit that restores them.
struct RoomRecord {
    std::map<std::string, Json> entries;
    bool restoring = false;
};

// An object's entry, kept in its world's RoomRecord.
struct StoredItem : engine::Component, game::IStorageItem {
    Json data = Json::object();
    std::vector<std::function<void()>> writers;
    Json GetData(const std::string& key) const override { return data.contains(key) ? data[key] : Json(); }
    void SetData(const std::string& key, Json value) override { data[key] = std::move(value); }
    void Setup(std::function<void()> writer, std::function<void()> reader) override {
        writers.push_back(std::move(writer));
        RoomRecord& room = world().Singleton<RoomRecord>();
        if (!room.restoring) return;
        data = room.entries[gameObject().name()];
        reader();
    }
    const std::string& StorageID() const override { return gameObject().name(); }
    Json WriteEntry() override {
        data = Json::object();
        for (auto& w : writers) w();
        return data;
    }
    static game::IStorageItem* Make(engine::GameObject& go) { return go.AddComponent<StoredItem>(); }
};

// Installs the item maker for a test and puts the previous one back.
struct ScopedItemMaker {
    ScopedItemMaker() : previous(game::IStorageItem::SetMaker(&StoredItem::Make)) {}
    ~ScopedItemMaker() { game::IStorageItem::SetMaker(previous); }
    game::IStorageItem::Maker previous;
};

// Every ExitRoomEvent raised while it lives.
struct ExitLog {
    std::vector<Location> seen;
    game::EventDispatcher::Subscription sub;
    ExitLog() { sub = game::EventDispatcher::Instance().AddListener(this, &ExitLog::On); }
    void On(const game::ExitRoomEvent& e) { seen.push_back(e.exitLocation); }
};

// A manager set of the level flow alone, so that asking for a manager does
// not build the whole game host; returns the world's LevelManager.
inline game::LevelManager* InstallLevelManager(engine::World& w) {
    auto& s = w.Singleton<game::GameManager::ClassState>();
    s.hasPool = true;
    s.managerPool.push_back(std::make_unique<game::LevelManager>());
    return static_cast<game::LevelManager*>(s.managerPool.back().get());
}

inline int Layer(const char* name) { return engine::Layers::NameToLayer(name); }

inline const char* TemplateOf(Location side) {
    switch (side) {
        case Location::Top: return "Prefab/RoomExitTop";
        case Location::Bottom: return "Prefab/RoomExitBottom";
        case Location::Left: return "Prefab/RoomExitLeft";
        default: return "Prefab/RoomExitRight";
    }
}

// The room scene's exit of that side at a position, named after its template.
inline RoomExit* PlaceExit(engine::World& w, Location side, engine::Vector3 at) {
    const engine::Template* t = engine::Resources::Load(TemplateOf(side));
    if (!t) return nullptr;
    return w.Instantiate(*t, at, engine::Quaternion::identity())->GetComponent<RoomExit>();
}

// An exit of any side and length, built in code as a scene would set it.
inline RoomExit* BuildExit(engine::World& w, Location side, int length, engine::Vector3 at) {
    engine::GameObject* go = w.CreateGameObject("Exit");
    go->SetActive(false);
    go->transform().SetPosition(at);
    go->SetLayer(Layer("Trigger"));
    auto* box = go->AddComponent<engine::BoxCollider2D>();
    box->SetIsTrigger(true);
    auto* exit = go->AddComponent<RoomExit>();
    exit->exitLocation = side;
    exit->length = length;
    go->SetActive(true);
    return exit;
}

// A player creature's body: the creature on the root, a solid circle on a child.
inline engine::GameObject* MakePlayer(engine::World& w, engine::Vector3 at, bool triggerBody = false) {
    engine::GameObject* go = w.CreateGameObject("Player");
    go->SetLayer(Layer("Player"));
    go->transform().SetPosition(at);
    go->AddComponent<engine::Rigidbody2D>();
    go->AddComponent<game::fakes::Creature>();
    engine::GameObject* body = w.CreateGameObject("Body", go);
    body->SetLayer(Layer("Player"));
    auto* c = body->AddComponent<engine::CircleCollider2D>();
    c->SetRadius(0.3f);
    c->SetIsTrigger(triggerBody);
    return go;
}

inline std::vector<bool> BlockFlags(const RoomExit& exit) {
    std::vector<bool> flags;
    for (const auto& b : exit.blocks) {
        auto* a = b ? b->GetComponent<engine::Animator>() : nullptr;
        flags.push_back(a && a->GetBool("IsLock"));
    }
    return flags;
}

}  // namespace exit_test
