#include "engine/core/ContentRefs.h"

#include <map>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"

namespace engine::ContentRefs {
namespace {

struct Registry {
    std::map<std::string, Resolver, std::less<>> kinds;
    std::vector<std::pair<std::string, Scanner>> scanners;
};

Registry& Get() {
    static Registry r;
    return r;
}

// Templates are the core's own kind: a world's own, then the global ones.
KindRegistration templates("template", [](std::string_view name) {
    if (World* w = World::Current()) return w->FindTemplate(name) != nullptr;
    return TemplateRegistry::FindShared(name) != nullptr;
});

}  // namespace

void RegisterKind(std::string kind, Resolver resolve) { Get().kinds[std::move(kind)] = std::move(resolve); }

void RegisterScanner(std::string name, Scanner scan) { Get().scanners.emplace_back(std::move(name), std::move(scan)); }

std::vector<ContentRef> Collect() {
    std::vector<ContentRef> out;
    for (auto& [name, scan] : Get().scanners) scan(out);
    return out;
}

std::vector<ContentRef> Missing(const std::vector<ContentRef>& refs) {
    std::vector<ContentRef> missing;
    auto& kinds = Get().kinds;
    // Many files name the same few things (looks, templates, sounds): each
    // kind and name is resolved once, as resolving may read and parse a file.
    std::map<std::pair<std::string_view, std::string_view>, bool> known;
    for (const ContentRef& r : refs) {
        auto [at, fresh] = known.try_emplace({r.kind, r.name}, false);
        if (fresh) {
            auto it = kinds.find(r.kind);
            at->second = it != kinds.end() && it->second(r.name);
        }
        if (!at->second) missing.push_back(r);
    }
    return missing;
}

std::vector<ContentRef> CheckAll() {
    std::vector<ContentRef> missing = Missing(Collect());
    for (const ContentRef& r : missing) {
        if (Get().kinds.count(r.kind)) Log::Error("Content: {} names the {} '{}', which does not exist", r.where, r.kind, r.name);
        else Log::Error("Content: {} names '{}' of the unknown kind '{}'", r.where, r.name, r.kind);
    }
    return missing;
}

}  // namespace engine::ContentRefs
