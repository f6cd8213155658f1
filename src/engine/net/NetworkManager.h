#pragma once
// The session manager: starts and stops a host, a server or a client,
// accepts connections up to a limit, makes one player object per connection
// from a template, and leads scene changes that every peer follows. The game
// derives its own session object from it and overrides the hooks; each
// default is what the comment says, so an override calls the base first
// unless it means to replace that (Awake and OnDestroy included).
//
// Put it on an object kept across scene loads; one per world. Everything
// (connections, messages, hooks) runs on the main thread, in the world's
// FrameBegin phase, except what the Start and Stop calls do at once.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Signal.h"
#include "engine/net/NetworkConnection.h"
#include "engine/net/NetworkTransport.h"

namespace engine {

class GameObject;
struct Scene;

enum class NetworkManagerMode { Offline, ServerOnly, ClientOnly, Host };

class NetworkManager : public Component {
public:
    NetworkManager();
    ~NetworkManager() override;

    // The current world's manager (nullptr if none).
    static NetworkManager* singleton();

    // --- settings ------------------------------------------------------------
    // Connections the host accepts, its own local connection included (a
    // single player is a host with a limit of 1 and listens on no port).
    int maxConnections = 4;
    std::string networkAddress = "localhost";
    uint16_t networkPort = kDefaultNetworkPort;
    // Template of every connection's player object; empty for none.
    std::string playerPrefab;
    // Make the player object once a client is ready.
    bool autoCreatePlayer = true;
    // The transport for hosting and joining (TCP unless set before starting).
    void SetTransport(std::shared_ptr<NetworkTransport> t) { transport_ = std::move(t); }
    NetworkTransport& transport();

    // --- sessions ------------------------------------------------------------
    bool StartHost();
    bool StartServer();
    // Joins networkAddress:networkPort, or the address given
    // ("tcp4://host:7777" or host[:port]). A failed attempt is reported
    // through OnClientDisconnect on a later frame.
    bool StartClient();
    bool StartClient(std::string_view address);
    void StopHost();
    void StopServer();
    void StopClient();
    NetworkManagerMode mode() const;
    bool isNetworkActive() const { return mode() != NetworkManagerMode::Offline; }

    // Host: makes every peer load the scene; each client reports ready once
    // it has loaded it. Connections are not ready in between.
    void ServerChangeScene(std::string_view sceneName);
    // The scene the host last changed to ("" before any change).
    const std::string& networkSceneName() const { return networkSceneName_; }

    // --- hooks -----------------------------------------------------------------
    virtual void OnStartHost() {}
    virtual void OnStopHost() {}
    // Host or server: the server side has started / is stopping.
    virtual void OnStartServer() {}
    virtual void OnStopServer() {}
    // Every start of the local client (on the host too), before it connects.
    virtual void OnStartClient() {}
    virtual void OnStopClient() {}
    // Host: a connection was accepted (the host's own local one included).
    virtual void OnServerConnect(const NetworkConnectionPtr& /*conn*/) {}
    // Host: a connection was lost. Default: destroys every object it owns.
    virtual void OnServerDisconnect(const NetworkConnectionPtr& conn);
    // Host: a client has loaded the scene. Default: marks it ready, which
    // sends it every spawned object.
    virtual void OnServerReady(const NetworkConnectionPtr& conn);
    // Host: a client asks for its player object. Default: builds playerPrefab
    // and spawns it as the connection's player.
    virtual void OnServerAddPlayer(const NetworkConnectionPtr& conn);
    // Host: the scene of ServerChangeScene has loaded and its networked
    // objects are spawned.
    virtual void OnServerSceneChanged(const std::string& /*sceneName*/) {}
    // Client: connected to the host. Default: unless a scene change is
    // pending, reports ready and asks for the player object.
    virtual void OnClientConnect(const NetworkConnectionPtr& conn);
    // Client: this peer has told the host that it is ready.
    virtual void OnClientReady(const NetworkConnectionPtr& /*conn*/) {}
    // Client: the connection to the host was lost or could not be made (this
    // peer's networked copies are already gone).
    virtual void OnClientDisconnect(const NetworkConnectionPtr& /*conn*/) {}
    // Client: the host asked for a scene, which starts loading now.
    virtual void OnClientChangeScene(const std::string& /*sceneName*/) {}
    // Client: that scene has loaded. Default: reports ready and asks for the
    // player object if this connection has none.
    virtual void OnClientSceneChanged(const NetworkConnectionPtr& conn);

    void Awake() override;
    void OnDestroy() override;

private:
    friend class NetworkClient;
    void OnSceneLoaded(const Scene& scene);
    // A client's default step once its scene is there.
    void ReadyAndAddPlayer(const NetworkConnectionPtr& conn);
    // Gives the active scene's networked objects their scene ids, once.
    void EnsureSceneIds();

    std::shared_ptr<NetworkTransport> transport_;
    std::string networkSceneName_;
    bool serverLoadingScene_ = false;
    ConnectionId sceneLoadedConn_ = 0;
    int sceneIdsFor_ = -1;
};

}  // namespace engine
