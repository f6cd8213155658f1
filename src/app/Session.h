#pragma once
// What the app's scenes ask of the session the game always starts.

#include "engine/net/NetworkServer.h"
#include "net/KTNetworkManager.h"

namespace app {

// The host's server once it listens (a single player's too), else none.
inline engine::NetworkServer* LiveServer() {
    engine::NetworkServer* s = engine::NetworkServer::Current();
    return s && s->active() ? s : nullptr;
}

// A host that listens for a network guest keeps the second player for it.
inline bool WaitsForGuest() {
    game::KTNetworkManager* net = game::KTNetworkManager::Instance();
    return net && net->maxConnections > 1;
}

// The first network guest's connection that has finished joining, or -1.
inline int ReadyGuest() {
    engine::NetworkServer* server = LiveServer();
    if (!server) return -1;
    for (const auto& [id, conn] : server->connections())
        if (conn && !conn->isLocal() && conn->isReady()) return id;
    return -1;
}

}  // namespace app
