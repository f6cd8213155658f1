#pragma once
// One object pool: copies of one template, handed out by activation and
// returned by deactivation. Owned by the PoolManager, which finds it by name.
//
// An object is idle exactly when it is not active in the hierarchy (inactive
// itself, or below an inactive node); it stays in `objList` while in use, so
// a caller releases it simply by deactivating it.

#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {
class GameObject;
struct Template;
}  // namespace engine

namespace game {

class Pool {
public:
    // Makes the container node under `registry` and `initialCount` idle objects.
    Pool(std::string name, const engine::Template& prefab, int initialCount, bool isAutoDestroy,
         engine::GameObject& registry);
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    // Oldest first. Only taking out removes an object; use leaves it listed.
    std::vector<engine::Ref<engine::GameObject>> objList;
    const engine::Template* poolObjectPrefab;
    // Every object the pool makes bears exactly this name; an object handed
    // back finds its pool by it.
    std::string poolName;
    // The container the pool's objects hang under (unless a caller moved them).
    engine::Ref<engine::GameObject> transform;
    // Past this many objects a get recycles the oldest instead of growing:
    // the pool stops at maxAmount + 1.
    int maxAmount = 200;

    // Dropped, with its objects, at the next scene load.
    bool IsAutoDestroy() const { return isAutoDestroy_; }
    void SetIsAutoDestroy(bool value) { isAutoDestroy_ = value; }

    // A copy of the template, named after the pool (not filed).
    engine::GameObject* NewObjectInstance();
    // Deactivates the object, places it under the container and lists it
    // unless it already is.
    void AddObjectToPool(engine::GameObject* go);
    // The first idle object, else a new one, else (past maxAmount) the oldest
    // again, still in use and moved to the end of the list; activated.
    // Destroyed entries met on the way are dropped with a warning.
    engine::GameObject* NextAvailableObject();
    engine::GameObject* GetAvailableObject() { return NextAvailableObject(); }
    // NextAvailableObject, no longer listed and moved to the scene root.
    engine::GameObject* TakeOutAvailableObject();
    void PutBackObject(engine::GameObject* go) { AddObjectToPool(go); }
    // A scene load: drops destroyed entries, un-spawns (host only) the
    // networked objects in use and deactivates every object.
    void Reset();
    // Destroys the container with every object under it.
    void DestroySelf();

private:
    // A listed object destroyed by someone else (or about to be, this frame).
    bool Missing(const engine::Ref<engine::GameObject>& ref) const;
    void WarnMissing() const;

    bool isAutoDestroy_ = false;
};

}  // namespace game
