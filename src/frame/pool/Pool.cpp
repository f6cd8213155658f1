/*
 * Objects are created under a container node, listed in objList and lent out by activation.
 * NextAvailableObject does the main work: it prunes dead entries, then reuses, grows or recycles.
 * TakeOutAvailableObject builds on it but gives up the pool's hold on the object, while Reset
 * takes back whatever is still listed.
 */
#include "frame/pool/Pool.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "frame/ports/INetworkManager.h"

namespace game {

Pool::Pool(std::string name, const engine::Template& prefab, int initialCount, bool isAutoDestroy,
           engine::GameObject& registry)
    : poolObjectPrefab(&prefab), poolName(std::move(name)), isAutoDestroy_(isAutoDestroy) {
    engine::GameObject* container = registry.world().CreateGameObject(poolName, &registry);
    transform = engine::MakeRef(container);
    for (int i = 0; i < initialCount; ++i) AddObjectToPool(NewObjectInstance());
}

// Returns null once the container is gone, so the pool can then no longer grow.
engine::GameObject* Pool::NewObjectInstance() {
    engine::GameObject* container = transform.get();
    if (!container) return nullptr;
    engine::GameObject* go = container->world().Instantiate(*poolObjectPrefab, container);
    go->SetName(poolName);
    return go;
}

void Pool::AddObjectToPool(engine::GameObject* go) {
    if (!go) return;
    go->SetActive(false);
    if (engine::GameObject* container = transform.get()) go->transform().SetParent(&container->transform());
    // The search keeps an object handed back twice from being listed twice, which would let it be
    // lent to two users.
    if (std::find(objList.begin(), objList.end(), go) == objList.end()) objList.emplace_back(go);
}

bool Pool::Missing(const engine::Ref<engine::GameObject>& ref) const {
    // One that is going at the end of this frame counts as gone already:
    // handed out, it would vanish under its new user.
    return !ref || ref->IsDestroyPending();
}

void Pool::WarnMissing() const { engine::Log::Warning("缺失物体：{}", poolName); }

engine::GameObject* Pool::NextAvailableObject() {
    engine::GameObject* result = nullptr;
    for (size_t i = 0; i < objList.size();) {
        if (Missing(objList[i])) {
            WarnMissing();
            // The index stays put, because the next entry slides into this slot.
            objList.erase(objList.begin() + std::ptrdiff_t(i));
            continue;
        }
        if (!objList[i]->activeInHierarchy()) {
            result = objList[i].get();
            break;
        }
        ++i;
    }
    if (!result) {
        // With maxAmount 200 and nothing idle, a list of 200 still grows to 201; at 201 the front
        // entry is recycled.
        if (objList.size() > size_t(maxAmount)) {
            // Full: the oldest is handed out again, still in use.
            engine::Ref<engine::GameObject> oldest = objList.front();
            objList.erase(objList.begin());
            objList.push_back(oldest);
            result = oldest.get();
        } else {
            result = NewObjectInstance();
            if (!result) return nullptr;
            // Filing also deactivates the new object; the activation below turns it on again.
            AddObjectToPool(result);
        }
    }
    result->SetActive(true);
    return result;
}

engine::GameObject* Pool::TakeOutAvailableObject() {
    engine::GameObject* go = NextAvailableObject();
    if (!go) return nullptr;
    // The find cannot miss, since whatever NextAvailableObject returns is in the list.
    objList.erase(std::find(objList.begin(), objList.end(), go));
    go->transform().SetParent(nullptr);
    return go;
}

void Pool::Reset() {
    // Looping over a copy allows entries to be erased from objList on the way.
    const std::vector<engine::Ref<engine::GameObject>> snapshot = objList;
    for (const engine::Ref<engine::GameObject>& ref : snapshot) {
        if (Missing(ref)) {
            WarnMissing();
            auto it = std::find_if(objList.begin(), objList.end(), [&](const auto& r) { return r.get() == ref.get(); });
            if (it != objList.end()) objList.erase(it);
            continue;
        }
        // This must come before the deactivation, which would clear the flag being tested.
        if (ref->activeSelf()) UnSpawnOnHost(*ref);
        ref->SetActive(false);
    }
}

void Pool::DestroySelf() {
    // Objects that were taken out hang at the scene root, so they are not destroyed with the
    // container.
    if (engine::GameObject* container = transform.get()) container->world().Destroy(container);
}

}  // namespace game
