#pragma once
// The room-state store: the state of every room the players have left during
// the run, one record per room under its save key, and the gate through
// which room scenes load. Each object of a room scene that keeps state
// carries a StorageItem; when the room is left the items write their entries
// into the room's record, and when it loads again under that key each item
// reads its entry back as it is created.
//
// One per peer, on the persistent object made from the "SceneStorageManager"
// template, which also carries the scene fade. The host drives it; its
// broadcasts make the guest's store keep and restore the guest's own
// objects under the same keys at the same moments.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Signal.h"
#include "frame/MultiBool.h"
#include "frame/data/Json.h"
#include "frame/events/EventDispatcher.h"
#include "frame/ports/ISceneStorageManager.h"

namespace game {

class SceneTransition;
struct GamePrepairEvent;

class SceneStorageManager : public engine::Component, public ISceneStorageManager {
public:
    SceneStorageManager() = default;
    // A copy is a fresh, empty store (it holds no items and no subscriptions).
    SceneStorageManager(const SceneStorageManager& o) : Component(o) {}

    // The store of the running game, made on first use from the template and
    // kept across scene loads; nothing while no world runs.
    static SceneStorageManager* SharedInstance();

    // Save key -> room record ("SceneName" and one member per StorageID).
    Json data = Json::object();
    // Items of the loaded scene, in registration order.
    std::vector<engine::Ref<IStorageItem>> m_storageItemList;
    // The key of the record being restored; none for a fresh scene.
    std::optional<std::string> currentSceneKey;
    engine::Ref<SceneTransition> sceneTransition;
    MultiBool isLoading;

    // --- loading ---------------------------------------------------------------------
    bool IsLoading() const override;
    void LockLoading(const std::string& key) override;
    void CancelLoading(const std::string& key) override;
    // A visited room under its save key, else its scene fresh. A room whose
    // scene cannot be loaded is refused (logged): a fade toward a scene that
    // never arrives would never end.
    void LoadScene(RoomNode* nextRoom, std::function<void()> callback) override;
    void LoadNewScene(const std::string& sceneName, std::function<void()> callback) override;
    // The record's scene with its key set for restoring; a key without a
    // usable record logs "没有这个存档" and loads nothing.
    void LoadUsedScene(const std::string& saveKey, std::function<void()> callback);

    // --- storing ---------------------------------------------------------------------
    void SaveCurrentScene(const std::string& saveKey) override;
    void SaveCurrentSceneFunction(const std::string& saveKey) override;
    void SetScenekey(const std::optional<std::string>& saveKey) override;

    // --- the items of the loaded scene -----------------------------------------------
    void AddStorageItem(IStorageItem* item) override;
    void RemoveStorageItem(IStorageItem* item) override;
    bool NeedDeserialize() const override;
    Json GetData(const std::string& id) const override;

    // --- the saved run ---------------------------------------------------------------
    const Json& Serialize() const override { return data; }
    void LoadData(const Json& json) override;
    void ClearData() override;

    // Takes the fade of its object (adding one if the object has none) and
    // subscribes to the run's preparation and to scene loads.
    void Awake() override;
    void OnDestroy() override;

private:
    // The scene the record under the key names, when it can be loaded.
    std::optional<std::string> RecordScene(const std::string& saveKey) const;
    // The stored room under its key; `freshScene` is loaded fresh instead
    // when the record is missing or names no scene we have.
    void LoadUsedScene(const std::string& saveKey, std::function<void()> callback, const std::string& freshScene);
    void Fade(const std::string& sceneName, std::function<void()> callback);
    void OnGamePrepair(const GamePrepairEvent& e);
    void OnSceneLoaded(const engine::Scene& scene, engine::LoadSceneMode mode);

    EventDispatcher::Subscription onGamePrepair_;
    engine::ConnectionId sceneLoaded_ = 0;
};

}  // namespace game
