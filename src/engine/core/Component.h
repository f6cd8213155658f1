#pragma once
// The base of every behaviour attached to a GameObject.
//
// Hooks, and when the world calls them:
//  - Awake: once, when the object first becomes active in the hierarchy
//    (at once for a component added to an active object; for a template,
//    after the whole template is built). Other components of the object exist.
//  - OnEnable / OnDisable: each time the component becomes (or stops being)
//    enabled while its object is active in the hierarchy.
//  - Start: once, before the component's first Update, at the start of the
//    frame after it was first enabled (a component made during a frame starts
//    on the next one).
//  - FixedUpdate: every fixed step (0.02 s of scaled time; none while time
//    scale is 0), before physics. Use Time::fixedDeltaTime().
//  - Update: every frame. Use Time::deltaTime(), never the wall clock, or
//    pausing breaks.
//  - LateUpdate: every frame after every Update and every routine step.
//  - OnDestroy: once, at the end of the frame of Destroy, after OnDisable.
//    Do not start routines here.
//  - Trigger and collision hooks: after the physics step that began, kept or
//    ended the contact; delivered to the components of the collider's object
//    and of its body's object.
//  - OnApplicationPause(true/false), OnApplicationQuit: the process goes to
//    the background / returns, or is about to end.

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class World;
class Collider2D;
struct Collision2D;

// The per-frame hooks a class overrides, so that the world walks each
// component only in the passes it takes part in.
enum FrameHooks : uint8_t { kFixedUpdateHook = 1, kUpdateHook = 2, kLateUpdateHook = 4, kAllFrameHooks = 7 };

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    World& world() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;

    // Routines owned by this component: stopped when its object is
    // deactivated or destroyed (disabling the component alone does not).
    RoutineHandle StartRoutine(Routine r);
    void StopRoutine(const RoutineHandle& h) { h.Stop(); }
    void StopAllRoutines();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
    virtual void OnTriggerStay2D(Collider2D& /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D& /*other*/) {}
    virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}
    virtual void OnCollisionStay2D(const Collision2D& /*collision*/) {}
    virtual void OnCollisionExit2D(const Collision2D& /*collision*/) {}

    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

    // Name of the concrete class, for logs.
    std::string TypeName() const;

    // Makes a component of class T that the world calls only for the frame
    // hooks T overrides (one made otherwise is called for all of them).
    template <class T, class... A>
    static std::unique_ptr<T> Make(A&&... args);

protected:
    // Copies carry settings, never identity: the world gives a copy its own.
    Component(const Component& o) : Object(o), enabled_(o.enabled_), hooks_(o.hooks_) {}
    Component& operator=(const Component&) = delete;

private:
    friend class World;
    friend class GameObject;
    friend class RoutineScheduler;

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and no OnDisable since
    uint8_t hooks_ = kAllFrameHooks;
    size_t behaviourIndex_ = 0;   // slot in the world's component list
    size_t hookIndex_[3] = {};    // slots in the world's lists of FixedUpdate, Update and LateUpdate
    std::vector<std::weak_ptr<RoutineState>> routines_;
};

namespace component_detail {
// A hook found on T as Component's own is one T leaves alone.
template <class M>
constexpr bool Own(M) {
    return !std::is_same_v<M, void (Component::*)()>;
}
// The hooks T (or a base below Component) declares; a name T does not make
// plain (hidden or overloaded) counts as declared.
template <class T>
constexpr uint8_t HooksOf() {
    bool fixed = true, update = true, late = true;
    if constexpr (requires { &T::FixedUpdate; }) fixed = Own(&T::FixedUpdate);
    if constexpr (requires { &T::Update; }) update = Own(&T::Update);
    if constexpr (requires { &T::LateUpdate; }) late = Own(&T::LateUpdate);
    return uint8_t((fixed ? kFixedUpdateHook : 0) | (update ? kUpdateHook : 0) | (late ? kLateUpdateHook : 0));
}
}  // namespace component_detail

template <class T, class... A>
std::unique_ptr<T> Component::Make(A&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    static_cast<Component&>(*c).hooks_ = component_detail::HooksOf<T>();
    return c;
}

}  // namespace engine

// GameObject.h defines the template members above, once both classes are complete.
#include "engine/core/GameObject.h"
