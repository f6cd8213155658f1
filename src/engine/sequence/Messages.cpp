#include "engine/sequence/Messages.h"

#include <map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine::Messages {

namespace {
std::multimap<std::string, std::function<bool(Component&)>, std::less<>>& Table() {
    static std::multimap<std::string, std::function<bool(Component&)>, std::less<>> t;
    return t;
}
}  // namespace

void Register(std::string method, std::function<bool(Component&)> call) { Table().emplace(std::move(method), std::move(call)); }

bool IsRegistered(std::string_view method) { return Table().find(method) != Table().end(); }

int Send(GameObject& target, std::string_view method, bool requireReceiver) {
    auto [from, to] = Table().equal_range(method);
    int reached = 0;
    // A receiver may add components; walk the ones there now.
    std::vector<Component*> components;
    for (const auto& c : target.components()) components.push_back(c.get());
    for (Component* c : components)
        for (auto it = from; it != to; ++it)
            if (it->second(*c)) {
                ++reached;
                break;
            }
    if (reached == 0 && requireReceiver)
        Log::Error("SendMessage {} has no receiver on '{}'", method, target.name());
    return reached;
}

}  // namespace engine::Messages
