/*
 * Keeps scene builders by name and swaps scenes in two stages. LoadSceneAsync only checks the name
 * and stores a request; CompletePendingLoad, on a later frame, unloads the old scene, builds the
 * new one and raises the signals. Builders come from the world's own map first, then from the
 * global map shared by all worlds, and last from the finder.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

std::map<std::string, SceneBuilder, std::less<>>& SceneManager::Globals() {
    // A function-local static, so registrations made during static initialisation find the map
    // constructed, whatever the order of the source files.
    static std::map<std::string, SceneBuilder, std::less<>> g;
    return g;
}

SceneManager::Finder& SceneManager::TheFinder() {
    static Finder f;
    return f;
}

void SceneManager::RegisterGlobal(std::string name, SceneBuilder builder) { Globals()[std::move(name)] = std::move(builder); }

void SceneManager::SetFinder(Finder f) { TheFinder() = std::move(f); }

const SceneBuilder* SceneManager::FindGlobal(std::string_view name) {
    auto& g = Globals();
    if (auto it = g.find(name); it != g.end()) return &it->second;
    if (!TheFinder() || !TheFinder()(name)) return nullptr;
    // The finder answers by registering a builder, not by returning one, so the map is searched
    // again.
    auto it = g.find(name);
    return it == g.end() ? nullptr : &it->second;
}

bool SceneManager::ExistsGlobal(std::string_view name) { return FindGlobal(name) != nullptr; }

void SceneManager::Register(std::string name, SceneBuilder builder) { local_[std::move(name)] = std::move(builder); }

const SceneBuilder* SceneManager::FindBuilder(std::string_view name) const {
    if (auto it = local_.find(name); it != local_.end()) return &it->second;
    return FindGlobal(name);
}

bool SceneManager::Exists(std::string_view name) const { return FindBuilder(name) != nullptr; }

void SceneManager::InitEmpty() { active_ = {nextHandle_++, ""}; }

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode) {
    if (!FindBuilder(name)) {
        Log::Error("Scene '{}' couldn't be loaded: no such scene", name);
        return nullptr;
    }
    pending_ = std::make_shared<AsyncOperation>();
    pending_->sceneName = std::string(name);
    requestFrame_ = world_.time().frameCount;
    return pending_;
}

void SceneManager::CompletePendingLoad() {
    // A request made in frame 10 completes in frame 11 at the earliest, so the code that asked
    // finishes its frame in the old scene.
    if (!pending_ || world_.time().frameCount <= requestFrame_) return;
    // Ready: what a file needed was read when the scene was asked for.
    pending_->progress = std::max(pending_->progress, 0.9f);
    if (!pending_->allowSceneActivation) return;
    // Cleared before any callback runs, so a builder or listener can request another load without
    // it being wiped here.
    auto op = std::move(pending_);
    pending_.reset();
    const SceneBuilder* builder = FindBuilder(op->sceneName);
    if (!builder) return;
    SceneBuilder build = *builder;  // a builder may register scenes

    Scene old = active_;
    world_.UnloadScene(old.handle);
    sceneUnloaded.Raise(old);

    // Set before building, so the builder already sees the new scene as the active one. Each load
    // gets a new handle, even for the same name.
    active_ = {nextHandle_++, op->sceneName};
    world_.BeginBuild();
    Guarded("Building scene", op->sceneName, [&] { build(world_, active_); });
    world_.EndBuild();
    // Set before the signals, so that listeners find the operation complete.
    op->progress = 1;
    op->isDone = true;
    sceneLoaded.Raise(active_, LoadSceneMode::Single);
    op->completed.Raise();
}

}  // namespace engine
