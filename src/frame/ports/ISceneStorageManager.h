#pragma once
// What the frame asks of the room-state store (SceneStorageManager, in the
// level folder), which fills ServiceSlot<ISceneStorageManager> (or registers
// its maker) so that the frame finds it.

#include <functional>
#include <optional>
#include <string>

#include "frame/data/Json.h"
#include "frame/ports/ServiceSlot.h"

namespace game {

class RoomNode;
class IStorageItem;

class ISceneStorageManager {
public:
    virtual ~ISceneStorageManager() = default;
    // Forgets the current room's save key, then loads the scene through the
    // scene fade; `callback` runs once the screen is covered, before the
    // scene changes.
    virtual void LoadNewScene(const std::string& sceneName, std::function<void()> callback) = 0;
    // Loads the room's scene through the scene fade (under its save key when
    // it was visited before) and calls `callback` once the load is complete.
    virtual void LoadScene(RoomNode* nextRoom, std::function<void()> callback) = 0;
    // Stores the current scene's storage items under the key (replacing what
    // was there) and forgets the registered items.
    virtual void SaveCurrentSceneFunction(const std::string& saveKey) = 0;
    // The current scene key: none for a scene not visited before.
    virtual void SetScenekey(const std::optional<std::string>& saveKey) = 0;
    // Stores the current scene under the key on this peer and, on the host,
    // tells the guest to store its own objects under the same key.
    virtual void SaveCurrentScene(const std::string& saveKey) = 0;
    // True while the scene fade runs or a named loading lock is held; the
    // level flow and the exits ignore everything meanwhile.
    virtual bool IsLoading() const = 0;
    virtual void LockLoading(const std::string& key) = 0;
    virtual void CancelLoading(const std::string& key) = 0;

    // --- the objects of the loaded scene (StorageItem) ------------------------
    // A scene is being restored: a current key with a record under it.
    virtual bool NeedDeserialize() const = 0;
    // The member `id` of the record being restored; nothing without one.
    virtual Json GetData(const std::string& id) const = 0;
    // Registers an item of the loaded scene once (again is ignored).
    virtual void AddStorageItem(IStorageItem* item) = 0;
    // Forgets an item that goes away before the scene is stored.
    virtual void RemoveStorageItem(IStorageItem* item) = 0;

    // The stored state of every visited room: one member per save key. The
    // saved run holds this object itself, not a copy of it.
    virtual const Json& Serialize() const = 0;
    // Replaces the stored state with the given object.
    virtual void LoadData(const Json& data) = 0;
    // Forgets every stored room.
    virtual void ClearData() = 0;

    static ISceneStorageManager* SharedInstance() { return ServiceSlot<ISceneStorageManager>::Get(); }
};

}  // namespace game
