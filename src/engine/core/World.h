#pragma once
// The world of one peer: its objects and scenes, time, routines, random
// source, templates and service singletons. The game runs one world per
// process; a test may run two (host and guest) side by side, and they never
// see each other's objects, services or time.
//
// Static accessors (Time::, Resources::, singletons) read World::Current(),
// which a WorldScope sets; World::Step sets it for the frame it runs.
//
// One frame (Step):
//   1. FrameBegin hooks (input, network polling)
//   2. a pending scene load completes (old scene destroyed, builder, sceneLoaded)
//   3. Start of components enabled since the last frame
//   4. fixed steps from the accumulator: FixedUpdate, fixed-step routines,
//      FixedStep hooks (physics, contact calls)
//   5. Update
//   6. routine steps (next frame, seconds, conditions, nested routines)
//   7. AfterUpdate hooks (tweens, animation)
//   8. LateUpdate, then LateUpdate hooks (camera)
//   9. end-of-frame routines, then deferred destroys

#include <type_traits>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Guard.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Signal.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"

namespace engine {

enum class FramePhase { FrameBegin, FixedStep, AfterUpdate, LateUpdate, FrameEnd };

class World {
public:
    static constexpr int kPersistentScene = 0;

    // The name shows in the logs of guarded failures: "game" for the game's
    // world, "host" and "guest" for the two peers of a test.
    explicit World(uint64_t seed = 0, std::string name = "game");
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World* Current();
    const std::string& name() const { return name_; }

    // --- objects -----------------------------------------------------------
    GameObject* CreateGameObject(std::string name = "GameObject", GameObject* parent = nullptr);
    // Builds a template; Awake/OnEnable run after the whole recipe is built.
    GameObject* Instantiate(const Template& t, GameObject* parent = nullptr);
    GameObject* Instantiate(const Template& t, Vector3 position, Quaternion rotation, GameObject* parent = nullptr);
    // A copy of a live object: rebuilt from its template when it has one
    // (then its name, pose and active flag are copied), otherwise a deep copy
    // of its tree whose components are copied one by one.
    GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr);
    // Takes effect at the end of the frame; destroying twice does nothing.
    void Destroy(GameObject* go);
    void Destroy(Component* c);
    // Frees an object and its tree at once. For builders (scene and template
    // files) that refuse what they were making: called before the build
    // ends, nothing of it has woken, so no hook of it runs.
    void Discard(GameObject* go);
    // Keeps the object's root across scene loads.
    void DontDestroyOnLoad(GameObject* go);
    // Moves a root object back into the active scene.
    void MoveToActiveScene(GameObject* go);

    GameObject* Find(std::string_view name) const;  // active objects only
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    size_t ObjectCount() const { return objects_.size(); }
    std::vector<GameObject*> RootObjects(int scene) const;

    // --- frame -------------------------------------------------------------
    // Runs one frame that took realDeltaSeconds of wall time.
    void Step(double realDeltaSeconds);
    // Steps n frames of dt each (tests, headless runs).
    void RunFrames(int n, double dt = 1.0 / 60.0);
    ConnectionId AddHook(FramePhase phase, std::function<void()> fn);
    void RemoveHook(FramePhase phase, ConnectionId id);

    TimeState& time() { return time_; }
    const TimeState& time() const { return time_; }
    Random& random() { return random_; }
    RoutineScheduler& routines() { return routines_; }
    SceneManager& scenes() { return scenes_; }
    TemplateRegistry& templates() { return templates_; }
    // World-local template, then the global registry.
    const Template* FindTemplate(std::string_view nameOrPath) const;

    // Routines on a hidden object kept across scene loads.
    RoutineHandle StartPersistentRoutine(Routine r);

    // --- application -------------------------------------------------------
    bool isPlaying() const { return playing_; }
    void SetPlaying(bool on) { playing_ = on; }
    // True while the world takes itself down: services must not be built then,
    // since what is made in a last OnDestroy would outlive the objects it serves.
    bool isClosing() const { return closing_; }
    // Asks the frame loop to end after the current frame.
    void Quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    // Tells every active component (OnApplicationPause / OnApplicationQuit).
    void NotifyApplicationPause(bool paused);
    void NotifyApplicationQuit();

    // A per-world instance of T, made on first use and destroyed with the
    // world (in reverse order of creation). Services and class-wide state of
    // the game live here, so two worlds never share them.
    template <class T>
    T& Singleton();
    template <class T>
    T* FindSingleton() const;

