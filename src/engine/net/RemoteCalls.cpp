/*
 * Keeps the process-wide table of remote calls and finds them by id or by name, in both cases only
 * when the call accepts the target behaviour. Add fills both indexes and raises a counter;
 * FindByName asks a per-thread cache, which empties itself when that counter has moved, and falls
 * back to LookUpByName. The table has no lock, so registration must be over before other threads
 * look calls up.
 */
#include "engine/net/RemoteCalls.h"

#include <atomic>
#include <map>
#include <memory>
#include <typeinfo>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/net/NetworkBehaviour.h"

namespace engine {
namespace {

// Registered once per process, like the classes themselves; read-only after
// start-up, so worlds share it.
struct Registry {
    // Owns the calls. Their addresses stay fixed and no entry is ever removed, so the plain
    // pointers in byName and in the caches stay valid.
    std::map<uint32_t, std::unique_ptr<RemoteCall>> byId;
    std::multimap<std::string, const RemoteCall*, std::less<>> byName;
};

// Built on first use, because calls register from static initialisers in other source files, whose
// order is not fixed.
Registry& Table() {
    static Registry t;
    return t;
}

// Which call a name finds depends only on the behaviour's class and on what
// is registered: the found calls are kept per class and name, for each thread
// (worlds may run side by side), and forgotten when a call is registered.
std::atomic<uint64_t> registrations{0};

struct NameCache {
    struct Entry {
        std::string name;
        const RemoteCall* call;
    };
    uint64_t registrations = 0;
    std::unordered_map<const std::type_info*, std::vector<Entry>> byClass;
};

NameCache& Cache() {
    thread_local NameCache cache;
    const uint64_t now = registrations.load(std::memory_order_acquire);
    if (cache.registrations != now) {
        cache.byClass.clear();
        cache.registrations = now;
    }
    return cache;
}

const RemoteCall* LookUpByName(std::string_view name, NetworkBehaviour& target);

// "game::NPC" answers to "game::NPC" and to "NPC".
bool NamesClass(const std::string& className, std::string_view qualifier) {
    if (className == qualifier) return true;
    // For "game::NPC" and "NPC" the two characters at 9 - 3 - 2 = 4 must be "::", so
    // "game::BigNPC" does not match. The size test also keeps that subtraction from wrapping below
    // zero.
    return className.size() > qualifier.size() + 2 && className.ends_with(qualifier) &&
           className.compare(className.size() - qualifier.size() - 2, 2, "::") == 0;
}

}  // namespace

// 32-bit FNV-1a. The bytes are taken as unsigned char so that those above 127 hash alike whether
// or not char is signed; peers must agree on the result.
uint32_t RemoteCalls::Hash(std::string_view text) {
    uint32_t h = 2166136261u;
    for (unsigned char c : text) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

uint32_t RemoteCalls::Id(std::string_view className, std::string_view name) {
    std::string key;
    key.reserve(className.size() + 1 + name.size());
    key.append(className).append(".").append(name);
    return Hash(key);
}

bool RemoteCalls::Add(RemoteCall call) {
    Registry& t = Table();
    if (auto it = t.byId.find(call.hash); it != t.byId.end()) {
        const RemoteCall& old = *it->second;
        // The first registration stays in place; the body of the repeated one is dropped.
        if (old.className == call.className && old.name == call.name) return true;
        Log::Error("Network: the remote calls '{}.{}' and '{}.{}' share an id; the second is not registered",
                   old.className, old.name, call.className, call.name);
        return false;
    }
    auto owned = std::make_unique<RemoteCall>(std::move(call));
    const RemoteCall* raw = owned.get();
    t.byName.emplace(raw->name, raw);
    t.byId.emplace(raw->hash, std::move(owned));
    // Raised after both inserts, with release order, so a thread that loads the new count in
    // Cache() also sees the new entries.
    registrations.fetch_add(1, std::memory_order_release);
    return true;
}

const RemoteCall* RemoteCalls::Find(uint32_t id, NetworkBehaviour& target) {
    auto& t = Table();
    auto it = t.byId.find(id);
    // An id that belongs to an unrelated class counts as not found; the call's invoke casts the
    // target by reference and would throw on it.
    if (it == t.byId.end() || !it->second->accepts(target)) return nullptr;
    return it->second.get();
}

const RemoteCall* RemoteCalls::FindByName(std::string_view name, NetworkBehaviour& target) {
    // typeid yields the object's dynamic class, so a derived class gets its own list. The name is
    // kept as passed, qualifier included.
    std::vector<NameCache::Entry>& known = Cache().byClass[&typeid(target)];
    for (const NameCache::Entry& e : known)
        if (e.name == name) return e.call;
    const RemoteCall* call = LookUpByName(name, target);
    // Only what was found: a name that finds nothing is looked up (and logged) each time.
    if (call) known.push_back({std::string(name), call});
    return call;
}

namespace {
const RemoteCall* LookUpByName(std::string_view name, NetworkBehaviour& target) {
    std::string_view qualifier;
    if (size_t dot = name.rfind('.'); dot != std::string_view::npos) {
        qualifier = name.substr(0, dot);
        name = name.substr(dot + 1);
    }
    auto& t = Table();
    auto [b, e] = t.byName.equal_range(name);
    std::vector<const RemoteCall*> found;
    for (auto it = b; it != e; ++it)
        if (it->second->accepts(target) && (qualifier.empty() || NamesClass(it->second->className, qualifier)))
            found.push_back(it->second);
    if (found.size() <= 1) return found.empty() ? nullptr : found.front();
    const std::string own = target.TypeName();
    // Several classes in the target's ancestry may declare the name; its own class's call wins,
    // and without one the choice is ambiguous.
    for (const RemoteCall* c : found)
        if (c->className == own) return c;
    Log::Error("Network: {} names calls of {} classes of {}; name one as 'Class.{}'", name, found.size(), own, name);
    return nullptr;
}
}  // namespace

std::vector<const RemoteCall*> RemoteCalls::All() {
    std::vector<const RemoteCall*> all;
    // The map is sorted by id, so the order does not depend on which class registered first.
    for (const auto& [id, call] : Table().byId) all.push_back(call.get());
    return all;
}

std::vector<const RemoteCall*> RemoteCalls::Of(NetworkBehaviour& target) {
    std::vector<const RemoteCall*> out;
    for (const auto& [id, call] : Table().byId)
        if (call->accepts(target)) out.push_back(call.get());
    return out;
}

}  // namespace engine
