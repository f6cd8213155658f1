/*
 * Keeps a table of callable methods by name and sends a named call to the components of one
 * object. Each Register call adds an entry, so classes can share a method name, even with
 * different argument kinds. The Send overloads pack their argument into a MessageArg and end in
 * SendArg, which tries the name's entries on each component. The stored kind only answers
 * TakesText and TakesFloat; sending does not look at it.
 */
#include "engine/sequence/Messages.h"

#include <map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine::Messages {

namespace {
struct Entry {
    std::function<bool(Component&, const MessageArg&)> call;
    MessageArgKind kind = MessageArgKind::None;
};
// Built on first use, because registrations in other source files may run before this file's own
// statics.
std::multimap<std::string, Entry, std::less<>>& Table() {
    static std::multimap<std::string, Entry, std::less<>> t;
    return t;
}

bool Takes(std::string_view method, MessageArgKind kind) {
    auto [from, to] = Table().equal_range(method);
    for (auto it = from; it != to; ++it)
        if (it->second.kind == kind) return true;
    return false;
}

int SendArg(GameObject& target, std::string_view method, const MessageArg& arg, bool requireReceiver) {
    auto [from, to] = Table().equal_range(method);
    int reached = 0;
    // A receiver may add components; walk the ones there now.
    std::vector<Component*> components;
    for (const auto& c : target.components()) components.push_back(c.get());
    for (Component* c : components)
        for (auto it = from; it != to; ++it)
            if (it->second.call(*c, arg)) {
                ++reached;
                // A component is called at most once per message: if its class and a base class
                // both registered the name, the entry registered first wins.
                break;
            }
    if (reached == 0 && requireReceiver)
        Log::Error("SendMessage {} has no receiver on '{}'", method, target.name());
    return reached;
}
}  // namespace

void Register(std::string method, std::function<bool(Component&, const MessageArg&)> call, MessageArgKind kind) {
    Table().emplace(std::move(method), Entry{std::move(call), kind});
}

bool IsRegistered(std::string_view method) { return Table().find(method) != Table().end(); }
bool TakesText(std::string_view method) { return Takes(method, MessageArgKind::Text); }
bool TakesFloat(std::string_view method) { return Takes(method, MessageArgKind::Float); }

int Send(GameObject& target, std::string_view method, bool requireReceiver) {
    return SendArg(target, method, MessageArg{}, requireReceiver);
}

int Send(GameObject& target, std::string_view method, std::string_view text, bool requireReceiver) {
    // The argument only views the caller's text, so a receiver that needs it after the call must
    // copy it.
    return SendArg(target, method, MessageArg{text, 0}, requireReceiver);
}

int Send(GameObject& target, std::string_view method, float value, bool requireReceiver) {
    return SendArg(target, method, MessageArg{{}, value}, requireReceiver);
}

}  // namespace engine::Messages
