#pragma once
// Scenes: named builders that fill the world with a scene's objects, made in
// code or read from content/scenes (see engine/scene/SceneFile.h). Loading is
// asynchronous as the game expects: it is ready at the start of the next
// frame and then, unless held back, destroys the previous scene's objects
// (except those kept across scene loads), builds the new one and raises
// sceneLoaded.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Signal.h"

namespace engine {

class World;

struct Scene {
    int handle = -1;
    std::string name;
    bool IsValid() const { return handle >= 0; }
};

enum class LoadSceneMode { Single };

using SceneBuilder = std::function<void(World&, const Scene&)>;

// Progress of one scene load; isDone turns true when the scene has loaded.
struct AsyncOperation {
    bool isDone = false;
    // 0.9 once the scene is ready to activate, 1 when it has.
    float progress = 0;
    // False holds a ready scene back: progress stays at 0.9 and the old scene
    // stays until this turns true; the scene then activates at the start of
    // the next frame.
    bool allowSceneActivation = true;
    std::string sceneName;
    Signal<> completed;
};

class SceneManager {
public:
    explicit SceneManager(World& w) : world_(w) {}
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    // World-local builder; shadows a global one of the same name.
    void Register(std::string name, SceneBuilder builder);
    bool Exists(std::string_view name) const;

    // Unknown names are logged and give nullptr. A second request before the
    // first completes replaces it (the last request wins).
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    void LoadScene(std::string_view name) { LoadSceneAsync(name); }

    const Scene& GetActiveScene() const { return active_; }
    bool IsLoading() const { return bool(pending_); }

    Signal<const Scene&, LoadSceneMode> sceneLoaded;
    Signal<const Scene&> sceneUnloaded;

    // Builders registered by the game's code, seen by every world.
    static void RegisterGlobal(std::string name, SceneBuilder builder);
    // Whether a global builder exists (or a finder makes one) for the name.
    static bool ExistsGlobal(std::string_view name);
    // Called for a name no builder answers to; may register a global builder
    // for it (scene files do) and tells whether it did.
    using Finder = std::function<bool(std::string_view name)>;
    static void SetFinder(Finder f);

    // Called by the world at the start of a frame.
    void CompletePendingLoad();
    // Makes the first scene exist (an empty, unnamed scene) before any load.
    void InitEmpty();

private:
    const SceneBuilder* FindBuilder(std::string_view name) const;
    static const SceneBuilder* FindGlobal(std::string_view name);
    static std::map<std::string, SceneBuilder, std::less<>>& Globals();
    static Finder& TheFinder();

    World& world_;
    std::map<std::string, SceneBuilder, std::less<>> local_;
    Scene active_;
    int nextHandle_ = 1;  // 0 is the persistent scene
    std::shared_ptr<AsyncOperation> pending_;
    std::uint64_t requestFrame_ = 0;
};

struct SceneRegistration {
    SceneRegistration(std::string name, SceneBuilder builder) {
        SceneManager::RegisterGlobal(std::move(name), std::move(builder));
    }
};

}  // namespace engine