    // Where this world's saves go (the user's data folder, or --data-dir).
    const std::string& dataPath() const { return dataPath_; }
    void SetDataPath(std::string p) { dataPath_ = std::move(p); }

private:
    // The lifecycle below is driven by objects, components, transforms and
    // scene loads themselves; game code never calls it.
    friend class WorldScope;
    friend class SceneManager;
    friend class GameObject;
    friend class Component;
    friend class Transform;
    friend void guard_detail::Report(std::string_view, const Culprit&, const char*);

    void OnComponentAttached(Component& c);
    void OnActiveChanged(GameObject& go);
    void OnParentChanged(GameObject& go);
    bool IsBuilding() const { return buildDepth_ > 0; }
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);

    void PropagateActive(GameObject& go, bool parentActive, std::vector<GameObject*>& changed);
    void Activate(GameObject& go);
    void RunAwakeAndEnable(GameObject& go);
    void BeginBuild() { ++buildDepth_; }
    void EndBuild();
    GameObject* NewObject(std::string name, GameObject* parent);
    GameObject* BuildFromTemplate(const Template& t, GameObject* parent, const std::function<void(GameObject&)>& finish);
    GameObject* CopyTree(const GameObject& src, GameObject* parent);
    void RunStarts();
    // `list`: 0 FixedUpdate, 1 Update, 2 LateUpdate (the components whose class has the hook).
    void ForEachBehaviour(int list, void (Component::*hook)(), const char* hookName);
    void ForgetComponent(Component& c);
    void FlushDestroys();
    void DestroyNow(GameObject& go);
    void DestroyComponentNow(Component& c);
    void FreeObject(GameObject& go);
    void UnloadScene(int scene);
    void RunHooks(FramePhase p);

    std::string name_;
    std::string dataPath_;
    TimeState time_;
    Random random_;
    RoutineScheduler routines_;
    SceneManager scenes_;
    TemplateRegistry templates_;

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> behaviours_;  // every component, in attach order; nulls swept
    std::vector<Component*> hooked_[3];  // those of the frame hooks, in attach order; nulls swept
    bool behavioursHaveHoles_ = false;
    std::vector<Ref<Component>> pendingStart_;
    std::vector<Ref<GameObject>> pendingBuild_;
    bool objectsHaveHoles_ = false;
    std::vector<Ref<GameObject>> destroyObjects_;
    std::vector<Ref<Component>> destroyComponents_;
    int buildDepth_ = 0;
    int lastInstanceID_ = 0;
    bool playing_ = true;
    bool closing_ = false;
    bool quitRequested_ = false;
    Signal<> hooks_[5];
    Ref<Component> routineCarrier_;
    FailureLog failures_;

    struct SingletonSlot {
        std::type_index type;
        std::shared_ptr<void> value;
    };
    std::vector<SingletonSlot> singletons_;
    std::unordered_map<std::type_index, void*> singletonIndex_;
    // Names this world's set of singletons for the per-type lookup caches:
    // unique per world, changed when the set is torn down.
    uint64_t singletonSerial_ = NextSingletonSerial();
    static uint64_t NextSingletonSerial();
};

// Makes a world current for its lifetime, restoring the previous one after.
class WorldScope {
public:
    explicit WorldScope(World& w);
    ~WorldScope();
    WorldScope(const WorldScope&) = delete;
    WorldScope& operator=(const WorldScope&) = delete;

private:
    World* previous_;
};

template <class T>
T& World::Singleton() {
    if (T* found = FindSingleton<T>()) return *found;
    std::shared_ptr<T> p;
    if constexpr (std::is_constructible_v<T, World&>) p = std::make_shared<T>(*this);
    else p = std::make_shared<T>();
    T* raw = p.get();
    singletons_.push_back({typeid(T), std::static_pointer_cast<void>(p)});
    singletonIndex_[typeid(T)] = raw;
    return *raw;
}

template <class T>
T* World::FindSingleton() const {
    // Services are looked up per object and step: the last world's answer
    // per type skips the map (singletons live as long as their world's set).
    static struct {
        uint64_t serial = 0;
        T* value = nullptr;
    } last;
    if (last.serial == singletonSerial_) return last.value;
    auto it = singletonIndex_.find(typeid(T));
    if (it == singletonIndex_.end()) return nullptr;
    last = {singletonSerial_, static_cast<T*>(it->second)};
    return last.value;
}

template <class T>
T* World::FindObjectOfType(bool includeInactive) const {
    for (Component* c : behaviours_)
        if (c && (includeInactive || c->isActiveAndEnabled()))
            if (auto* t = dynamic_cast<T*>(c)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> World::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (Component* c : behaviours_)
        if (c && (includeInactive || c->isActiveAndEnabled()))
            if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    return out;
}

}  // namespace engine
