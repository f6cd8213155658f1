#pragma once
// What the frame asks of the network session (KTNetworkManager, in the net
// folder): the peer's role, readiness, spawning and scene changes. The session object
// fills ServiceSlot<INetworkManager> when it starts.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/net/NetworkConnection.h"
#include "frame/events/EventDispatcher.h"
#include "frame/ports/ServiceSlot.h"

namespace engine {
class GameObject;
}

namespace game {

// A connection by its number on the host (0 is the host's own); none on a
// guest's copies.
inline constexpr int kNoConnection = -1;

// A list of callbacks taking a connection. A callback is an object and one
// of its methods; adding an equal one again keeps one, removing takes out
// the equal one.
class ConnectionEvent {
public:
    using Fn = std::function<void(const engine::NetworkConnectionPtr&)>;

    template <class C, class B>
    void Add(C* target, void (B::*fn)(const engine::NetworkConnectionPtr&)) {
        B* self = static_cast<B*>(target);
        Insert(EventDispatcher::KeyOf(self, fn), [self, fn](const engine::NetworkConnectionPtr& c) { (self->*fn)(c); });
    }
    template <class C, class B>
    void Remove(C* target, void (B::*fn)(const engine::NetworkConnectionPtr&)) {
        Erase(EventDispatcher::KeyOf(static_cast<B*>(target), fn));
    }
    // Calls every callback, in the order added; one that fails is logged and
    // the others still run. Callbacks added or removed meanwhile count from
    // the next raise.
    void Raise(const engine::NetworkConnectionPtr& conn) const;
    size_t size() const { return callbacks_.size(); }

private:
    void Insert(const EventDispatcher::ListenerKey& key, Fn fn);
    void Erase(const EventDispatcher::ListenerKey& key);
    std::vector<std::pair<EventDispatcher::ListenerKey, Fn>> callbacks_;
};

class INetworkManager {
public:
    virtual ~INetworkManager() = default;

    // Raised on the host after it accepted a connection / when it lost one;
    // on the local client after it connected to a host / when its connection
    // to the host was lost.
    ConnectionEvent OnServerConnectEvent;
    ConnectionEvent OnServerDisconnectEvent;
    ConnectionEvent OnClientConnectEvent;
    ConnectionEvent OnClientDisconnectEvent;

    // This peer hosts the session (the server is active).
    virtual bool IsServerActive() const = 0;
    // This peer runs a network client (the host's own local peer does too).
    virtual bool IsClientActive() const = 0;
    // On the host: every connection is ready and the local connection object
    // exists. Always true on a guest.
    virtual bool IsClientsReady() const = 0;
    // The host runs with fewer than two connections.
    virtual bool IsSinglePlayer() const = 0;
    // Spawns the object on every peer, owned by the connection.
    virtual void Spawn(engine::GameObject* go, int connectionId) = 0;
    // Host: every peer loads the scene; each connection is ready again once
    // it has.
    virtual void ServerChangeScene(const std::string& sceneName) = 0;
    // Host: takes the object off the network on every peer; the host keeps
    // its own (a pooled object is reused), the guests drop their copies.
    virtual void UnSpawn(engine::GameObject* go) = 0;
    // The hub's restart of the local session: stops the running client, then
    // the host; the local connection object goes with them.
    virtual void StopSession() {}
    // Starts a host taking at most that many connections; false if it did not start.
    // With more than one it listens on SessionPort() for guests.
    virtual bool StartLocalHost(int /*maxConnections*/) { return false; }
    // Starts a client towards the address ("tcp4://192.168.1.20:7777");
    // false (logged) when it does not read or a client runs already. Success
    // or failure of the connection comes as OnClientConnectEvent /
    // OnClientDisconnectEvent.
    virtual bool JoinAddress(const std::string& /*address*/) { return false; }
    // Stops the server side (and the host's own client with it) when it runs.
    virtual void StopHostSide() {}
    // Stops the client when it runs.
    virtual void StopClientSide() {}
    // The TCP port of the session (7777 unless --port).
    virtual uint16_t SessionPort() const { return 7777; }
    // The session was asked for on the command line: the hub keeps it.
    virtual bool IsRequestedSession() const { return false; }

    static INetworkManager* Instance() { return ServiceSlot<INetworkManager>::Get(); }
};

// Whether this peer is the host; false without a session.
inline bool IsNetworkServer() {
    const INetworkManager* n = INetworkManager::Instance();
    return n && n->IsServerActive();
}

// A client without a server: the peer that joined. Without a session a peer
// is no guest: it takes the host's path, having nobody to wait for.
inline bool IsNetworkGuest() {
    const INetworkManager* n = INetworkManager::Instance();
    return n && !n->IsServerActive() && n->IsClientActive();
}

// Un-spawns a networked object, on the host only: the guest's copy goes
// when the host's word arrives. Pooled and self-ending objects call it as
// they are deactivated or destroyed.
void UnSpawnOnHost(engine::GameObject& go);

// Every connection is ready; without a session there is nobody to wait for.
inline bool IsClientsReady() {
    const INetworkManager* n = INetworkManager::Instance();
    return !n || n->IsClientsReady();
}

}  // namespace game
