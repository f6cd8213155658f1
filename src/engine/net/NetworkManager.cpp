/*
 * Runs a session by steering the world's NetworkServer and NetworkClient, which are looked up as
 * singletons when needed rather than kept here. A start readies the transport and the active
 * scene's ids, and runs the game's hooks through Guarded. A scene change has two halves:
 * ServerChangeScene records the name and begins the load, and OnSceneLoaded compares each loaded
 * scene with that name to complete it. A client's default path ends in ReadyAndAddPlayer, reached
 * on connecting or, when a scene is pending, once that scene has loaded.
 */
#include "engine/net/NetworkManager.h"

#include <exception>

#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkServer.h"
#include "engine/net/NetworkWriterPool.h"
#include "engine/net/TcpTransport.h"

namespace engine {

namespace {

// Kept as a singleton of the world, so singleton() answers for the current world and each world
// can have its own manager.
struct ManagerSlot {
    Ref<NetworkManager> manager;
};


}  // namespace

NetworkManager::NetworkManager() = default;
NetworkManager::~NetworkManager() = default;

NetworkManager* NetworkManager::singleton() {
    World* w = World::Current();
    if (!w) return nullptr;
    auto* slot = w->FindSingleton<ManagerSlot>();
    return slot ? slot->manager.get() : nullptr;
}

void NetworkManager::Awake() {
    auto& slot = world().Singleton<ManagerSlot>();
    if (slot.manager && slot.manager.get() != this)
        Log::Warning("Network: a second NetworkManager on '{}'; the first stays in charge", gameObject().name());
    else slot.manager = MakeRef(this);
    world().DontDestroyOnLoad(&gameObject());
    sceneLoadedConn_ =
        world().scenes().sceneLoaded.Connect([this](const Scene& s, LoadSceneMode) { OnSceneLoaded(s); });
}

void NetworkManager::OnDestroy() {
    // Disconnected first because the handler captures this. StopHost then suits any mode, since
    // the stop calls return early for a side that is not active.
    world().scenes().sceneLoaded.Disconnect(sceneLoadedConn_);
    StopHost();
    if (auto* slot = world().FindSingleton<ManagerSlot>(); slot && slot->manager.get() == this) slot->manager.reset();
}

NetworkTransport& NetworkManager::transport() {
    if (!transport_) transport_ = std::make_shared<TcpTransport>();
    return *transport_;
}

NetworkManagerMode NetworkManager::mode() const {
    auto* server = world().FindSingleton<NetworkServer>();
    auto* client = world().FindSingleton<NetworkClient>();
    bool s = server && server->active();
    bool c = client && client->active();
    // Host needs the client to be the server's local one; an active server beside a client that is
    // not local counts as ServerOnly.
    if (s && c && client->isLocal()) return NetworkManagerMode::Host;
    if (s) return NetworkManagerMode::ServerOnly;
    if (c) return NetworkManagerMode::ClientOnly;
    return NetworkManagerMode::Offline;
}

void NetworkManager::EnsureSceneIds() {
    const Scene& active = world().scenes().GetActiveScene();
    // Handles are compared, not names. OnSceneLoaded records the handle too, so a start after a
    // load does not assign the ids again.
    if (sceneIdsFor_ == active.handle) return;
    NetworkIdentity::AssignSceneIds(world(), active);
    sceneIdsFor_ = active.handle;
}

bool NetworkManager::StartServer() {
    auto& server = world().Singleton<NetworkServer>();
    if (server.active()) {
        Log::Warning("Network: a server is already running");
        return false;
    }
    // Called for its side effect: it creates the default transport, so that transport_ is set when
    // it is passed to Start.
    transport();
    networkSceneName_.clear();
    serverLoadingScene_ = false;
    if (!server.Start(transport_, networkPort, maxConnections, this)) return false;
    // The ids must be there before SpawnSceneObjects, because guests match scene objects by them.
    // OnStartServer runs in between, before the scene's objects are spawned.
    EnsureSceneIds();
    Guarded("OnStartServer", this, [&] { OnStartServer(); });
    server.SpawnSceneObjects();
    return true;
}

bool NetworkManager::StartHost() {
    auto& client = world().Singleton<NetworkClient>();
    if (client.active()) {
        Log::Warning("Network: a client is already running");
        return false;
    }
    // The server comes first because ConnectLocal needs it; if it fails to start, no host or
    // client hook runs. The hooks come in the order OnStartServer, OnStartHost, OnStartClient, and
    // then the local client connects.
    if (!StartServer()) return false;
    Guarded("OnStartHost", this, [&] { OnStartHost(); });
    Guarded("OnStartClient", this, [&] { OnStartClient(); });
    client.ConnectLocal(world().Singleton<NetworkServer>(), this);
    return true;
}

bool NetworkManager::StartClient() {
    std::string address = networkAddress;
    if (address.find("://") == std::string::npos && address.find(':') == std::string::npos)
        address += ":" + std::to_string(networkPort);
    return StartClient(address);
}

bool NetworkManager::StartClient(std::string_view address) {
    auto parsed = NetworkAddress::Parse(address);
    if (!parsed) {
        Log::Error("Network: '{}' is not an address to join", address);
        return false;
    }
    auto& client = world().Singleton<NetworkClient>();
    if (client.active()) {
        Log::Warning("Network: a client is already running");
        return false;
    }
    transport();
    EnsureSceneIds();
    // The hook runs before Connect gives its result, so a false return does not imply that
    // OnStartClient was skipped.
    Guarded("OnStartClient", this, [&] { OnStartClient(); });
    return client.Connect(transport_, *parsed, this);
}

void NetworkManager::StopClient() {
    auto* client = world().FindSingleton<NetworkClient>();
    if (!client || !client->active()) return;
    client->Disconnect();
    // Runs after the disconnect, whereas OnStopServer runs before its server stops and can still
    // use it.
    Guarded("OnStopClient", this, [&] { OnStopClient(); });
}

void NetworkManager::StopServer() {
    auto* server = world().FindSingleton<NetworkServer>();
    if (!server || !server->active()) return;
    Guarded("OnStopServer", this, [&] { OnStopServer(); });
    server->Stop();
    serverLoadingScene_ = false;
    // The host's own client has nothing left to be a client of.
    if (auto* client = world().FindSingleton<NetworkClient>(); client && client->isLocal()) StopClient();
}

void NetworkManager::StopHost() {
    // The mode has to be read before anything stops, as it would no longer be Host afterwards. On
    // a guest this hook is skipped, StopServer returns at once and StopClient does the work.
    if (mode() == NetworkManagerMode::Host) Guarded("OnStopHost", this, [&] { OnStopHost(); });
    // The server first: stopping on purpose reports no lost connections.
    StopServer();
    StopClient();
}

void NetworkManager::ServerChangeScene(std::string_view sceneName) {
    auto* server = world().FindSingleton<NetworkServer>();
    if (!server || !server->active()) {
        Log::Warning("Network: the scene change to '{}' needs a running host", sceneName);
        return;
    }
    if (!world().scenes().Exists(sceneName)) {
        Log::Error("Network: can't change to the scene '{}': no such scene", sceneName);
        return;
    }
    // The name and the flag are set before the load begins, since OnSceneLoaded needs both to
    // recognise the scene as the one asked for.
    networkSceneName_ = std::string(sceneName);
    serverLoadingScene_ = true;
    server->SetAllClientsNotReady();
    server->AllowOneMoreReadyEach();
    if (auto* client = world().FindSingleton<NetworkClient>(); client && client->isLocal()) {
        // The host's own client is put straight into the pending state, so that OnSceneLoaded
        // finds a matching pendingScene_ and calls FinishSceneChange for it.
        client->ready_ = false;
        client->pendingScene_ = networkSceneName_;
    }
    auto w = NetworkWriterPool::Get();
    w->WriteByte(uint8_t(NetworkMessage::Scene));
    w->WriteString(networkSceneName_);
    server->SendToAllRemote(w->data());
    world().scenes().LoadSceneAsync(sceneName);
}

void NetworkManager::OnSceneLoaded(const Scene& scene) {
    NetworkIdentity::AssignSceneIds(world(), scene);
    sceneIdsFor_ = scene.handle;
    auto* server = world().FindSingleton<NetworkServer>();
    if (server && server->active()) {
        // Spawning comes before the hook and before the local client's FinishSceneChange, so both
        // find the new scene's objects already handled by the server. A scene other than the
        // awaited one is spawned as well, but leaves the change pending.
        server->SpawnSceneObjects();
        if (serverLoadingScene_ && scene.name == networkSceneName_) {
            // Cleared before the hook, so that a hook calling ServerChangeScene again does not
            // have its new flag wiped.
            serverLoadingScene_ = false;
            Guarded("OnServerSceneChanged", this, [&] { OnServerSceneChanged(scene.name); });
        }
    }
    auto* client = world().FindSingleton<NetworkClient>();
    if (client && client->active() && client->pendingScene_ == scene.name) client->FinishSceneChange();
}

void NetworkManager::OnServerDisconnect(const NetworkConnectionPtr& conn) {
    if (auto* server = world().FindSingleton<NetworkServer>()) server->DestroyPlayerForConnection(conn);
}

void NetworkManager::OnServerReady(const NetworkConnectionPtr& conn) {
    if (auto* server = world().FindSingleton<NetworkServer>()) server->SetClientReady(conn);
}

void NetworkManager::OnServerAddPlayer(const NetworkConnectionPtr& conn) {
    auto* server = world().FindSingleton<NetworkServer>();
    if (!server || playerPrefab.empty()) return;
    const Template* t = world().FindTemplate(playerPrefab);
    if (!t) {
        Log::Error("Network: the player template '{}' does not exist", playerPrefab);
        return;
    }
    GameObject* go = world().Instantiate(*t);
    // The object is built before the server accepts it, so a refusal has to destroy it or it would
    // stay in the world without an owner.
    if (!server->AddPlayerForConnection(conn, *go)) world().Destroy(go);
}

void NetworkManager::OnClientConnect(const NetworkConnectionPtr& conn) {
    auto* client = world().FindSingleton<NetworkClient>();
    // While a scene change is pending nothing is reported; OnClientSceneChanged takes the same
    // step later.
    if (client && !client->isChangingScene()) ReadyAndAddPlayer(conn);
}

void NetworkManager::OnClientSceneChanged(const NetworkConnectionPtr& conn) { ReadyAndAddPlayer(conn); }

void NetworkManager::ReadyAndAddPlayer(const NetworkConnectionPtr&) {
    auto* client = world().FindSingleton<NetworkClient>();
    if (!client || !client->isConnected()) return;
    if (!client->ready()) client->Ready();
    // The ready report and the player request are separate: after a later scene change the client
    // reports ready again, but asks for no second player while playerRequested_ is set.
    if (autoCreatePlayer && !playerPrefab.empty() && !client->playerRequested_) {
        client->playerRequested_ = true;
        client->AddPlayer();
    }
}

}  // namespace engine
