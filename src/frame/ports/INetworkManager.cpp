/*
 * Connection callbacks live in a duplicate-free list that is raised from a copy, and un-spawning
 * reaches the session only on the host.
 */
#include "frame/ports/INetworkManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Guard.h"
#include "engine/net/NetworkIdentity.h"

namespace game {

void ConnectionEvent::Insert(const EventDispatcher::ListenerKey& key, Fn fn) {
    for (const auto& [k, f] : callbacks_)
        if (k == key) return;
    callbacks_.emplace_back(key, std::move(fn));
}

void ConnectionEvent::Erase(const EventDispatcher::ListenerKey& key) {
    std::erase_if(callbacks_, [&](const auto& c) { return c.first == key; });
}

void ConnectionEvent::Raise(const engine::NetworkConnectionPtr& conn) const {
    // Walking a copy keeps the iterators valid when a callback adds or removes entries in
    // callbacks_.
    auto snapshot = callbacks_;
    for (const auto& callback : snapshot) engine::Guarded("Connection event", [&] { callback.second(conn); });
}

void UnSpawnOnHost(engine::GameObject& go) {
    // IsNetworkServer is false without a session, so the Instance pointer used below is not null.
    if (!IsNetworkServer() || !go.GetComponent<engine::NetworkIdentity>()) return;
    INetworkManager::Instance()->UnSpawn(&go);
}

}  // namespace game
