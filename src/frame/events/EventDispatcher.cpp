#include "frame/events/EventDispatcher.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/TypeName.h"
#include "engine/core/World.h"

namespace game {
namespace {

std::string EventName(const Event& e) { return engine::TypeName(typeid(e)); }

}  // namespace

EventDispatcher& EventDispatcher::Instance() {
    if (engine::World* w = engine::World::Current()) return w->Singleton<EventDispatcher>();
    // Outside any world nothing can listen; a detached dispatcher keeps a
    // stray call harmless.
    static EventDispatcher detached;
    engine::Log::Warning("EventDispatcher used outside a world");
    return detached;
}

void EventDispatcher::Raise(Event& e) {
    auto it = delegates.find(typeid(e));
    if (it == delegates.end()) return;
    const std::vector<std::shared_ptr<Wrapper>> snapshot = it->second;
    for (const auto& w : snapshot) {
        try {
            (*w)(e);
        } catch (const std::exception& ex) {
            engine::Log::Error("A listener of {} failed: {}", EventName(e), ex.what());
        } catch (...) {
            engine::Log::Error("A listener of {} failed", EventName(e));
        }
    }
}

}  // namespace game
