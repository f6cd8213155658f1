#include "engine/sequence/Messages.h"

#include <map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine::Messages {

namespace {
struct Entry {
    std::function<bool(Component&, std::string_view)> call;
    bool takesText = false;
};
std::multimap<std::string, Entry, std::less<>>& Table() {
    static std::multimap<std::string, Entry, std::less<>> t;
    return t;
}
}  // namespace

void Register(std::string method, std::function<bool(Component&, std::string_view)> call, bool takesText) {
    Table().emplace(std::move(method), Entry{std::move(call), takesText});
}

bool IsRegistered(std::string_view method) { return Table().find(method) != Table().end(); }

bool TakesText(std::string_view method) {
    auto [from, to] = Table().equal_range(method);
    for (auto it = from; it != to; ++it)
        if (it->second.takesText) return true;
    return false;
}

int Send(GameObject& target, std::string_view method, bool requireReceiver) {
    return Send(target, method, std::string_view(), requireReceiver);
}

int Send(GameObject& target, std::string_view method, std::string_view text, bool requireReceiver) {
    auto [from, to] = Table().equal_range(method);
    int reached = 0;
    // A receiver may add components; walk the ones there now.
    std::vector<Component*> components;
    for (const auto& c : target.components()) components.push_back(c.get());
    for (Component* c : components)
        for (auto it = from; it != to; ++it)
            if (it->second.call(*c, text)) {
                ++reached;
                break;
            }
    if (reached == 0 && requireReceiver)
        Log::Error("SendMessage {} has no receiver on '{}'", method, target.name());
    return reached;
}

}  // namespace engine::Messages
