#pragma once
// The synchronous event bus between the parts of the game. A sender raises a
// record derived from Event; every listener subscribed to exactly that record
// type runs at once, in subscription order, before Raise returns.
//
// A listener is a target object and one of its member functions; two made
// from the same target and function are equal, so subscribers build a fresh
// one to subscribe and to unsubscribe:
//   EventDispatcher::Instance().AddListener(this, &LootManager::OnCoinDrop);
//   EventDispatcher::Instance().RemoveListener(this, &LootManager::OnCoinDrop);
// Whatever subscribes must unsubscribe before it goes: the dispatcher keeps
// the target's address, not a handle.

#include <array>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "frame/events/Event.h"

namespace game {

class EventDispatcher {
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
        EventDelegate(C* target, void (C::*fn)(T&)) : key(MakeKey<C>(target, fn)), call([target, fn](T& e) { (target->*fn)(e); }) {}
        template <class C>
        EventDelegate(C* target, void (C::*fn)(const T&)) : key(MakeKey<C>(target, fn)), call([target, fn](T& e) { (target->*fn)(e); }) {}

        ListenerKey key;
        std::function<void(T&)> call;
    };

    // The current world's dispatcher, made on first use.
    static EventDispatcher& Instance();

    // An equal listener already subscribed is left as it is (called once).
    template <class T>
    void AddListener(EventDelegate<T> d) {
        if (delegateLookup.count(d.key)) return;
        auto wrapper = std::make_shared<Wrapper>([call = std::move(d.call)](Event& e) { call(static_cast<T&>(e)); });
        delegateLookup.emplace(d.key, wrapper);
        delegates[typeid(T)].push_back(std::move(wrapper));
    }
    template <class T>
    void RemoveListener(const EventDelegate<T>& d) {
        auto it = delegateLookup.find(d.key);
        if (it == delegateLookup.end()) return;
        auto list = delegates.find(typeid(T));
        if (list != delegates.end()) {
            auto& v = list->second;
            for (auto w = v.begin(); w != v.end(); ++w)
                if (*w == it->second) {
                    v.erase(w);
                    break;
                }
            if (v.empty()) delegates.erase(list);
        }
        delegateLookup.erase(it);
    }
    // The same, from a target and a member function of it (or of a base).
    template <class C, class B, class T>
    void AddListener(C* target, void (B::*fn)(T&)) {
        AddListener(EventDelegate<std::remove_const_t<T>>(static_cast<B*>(target), fn));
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

private:
    using Wrapper = std::function<void(Event&)>;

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

    std::unordered_map<std::type_index, std::vector<std::shared_ptr<Wrapper>>> delegates;
    std::map<ListenerKey, std::shared_ptr<Wrapper>> delegateLookup;
};

}  // namespace game
