/*
 * Keeps one JSON record per room and decides, for each scene load, whether the objects of that
 * scene start fresh or read their state back. The load functions set or clear currentSceneKey
 * before the fade starts; NeedDeserialize and GetData then answer from that key and from data.
 * Items sit in m_storageItemList while their scene is alive, and saving walks that list and
 * empties it, so a room has to be saved before its objects are gone. On the host, key changes and
 * saves are broadcast as well, which keeps the guests' stores in step.
 */
#include "level/SceneStorageManager.h"

#include <algorithm>
#include <utility>

#include "engine/core/ComponentFields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "frame/events/GameEvents.h"
#include "frame/ports/IClientManager.h"
#include "frame/ports/INetworkManager.h"
#include "frame/ports/IStorageItem.h"
#include "frame/services/SceneTransition.h"
#include "level/LevelMap.h"

namespace game {
namespace {

constexpr const char* kTemplate = "SceneStorageManager";
constexpr const char* kNoRecord = "没有这个存档";

const auto fields = engine::ComponentFields<SceneStorageManager>("SceneStorageManager");

// The host's broadcasts; nothing on a guest or without a session.
IClientManager* HostClient() { return IsNetworkServer() ? IClientManager::Instance() : nullptr; }

// Said once per world: a build without the template keeps no room state.
struct MissingTemplateNote {
    bool said = false;
};

// The slot's maker: the store of an object already made from the template
// (the scene fade may have made it first), else a new persistent one.
ISceneStorageManager* MakeStore() {
    engine::World* w = engine::World::Current();
    if (!w) return nullptr;
    if (auto* existing = w->FindObjectOfType<SceneStorageManager>(true)) return existing;
    const engine::Template* tpl = w->FindTemplate(kTemplate);
    if (!tpl) {
        if (!std::exchange(w->Singleton<MissingTemplateNote>().said, true))
            engine::Log::Error("SceneStorageManager: no template named '{}'; rooms keep no state", kTemplate);
        return nullptr;
    }
    engine::GameObject* go = w->Instantiate(*tpl);
    // The records live in this object, so it must outlast the room scenes; destroyed with one of
    // them, it would take the state of the whole run along.
    w->DontDestroyOnLoad(go);
    auto* store = go->GetComponent<SceneStorageManager>();
    return store ? store : go->AddComponent<SceneStorageManager>();
}

struct MakerRegistration {
    // Only the function is handed over during static initialization. MakeStore looks for a world
    // when it is called, so none has to exist yet.
    MakerRegistration() { ServiceSlot<ISceneStorageManager>::SetMaker(&MakeStore); }
} makerRegistration;

bool SceneExists(engine::World& w, const std::string& name) { return !name.empty() && w.scenes().Exists(name); }

}  // namespace

SceneStorageManager* SceneStorageManager::SharedInstance() {
    // The cast gives null both when the slot has no store and when it holds another implementation
    // of the interface, so callers must test the result.
    return dynamic_cast<SceneStorageManager*>(ISceneStorageManager::SharedInstance());
}

void SceneStorageManager::Awake() {
    auto* fade = GetComponent<SceneTransition>();
    sceneTransition = engine::MakeRef(fade ? fade : gameObject().AddComponent<SceneTransition>());
    onGamePrepair_ = EventDispatcher::Instance().AddListener(this, &SceneStorageManager::OnGamePrepair);
    sceneLoaded_ = world().scenes().sceneLoaded.Connect(
        [this](const engine::Scene& s, engine::LoadSceneMode m) { OnSceneLoaded(s, m); });
    // A store made from the template by someone else still serves the game.
    if (!ServiceSlot<ISceneStorageManager>::Find()) ServiceSlot<ISceneStorageManager>::Set(this);
}

void SceneStorageManager::OnDestroy() {
    onGamePrepair_ = {};
    // The connected lambda captures this. Left connected, the next scene load would call into a
    // destroyed store.
    world().scenes().sceneLoaded.Disconnect(sceneLoaded_);
    ServiceSlot<ISceneStorageManager>::Reset(this);
}

// currentSceneKey may still name a room of the last run, but with the records gone NeedDeserialize
// answers false, so nothing old is restored.
void SceneStorageManager::OnGamePrepair(const GamePrepairEvent&) { data = Json::object(); }

// A finished load drops the keyed locks whoever set them, so a lock that was not cancelled cannot
// hold up loading beyond the next scene. Code that needs its lock for longer has to set it again.
void SceneStorageManager::OnSceneLoaded(const engine::Scene&, engine::LoadSceneMode) { isLoading.Clear(); }

// --- loading -------------------------------------------------------------------------------

bool SceneStorageManager::IsLoading() const {
    const SceneTransition* fade = sceneTransition.get();
    return (fade && fade->IsFading()) || isLoading.Value();
}

void SceneStorageManager::LockLoading(const std::string& key) { isLoading.SetTrue(key); }
void SceneStorageManager::CancelLoading(const std::string& key) { isLoading.SetFalse(key); }

void SceneStorageManager::LoadScene(RoomNode* nextRoom, std::function<void()> callback) {
    if (!nextRoom) {
        engine::Log::Error("SceneStorageManager: no room to load");
        return;
    }
    // HadLoad alone chooses the record path. The room's own scene name goes along as the fallback
    // for a record that is missing or damaged.
    if (nextRoom->HadLoad) {
        LoadUsedScene(RoomSaveKey(*nextRoom), std::move(callback), nextRoom->sceneName);
        return;
    }
    // A refusal returns without running the callback, so a caller must not count on it to undo
    // what it prepared for the load.
    if (!SceneExists(world(), nextRoom->sceneName)) {
        engine::Log::Error("SceneStorageManager: the room at ({}, {}, {}) has no scene to load ('{}')",
                           nextRoom->pos.x, nextRoom->pos.y, nextRoom->pos.z, nextRoom->sceneName);
        return;
    }
    LoadNewScene(nextRoom->sceneName, std::move(callback));
}

void SceneStorageManager::LoadNewScene(const std::string& sceneName, std::function<void()> callback) {
    // Cleared before the fade, so objects created in the new scene find no key and keep their
    // initial state. The broadcast passes the same "no key" to the guests.
    currentSceneKey.reset();
    if (IClientManager* c = HostClient()) c->RpcSetSceneKey(std::nullopt);
    Fade(sceneName, std::move(callback));
}

void SceneStorageManager::LoadUsedScene(const std::string& saveKey, std::function<void()> callback) {
    LoadUsedScene(saveKey, std::move(callback), {});
}

void SceneStorageManager::LoadUsedScene(const std::string& saveKey, std::function<void()> callback,
                                        const std::string& freshScene) {
    // The key is switched only once the record is known to name a loadable scene. If neither the
    // record nor the fallback can be loaded, the former key stays in force.
    if (std::optional<std::string> scene = RecordScene(saveKey)) {
        currentSceneKey = saveKey;
        if (IClientManager* c = HostClient()) c->RpcSetSceneKey(saveKey);
        Fade(*scene, std::move(callback));
        return;
    }
    // A visited room without a usable record (a damaged saved run can hold
    // anything) is entered as if for the first time.
    engine::Log::Error(kNoRecord);
    if (!SceneExists(world(), freshScene)) {
        engine::Log::Error("SceneStorageManager: '{}' has no scene to load", saveKey);
        return;
    }
    LoadNewScene(freshScene, std::move(callback));
}

std::optional<std::string> SceneStorageManager::RecordScene(const std::string& saveKey) const {
    const Json& name = JsonMember(JsonMember(data, saveKey), "SceneName");
    // The type is tested first because get<std::string>() throws on anything but a string, and a
    // loaded run may hold any type here.
    if (!name.is_string() || !SceneExists(world(), name.get<std::string>())) return std::nullopt;
    return name.get<std::string>();
}

void SceneStorageManager::Fade(const std::string& sceneName, std::function<void()> callback) {
    // Without a fade component no scene is loaded and the callback is dropped.
    if (SceneTransition* fade = sceneTransition.get()) fade->LoadScene(sceneName, std::move(callback));
}

// --- storing -------------------------------------------------------------------------------

void SceneStorageManager::SaveCurrentScene(const std::string& saveKey) {
    // The host stores its own objects first and then tells the guests to store theirs.
    // SaveCurrentSceneFunction is the local half and broadcasts nothing.
    SaveCurrentSceneFunction(saveKey);
    if (IClientManager* c = HostClient()) c->RpcSaveCurrentScene(saveKey);
}

void SceneStorageManager::SaveCurrentSceneFunction(const std::string& saveKey) {
    // The record is rebuilt from the items alive now; nothing of the last
    // visit's record is kept.
    Json record = Json::object();
    record["SceneName"] = world().scenes().GetActiveScene().name;
    // Items share the record with "SceneName", so no StorageID may use that name, and two items
    // with equal IDs would leave only the entry of the later registered one. Items destroyed in
    // the meantime are skipped.
    for (const engine::Ref<IStorageItem>& ref : m_storageItemList)
        if (IStorageItem* item = ref.get()) record[item->StorageID()] = item->WriteEntry();
    data[saveKey] = std::move(record);
    // With the list emptied, a second save under the same key before new items register would
    // replace the record by one that holds only the scene name.
    m_storageItemList.clear();
}

void SceneStorageManager::SetScenekey(const std::optional<std::string>& saveKey) { currentSceneKey = saveKey; }

// --- the items of the loaded scene ---------------------------------------------------------

void SceneStorageManager::AddStorageItem(IStorageItem* item) {
    if (!item) return;
    auto same = [item](const engine::Ref<IStorageItem>& r) { return r.get() == item; };
    if (std::none_of(m_storageItemList.begin(), m_storageItemList.end(), same))
        m_storageItemList.push_back(engine::MakeRef(item));
}

void SceneStorageManager::RemoveStorageItem(IStorageItem* item) {
    // Also sweeps out references whose object is already gone, so the list does not collect dead
    // entries.
    std::erase_if(m_storageItemList,
                  [item](const engine::Ref<IStorageItem>& r) { return !r || r.get() == item; });
}

bool SceneStorageManager::NeedDeserialize() const {
    // The key is tested before it is dereferenced. A key without a record counts as nothing to
    // restore, so items then keep their initial state.
    return currentSceneKey && data.is_object() && data.contains(*currentSceneKey);
}

Json SceneStorageManager::GetData(const std::string& id) const {
    // Without a key the caller gets a null Json rather than an error.
    if (!currentSceneKey) return Json();
    return JsonMember(JsonMember(data, *currentSceneKey), id);
}

// --- the saved run -------------------------------------------------------------------------

void SceneStorageManager::LoadData(const Json& json) {
    if (json.is_object()) {
        data = json;
        return;
    }
    engine::Log::Error("SceneStorageManager: the saved room states are not an object; the run keeps none");
    // data has to remain an object: storing a room under a string key would throw on an array, a
    // number or a string.
    data = Json::object();
}

void SceneStorageManager::ClearData() { data = Json::object(); }

}  // namespace game
