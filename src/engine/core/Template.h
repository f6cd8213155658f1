#pragma once
// Templates: named object recipes. The subsystem that owns an object kind
// registers its recipe (in code, with its tunables read from content/), and
// everything else makes objects from it by name through Resources::Load.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

struct Template {
    std::string path;  // "Prefabs/Player/PlayerAlpha"; the name is its last part
    std::string name;
    // Fills a fresh, still inactive-to-the-world object (components, children,
    // settings). Awake and OnEnable run once the whole recipe has been built.
    std::function<void(GameObject&)> build;
    // Stable across peers and runs: a hash of the path.
    uint64_t assetIdHigh = 0, assetIdLow = 0;

    // The id pair a template registered under `path` gets, before any is.
    static std::pair<uint64_t, uint64_t> IdsOfPath(std::string_view path);
};

class TemplateRegistry {
public:
    // Replaces a template of the same path.
    const Template& Register(std::string path, std::function<void(GameObject&)> build);
    // By full path, else by name (the last path part). nullptr if none.
    const Template* Find(std::string_view nameOrPath) const;
    std::vector<const Template*> All() const;
    bool Remove(std::string_view path);

    // Templates registered by the game's own code at load time, seen by every world.
    static TemplateRegistry& Global();
    // The global registry's template, else one that a finder makes (template
    // files in content/templates register themselves on first use).
    static const Template* FindShared(std::string_view nameOrPath);
    // Called for a name no registry holds; may register a template in the
    // global registry and return it.
    using Finder = std::function<const Template*(std::string_view nameOrPath)>;
    static void SetFinder(Finder f);

private:
    std::map<std::string, std::unique_ptr<Template>, std::less<>> byPath_;
    std::multimap<std::string, const Template*, std::less<>> byName_;
};

// Registers a template when the program loads:
//   static engine::TemplateRegistration reg("Prefabs/Coin", [](GameObject& go) { ... });
struct TemplateRegistration {
    TemplateRegistration(std::string path, std::function<void(GameObject&)> build);
};

namespace Resources {
// The current world's template, then the global one; a missing one is logged
// and gives nullptr.
const Template* Load(std::string_view nameOrPath);
// Raw bytes of a data file found on the resource search paths, by relative
// path, with or without its extension (".bytes", ".json", ".txt" are tried).
// Paths that climb out of the search folders are refused.
std::optional<std::string> LoadBytes(std::string_view name);
std::optional<std::string> FindFile(std::string_view name);
// Every ".json" file below a folder of the search paths, as names relative
// to that folder without the extension ("test/ball" for looks/test/ball.json),
// sorted, each once. Content checks walk these.
std::vector<std::string> ListJson(std::string_view folder);
void AddSearchPath(std::string dir);
void ClearSearchPaths();
const std::vector<std::string>& SearchPaths();
}  // namespace Resources

}  // namespace engine
