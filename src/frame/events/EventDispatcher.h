#pragma once
// The synchronous event bus between the parts of the game. A sender raises a
// record derived from Event; every listener subscribed to exactly that record
// type runs at once, in subscription order, before Raise returns.
//
// A listener is a target object and one of its member functions; two made
// from the same target and function are equal. A component keeps what
// AddListener gives back in a Subscription member, and the listener goes
// with the component:
//   EventDispatcher::Subscription onCoinDrop_;
//   onCoinDrop_ = EventDispatcher::Instance().AddListener(this, &LootManager::OnCoinDrop);
// Dropping what AddListener gives back leaves the listener subscribed; then
// the subscriber unsubscribes by hand before it goes, with a fresh equal
// listener (the dispatcher keeps the target's address, not a handle):
//   EventDispatcher::Instance().RemoveListener(this, &LootManager::OnCoinDrop);

#include <array>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "frame/events/Event.h"

namespace game {

class EventDispatcher {
    struct Entry;

public:
    // Who a listener is: its target, its member function and its event type.
    struct ListenerKey {
        const void* target = nullptr;
        std::type_index targetType = typeid(void);
        std::type_index methodType = typeid(void);
        std::array<unsigned char, 2 * sizeof(void*)> method{};
        auto operator<=>(const ListenerKey&) const = default;
    };

    // A typed listener of event type T.
    template <class T>
    struct EventDelegate {
        template <class C>
        EventDelegate(C* target, void (C::*fn)(T&))
            : key(MakeKey<C>(target, fn)), targetType(&typeid(C)), call([target, fn](T& e) { (target->*fn)(e); }) {}
        template <class C>
        EventDelegate(C* target, void (C::*fn)(const T&))
            : key(MakeKey<C>(target, fn)), targetType(&typeid(C)), call([target, fn](T& e) { (target->*fn)(e); }) {}

        ListenerKey key;
        const std::type_info* targetType;
        std::function<void(T&)> call;
    };

    // What AddListener gives back: the listener, for a Subscription to hold.
    // Dropped, it leaves the listener subscribed (a handle that removed the
    // listener as it went would undo every AddListener whose result is not kept).
    class Added {
    private:
        friend class EventDispatcher;
        std::weak_ptr<Entry> entry_;
    };

    // Holds a listener while it lives: the listener is removed when the last
    // Subscription holding it goes (so adding an equal listener twice and
    // keeping both, it stays until both go), or at once by RemoveListener,
    // after which its subscriptions hold nothing. Outliving the dispatcher
    // (its world) is harmless.
    class Subscription {
    public:
        Subscription() = default;
        Subscription(const Added& a);  // NOLINT: `sub = d.AddListener(...)` reads plainly
        Subscription(Subscription&& o) noexcept : entry_(std::move(o.entry_)) { o.entry_.reset(); }
        Subscription& operator=(Subscription&& o) noexcept;
        Subscription(const Subscription&) = delete;
        Subscription& operator=(const Subscription&) = delete;
        ~Subscription() { Reset(); }

        // Lets go of the listener now.
        void Reset();
        // True while the listener is subscribed and held by this.
        bool active() const;

    private:
        std::weak_ptr<Entry> entry_;
    };

    EventDispatcher() = default;
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // The current world's dispatcher, made on first use.
    static EventDispatcher& Instance();

    // An equal listener already subscribed is left as it is (called once);
    // what comes back then refers to that one.
    template <class T>
    Added AddListener(EventDelegate<T> d) {
        return Insert(typeid(T), d.key, *d.targetType, [call = std::move(d.call)](Event& e) { call(static_cast<T&>(e)); });
    }
    template <class T>
    void RemoveListener(const EventDelegate<T>& d) {
        Erase(d.key);
    }
    // The same, from a target and a member function of it (or of a base).
    template <class C, class B, class T>
    Added AddListener(C* target, void (B::*fn)(T&)) {
        return AddListener(EventDelegate<std::remove_const_t<T>>(static_cast<B*>(target), fn));
    }
    template <class C, class B, class T>
    void RemoveListener(C* target, void (B::*fn)(T&)) {
        RemoveListener(EventDelegate<std::remove_const_t<T>>(static_cast<B*>(target), fn));
    }

    // Delivers e to the listeners of its exact run-time type, never to those
    // of a base type. The list is taken when the delivery starts: a listener
    // added meanwhile first hears the next raise, one removed meanwhile is
    // still called in this one if its turn had not come. A listener may raise
    // further events, which are delivered completely before this delivery
    // goes on. A failure escaping a listener is logged and the remaining
    // listeners still run.
    void Raise(Event& e);
    void Raise(Event&& e) { Raise(static_cast<Event&>(e)); }

    // Subscribed listeners over all event types.
    size_t DelegateLookupCount() const { return delegateLookup.size(); }

    // The identity of a listener made from this target and method, for other
    // callback lists that compare listeners the same way.
    template <class C, class M>
    static ListenerKey KeyOf(C* target, M fn) {
        return MakeKey<C>(target, fn);
    }

private:
    struct Entry {
        EventDispatcher* owner = nullptr;
        ListenerKey key;
        std::type_index eventType = typeid(void);
        const std::type_info* targetType = nullptr;
        std::function<void(Event&)> call;
        int holders = 0;  // Subscriptions holding it
        bool subscribed = true;
    };

    Added Insert(std::type_index eventType, const ListenerKey& key, const std::type_info& targetType,
                 std::function<void(Event&)> call);
    void Erase(const ListenerKey& key);

    template <class C, class M>
    static ListenerKey MakeKey(C* target, M fn) {
        static_assert(sizeof(M) <= sizeof(ListenerKey::method), "member function pointer too large");
        ListenerKey k;
        k.target = target;
        k.targetType = typeid(C);
        k.methodType = typeid(M);
        std::memcpy(k.method.data(), &fn, sizeof(M));
        return k;
    }

    std::unordered_map<std::type_index, std::vector<std::shared_ptr<Entry>>> delegates;
    std::map<ListenerKey, std::shared_ptr<Entry>> delegateLookup;
};

}  // namespace game
