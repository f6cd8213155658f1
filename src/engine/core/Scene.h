#pragma once
// Scenes: named builders that fill the world with a scene's objects. Loading
// is asynchronous as the game expects: it completes at the start of the next
// frame, destroys the previous scene's objects (except those kept across
// scene loads) and then raises sceneLoaded.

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
    float progress = 0;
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

    // Called by the world at the start of a frame.
    void CompletePendingLoad();
    // Makes the first scene exist (an empty, unnamed scene) before any load.
    void InitEmpty();

private:
    const SceneBuilder* FindBuilder(std::string_view name) const;
    static std::map<std::string, SceneBuilder, std::less<>>& Globals();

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
