/*
 * Delivers events to listeners by exact type and tracks who still holds each subscription. Every
 * listener has one shared Entry, found by key in delegateLookup and by event type in delegates;
 * Insert and Erase keep the two in step. Subscription handles hold the entry weakly and count
 * themselves in it, and the last one released erases it.
 */
#include "frame/events/EventDispatcher.h"

#include <algorithm>

#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace game {

// Handles may outlive the dispatcher: Reset checks this flag before it follows the entry's owner
// pointer.
EventDispatcher::~EventDispatcher() {
    // A delivery in progress may still hold an entry; nothing may let go of it here any more.
    for (auto& [key, entry] : delegateLookup) entry->subscribed = false;
}

EventDispatcher& EventDispatcher::Instance() {
    if (engine::World* w = engine::World::Current()) return w->Singleton<EventDispatcher>();
    // Outside any world nothing can listen; a detached dispatcher keeps a
    // stray call harmless.
    static EventDispatcher detached;
    engine::Log::Warning("EventDispatcher used outside a world");
    return detached;
}

EventDispatcher::Added EventDispatcher::Insert(std::type_index eventType, const ListenerKey& key,
                                               const std::type_info& targetType, std::function<void(Event&)> call) {
    Added added;
    auto it = delegateLookup.find(key);
    // A known key returns its existing entry and the new call is dropped, so a listener added
    // twice is still called once per raise.
    if (it != delegateLookup.end()) {
        added.entry_ = it->second;
        return added;
    }
    auto entry = std::make_shared<Entry>();
    entry->owner = this;
    entry->key = key;
    entry->eventType = eventType;
    entry->targetType = &targetType;
    entry->call = std::move(call);
    delegateLookup.emplace(key, entry);
    delegates[eventType].push_back(entry);
    added.entry_ = entry;
    return added;
}

void EventDispatcher::Erase(const ListenerKey& key) {
    auto it = delegateLookup.find(key);
    if (it == delegateLookup.end()) return;
    std::shared_ptr<Entry> entry = std::move(it->second);
    delegateLookup.erase(it);
    entry->subscribed = false;
    auto list = delegates.find(entry->eventType);
    if (list == delegates.end()) return;
    auto& v = list->second;
    v.erase(std::remove(v.begin(), v.end(), entry), v.end());
    if (v.empty()) delegates.erase(list);
}

void EventDispatcher::Raise(Event& e) {
    // Looks up the dynamic type, so listeners to a base event type do not hear a derived one.
    auto it = delegates.find(typeid(e));
    if (it == delegates.end()) return;
    // Listeners may subscribe or unsubscribe while being called, which would invalidate a loop
    // over the live list. One added now first hears the next raise.
    const std::vector<std::shared_ptr<Entry>> snapshot = it->second;
    for (const auto& entry : snapshot)
        engine::Guarded("Listener", engine::Culprit::Listener(*entry->targetType, typeid(e)), [&] { entry->call(e); });
}

EventDispatcher::Subscription::Subscription(const Added& a) : entry_(a.entry_) {
    if (auto e = entry_.lock(); e && e->subscribed) ++e->holders;
    else entry_.reset();
}

EventDispatcher::Subscription& EventDispatcher::Subscription::operator=(Subscription&& o) noexcept {
    // Resetting on self-assignment would give up the very share being kept. A move passes the
    // share on, so the count stays the same.
    if (this != &o) {
        Reset();
        entry_ = std::move(o.entry_);
        o.entry_.reset();
    }
    return *this;
}

void EventDispatcher::Subscription::Reset() {
    auto e = entry_.lock();
    entry_.reset();
    // With two holders the first release leaves 1 and the listener stays; the second reaches 0 and
    // erases it.
    if (e && e->subscribed && --e->holders == 0) e->owner->Erase(e->key);
}

bool EventDispatcher::Subscription::active() const {
    auto e = entry_.lock();
    return e && e->subscribed;
}

}  // namespace game
