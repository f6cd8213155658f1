/*
 * Forwards a component's requests to its object and world, and names classes for logs and game
 * rules. A component must be attached to an object before its world, transform or routines are
 * used.
 */
#include "engine/core/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <mutex>
#include <typeindex>
#include <unordered_map>
#include <typeinfo>

#include "engine/core/TypeName.h"
#include "engine/core/World.h"

namespace engine {

Transform& Component::transform() const { return gameObject_->transform(); }
World& Component::world() const { return gameObject_->world(); }

bool Component::isActiveAndEnabled() const { return enabled_ && gameObject_ && gameObject_->activeInHierarchy(); }

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    // The flag changes before the world is told, so hooks see the new value. On an inactive object
    // or before Awake only the flag is kept.
    enabled_ = on;
    World& w = world();
    if (!gameObject_->activeInHierarchy() || !awoken_) return;
    if (on) w.EnableComponent(*this);
    else w.DisableComponent(*this);
}

RoutineHandle Component::StartRoutine(Routine r) { return world().routines().Start(this, std::move(r)); }

void Component::StopAllRoutines() { world().routines().StopAllOf(*this); }

std::string Component::TypeName() const { return engine::TypeName(typeid(*this)); }

// Demangled once per class: game rules ask for class names (a creature
// checking its add-ons) many times a frame.
std::string TypeName(const std::type_info& t) {
    static std::mutex mutex;
    static std::unordered_map<std::type_index, std::string> names;
    // The lock covers both lookup and insertion, and the name is returned as a copy.
    std::lock_guard lock(mutex);
    auto [it, added] = names.try_emplace(std::type_index(t));
    if (added) {
        int status = 0;
        char* d = abi::__cxa_demangle(t.name(), nullptr, nullptr, &status);
        it->second = (status == 0 && d) ? d : t.name();
        // The demangler allocates with malloc, hence free; on failure the raw name is stored.
        std::free(d);
    }
    return it->second;
}

}  // namespace engine
