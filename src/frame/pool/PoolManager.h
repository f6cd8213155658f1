#pragma once
// The registry of named object pools, one per world, kept across scene
// loads. The manager host makes it from the "PoolManager" template, whose
// three registration lists (content/pool/PoolManager.json) declare the
// pools looked up by key; pools for a template are made on demand, named
// after the template (same-named templates share one).
//
// Every scene load deactivates every listed object (networked ones are
// un-spawned on the host first) and drops the temporary pools. Objects
// taken out are in no list, so they survive loads untouched until put back.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Signal.h"
#include "frame/pool/Pool.h"

namespace engine {
struct Scene;
enum class LoadSceneMode;
}  // namespace engine

namespace game {

// One registration record: the pool's key and the template it copies.
struct PoolObject {
    std::string key;
    std::string prefab;  // a template name or path
};

// The three registration lists. They differ only in the objects made in
// advance: 1 per pool of prefabPool, 2 of damagePool, 3 of fxPool.
struct PoolRegistration {
    std::vector<PoolObject> prefabPool, damagePool, fxPool;

    // Reads the lists' file form:
    //   { "prefabPool": [ { "key": "CoinGold", "template": "Loot/CoinGold" } ],
    //     "damagePool": [ ... ], "fxPool": [ ... ] }
    // nothing, with the reason, when the text is not that.
    static std::optional<PoolRegistration> Parse(std::string_view text, std::string* error = nullptr);
    // content/pool/PoolManager.json; empty lists (logged) when missing or broken.
    static PoolRegistration Load();
};

class PoolManager : public engine::Component {
public:
    PoolManager() = default;
    PoolManager(const PoolManager&) = delete;
    PoolManager& operator=(const PoolManager&) = delete;

    // The world's registry, or nothing before it exists.
    static PoolManager* SharedInstance();

    std::vector<PoolObject> prefabPool, damagePool, fxPool;

    // Activates an idle object of the registered pool (or makes or recycles
    // one) and returns it, still listed. Unknown name: logged, nothing.
    engine::GameObject* GetEntity(std::string_view name);
    // The same for the template's pool, made first (with `count` objects in
    // advance and the flag) when there is none; an existing pool keeps its
    // own count and flag.
    engine::GameObject* GetEntity(const engine::Template& prefab, int count, bool isAutoDestroy);
    // A pool that lives until the next scene load.
    engine::GameObject* GetTempEntity(const engine::Template& prefab, int count) {
        return GetEntity(prefab, count, true);
    }
    // As GetEntity, and the object leaves its pool (moved to the scene root):
    // nothing reuses or resets it until PutBackEntity.
    engine::GameObject* TakeOutEntity(std::string_view name);
    engine::GameObject* TakeOutEntity(const engine::Template& prefab, int count, bool isAutoDestroy);
    // Deactivates the object and files it under the pool of its name; one
    // whose name names no pool is destroyed (logged).
    void PutBackEntity(engine::GameObject* go);

    // Rebuilds the registry from the registration lists: every pool goes,
    // with every object under the registry, and the registered ones are made
    // anew.
    void Reset();
    void OnSceneLoaded(const engine::Scene& scene, engine::LoadSceneMode mode);

    // The pool of that name, or nothing.
    Pool* FindPool(std::string_view name) const;
    const std::map<std::string, std::unique_ptr<Pool>, std::less<>>& pools() const { return poolDictionary; }

    void Awake() override;
    void OnDestroy() override;

private:
    Pool* PoolFor(const engine::Template& prefab, int count, bool isAutoDestroy);
    Pool* RegisteredPool(std::string_view name) const;
    void Register(const std::vector<PoolObject>& list, int count);

    std::map<std::string, std::unique_ptr<Pool>, std::less<>> poolDictionary;
    engine::ConnectionId sceneLoaded_ = 0;
};

}  // namespace game
