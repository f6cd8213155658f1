/*
 * Turns the registration lists of a JSON file into pools keyed by name and serves objects out of
 * them. The template callback loads the lists onto a new component; Awake then publishes that
 * component through the world's Holder, builds the pools and subscribes to scene loads. Requests
 * by name need an existing pool, while requests by template create a missing one. Each scene load
 * resets the pools and drops those flagged for automatic destruction.
 */
#include "frame/pool/PoolManager.h"

#include <nlohmann/json.hpp>

#include "engine/core/ContentRefs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"

namespace game {
namespace {

constexpr const char* kRegistrationFile = "pool/PoolManager";

struct Holder {
    engine::Ref<PoolManager> instance;
};

// A missing member counts as an empty list and succeeds. On a bad entry the earlier ones are
// already in `out`, so the caller has to discard it, as Parse does.
bool ReadList(const nlohmann::json& doc, const char* member, std::vector<PoolObject>& out, std::string& error) {
    if (!doc.contains(member)) return true;
    const nlohmann::json& list = doc[member];
    if (!list.is_array()) {
        error = std::string(member) + " must be a list";
        return false;
    }
    for (const nlohmann::json& e : list) {
        // The order matters: operator[] on a const json object requires the key to exist, so each
        // contains test comes before the access.
        if (!e.is_object() || !e.contains("key") || !e["key"].is_string() || !e.contains("template") ||
            !e["template"].is_string()) {
            error = std::string(member) + ": an entry is { \"key\": text, \"template\": text }, not " + e.dump();
            return false;
        }
        out.push_back({e["key"].get<std::string>(), e["template"].get<std::string>()});
    }
    return true;
}

// The manager host makes the registry from this template.
engine::TemplateRegistration poolTemplate("PoolManager", [](engine::GameObject& go) {
    PoolRegistration r = PoolRegistration::Load();
    // Added to a still inactive object: the lists are in place before Awake.
    auto* pm = go.AddComponent<PoolManager>();
    pm->prefabPool = std::move(r.prefabPool);
    pm->damagePool = std::move(r.damagePool);
    pm->fxPool = std::move(r.fxPool);
});

// Reads the file itself, so the scan needs no live registry. An entry with key CoinGold in
// prefabPool is reported as "pool/PoolManager.json prefabPool CoinGold".
engine::ContentRefs::ScannerRegistration poolLists("object pool lists", [](std::vector<engine::ContentRef>& out) {
    const PoolRegistration r = PoolRegistration::Load();
    auto add = [&](const std::vector<PoolObject>& list, const char* name) {
        for (const PoolObject& p : list)
            out.push_back({"template", p.prefab, std::string("pool/PoolManager.json ") + name + " " + p.key});
    };
    add(r.prefabPool, "prefabPool");
    add(r.damagePool, "damagePool");
    add(r.fxPool, "fxPool");
});

}  // namespace

std::optional<PoolRegistration> PoolRegistration::Parse(std::string_view text, std::string* error) {
    std::string why;
    // The final false turns parse exceptions off; malformed text gives a discarded value, tested
    // below.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    PoolRegistration r;
    // The && chain stops at the first bad list, so `why` names that one, and a single bad entry
    // rejects all three lists.
    if (doc.is_discarded() || !doc.is_object()) why = "not a JSON object";
    else if (ReadList(doc, "prefabPool", r.prefabPool, why) && ReadList(doc, "damagePool", r.damagePool, why) &&
             ReadList(doc, "fxPool", r.fxPool, why))
        return r;
    if (error) *error = why;
    return std::nullopt;
}

PoolRegistration PoolRegistration::Load() {
    std::optional<std::string> bytes = engine::Resources::LoadBytes(kRegistrationFile);
    if (!bytes) {
        engine::Log::Error("{}.json is missing: no registered pools", kRegistrationFile);
        return {};
    }
    std::string why;
    std::optional<PoolRegistration> r = Parse(*bytes, &why);
    if (!r) {
        engine::Log::Error("{}.json: {}; no registered pools", kRegistrationFile, why);
        return {};
    }
    return *r;
}

PoolManager* PoolManager::SharedInstance() {
    engine::World* w = engine::World::Current();
    Holder* h = w ? w->FindSingleton<Holder>() : nullptr;
    return h ? h->instance.get() : nullptr;
}

void PoolManager::Awake() {
    world().Singleton<Holder>().instance = engine::MakeRef(this);
    Reset();
    // The lambda holds a bare `this`, so the connection id is kept for OnDestroy to disconnect
    // before the component is gone.
    sceneLoaded_ = world().scenes().sceneLoaded.Connect(
        [this](const engine::Scene& s, engine::LoadSceneMode m) { OnSceneLoaded(s, m); });
}

void PoolManager::OnDestroy() {
    // The registry lives as long as its world; this only matters when a test
    // or the world's end takes it away.
    world().scenes().sceneLoaded.Disconnect(sceneLoaded_);
    Holder& h = world().Singleton<Holder>();
    // Another registry's Awake may have taken the slot since; only the current holder clears it.
    if (h.instance.get() == this) h.instance.reset();
}

void PoolManager::Reset() {
    poolDictionary.clear();
    const auto& children = transform().children();
    // Going from the last child down keeps the remaining indexes valid even if Destroy detaches a
    // child at once.
    for (size_t i = children.size(); i-- > 0;) world().Destroy(&children[i]->gameObject());
    // Later lists win on a shared key: one present in both prefabPool and fxPool ends up with the
    // fxPool template and a count of 3.
    Register(prefabPool, 1);
    Register(damagePool, 2);
    Register(fxPool, 3);
}

void PoolManager::Register(const std::vector<PoolObject>& list, int count) {
    for (const PoolObject& p : list) {
        const engine::Template* t = engine::Resources::Load(p.prefab);
        if (!t) continue;  // logged by the loader
        // A repeated key replaces the earlier pool; its container stays until the next reset.
        poolDictionary[p.key] = std::make_unique<Pool>(p.key, *t, count, false, gameObject());
    }
}

void PoolManager::OnSceneLoaded(const engine::Scene&, engine::LoadSceneMode) {
    // The names are copied because the loop erases from the map, which would invalidate an
    // iterator standing on the erased entry.
    std::vector<std::string> names;
    for (const auto& [name, pool] : poolDictionary) names.push_back(name);
    for (const std::string& name : names) {
        auto it = poolDictionary.find(name);
        if (it == poolDictionary.end()) continue;
        Pool& pool = *it->second;
        pool.Reset();
        if (pool.IsAutoDestroy()) {
            // Must precede the erase, which frees the Pool that `pool` refers to.
            pool.DestroySelf();
            poolDictionary.erase(it);
        }
    }
}

Pool* PoolManager::FindPool(std::string_view name) const {
    auto it = poolDictionary.find(name);
    return it == poolDictionary.end() ? nullptr : it->second.get();
}

Pool* PoolManager::RegisteredPool(std::string_view name) const {
    Pool* pool = FindPool(name);
    if (!pool) engine::Log::Error("缓冲池中没有注册{}", name);
    return pool;
}

// Looks up by the template's name, so a registered pool is reused only if its key equals that
// name. In that case a GetTempEntity call does not make the pool temporary. The result is never
// null, which is why callers use it unchecked.
Pool* PoolManager::PoolFor(const engine::Template& prefab, int count, bool isAutoDestroy) {
    Pool* pool = FindPool(prefab.name);
    if (!pool) {
        auto made = std::make_unique<Pool>(prefab.name, prefab, count, isAutoDestroy, gameObject());
        // Taken before the move; the Pool stays at the same heap address when its owner changes.
        pool = made.get();
        poolDictionary.emplace(prefab.name, std::move(made));
    }
    return pool;
}

engine::GameObject* PoolManager::GetEntity(std::string_view name) {
    Pool* pool = RegisteredPool(name);
    return pool ? pool->GetAvailableObject() : nullptr;
}

engine::GameObject* PoolManager::GetEntity(const engine::Template& prefab, int count, bool isAutoDestroy) {
    return PoolFor(prefab, count, isAutoDestroy)->GetAvailableObject();
}

engine::GameObject* PoolManager::TakeOutEntity(std::string_view name) {
    Pool* pool = RegisteredPool(name);
    return pool ? pool->TakeOutAvailableObject() : nullptr;
}

engine::GameObject* PoolManager::TakeOutEntity(const engine::Template& prefab, int count, bool isAutoDestroy) {
    return PoolFor(prefab, count, isAutoDestroy)->TakeOutAvailableObject();
}

void PoolManager::PutBackEntity(engine::GameObject* go) {
    if (!go) return;
    // The object's current name alone selects the pool, so renaming it while it is out changes
    // where it goes, or gets it destroyed.
    Pool* pool = FindPool(go->name());
    if (!pool) {
        engine::Log::Warning("缓冲池中没有注册{}", go->name());
        world().Destroy(go);
        return;
    }
    pool->PutBackObject(go);
}

}  // namespace game
