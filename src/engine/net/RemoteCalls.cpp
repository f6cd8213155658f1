#include "engine/net/RemoteCalls.h"

#include <map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/net/NetworkBehaviour.h"

namespace engine {
namespace {

// Registered once per process, like the classes themselves; read-only after
// start-up, so worlds share it.
std::map<uint32_t, std::vector<RemoteCall>>& Table() {
    static std::map<uint32_t, std::vector<RemoteCall>> t;
    return t;
}

}  // namespace

uint32_t RemoteCalls::Hash(std::string_view name) {
    uint32_t h = 2166136261u;
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

bool RemoteCalls::Add(RemoteCall call) {
    auto& slot = Table()[call.hash];
    for (const RemoteCall& c : slot)
        if (c.name != call.name) {
            Log::Error("Network: the remote calls '{}' and '{}' share an id; '{}' is not registered", c.name, call.name,
                       call.name);
            return false;
        }
    slot.push_back(std::move(call));
    return true;
}

const RemoteCall* RemoteCalls::Find(uint32_t hash, NetworkBehaviour& target) {
    auto& t = Table();
    auto it = t.find(hash);
    if (it == t.end()) return nullptr;
    for (const RemoteCall& c : it->second)
        if (c.accepts(target)) return &c;
    return nullptr;
}

std::vector<const RemoteCall*> RemoteCalls::Of(NetworkBehaviour& target) {
    std::vector<const RemoteCall*> out;
    for (auto& [hash, calls] : Table())
        for (const RemoteCall& c : calls)
            if (c.accepts(target)) out.push_back(&c);
    return out;
}

}  // namespace engine
