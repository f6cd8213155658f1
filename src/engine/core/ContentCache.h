#pragma once
// Content assets (animations, animators, sequences, ...) read by name
// from one folder of content/ and parsed once per world. A file that is
// missing or refused is remembered as nothing, so it is logged only once.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"

namespace engine {

// `parse` logs its own refusals; `kind` names the asset in the not-found line.
template <class T>
std::shared_ptr<const T> LoadContentOnce(std::string_view folder, std::string_view name, const char* kind,
                                         std::shared_ptr<const T> (*parse)(std::string_view text,
                                                                           std::string_view source)) {
    struct Cache {
        std::map<std::string, std::shared_ptr<const T>, std::less<>> byName;
    };
    World* w = World::Current();
    Cache* cache = w ? &w->Singleton<Cache>() : nullptr;
    if (cache)
        if (auto it = cache->byName.find(name); it != cache->byName.end()) return it->second;
    std::string path = std::string(folder) + "/" + std::string(name);
    std::shared_ptr<const T> asset;
    if (auto bytes = Resources::LoadBytes(path)) asset = parse(*bytes, path);
    else Log::Error("{} '{}' not found", kind, path);
    if (cache) cache->byName.emplace(std::string(name), asset);
    return asset;
}

}  // namespace engine
