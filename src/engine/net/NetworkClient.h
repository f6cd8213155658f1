#pragma once
// The client side of a session, one per world (world.Singleton<NetworkClient>()):
// the connection to the host, this peer's copies of the host's networked
// objects and how they are made. On the host the client is the host's own
// local peer: it shares the host's objects and gets its calls directly.
//
// What the host sends is checked as strictly as what clients send: a frame
// that does not decode, a message only a host may receive or an unknown call
// closes the connection with a logged reason. A call or update for an object
// this peer no longer has (it may have removed its copy itself) is dropped.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "engine/net/NetworkConnection.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkMessages.h"
#include "engine/net/NetworkTransport.h"
#include "engine/net/RemoteCalls.h"

namespace engine {

class GameObject;
class NetworkManager;
class NetworkReader;
class NetworkServer;
class NetworkWriter;
class World;
struct Template;

// Makes this peer's copy of a spawned object of a template; returns the
// object (it must carry a NetworkIdentity) or nullptr.
using SpawnHandler = std::function<GameObject*(Vector3 position, AssetId assetId)>;
// Removes a copy when the host un-spawns it.
using UnSpawnHandler = std::function<void(GameObject& go)>;

class NetworkClient {
    friend class NetworkManager;
public:
    explicit NetworkClient(World& world);
    ~NetworkClient();
    NetworkClient(const NetworkClient&) = delete;
    NetworkClient& operator=(const NetworkClient&) = delete;

    static NetworkClient* Current();
    // Whether the current world runs an active client (connecting or connected).
    static bool IsActive();

    bool active() const { return active_; }
    // A host that sends nothing for timeouts.silenceSeconds is left; this
    // peer sends keep-alives (see NetworkConnection.h).
    NetworkTimeouts timeouts;
    bool isConnected() const { return connected_; }
    // The host's own local client.
    bool isLocal() const { return local_; }
    bool ready() const { return ready_; }
    const NetworkConnectionPtr& connection() const { return connection_; }
    // A scene change asked for by the host has not finished loading yet.
    bool isChangingScene() const { return !pendingScene_.empty(); }

    // Starts connecting; the manager hears of the outcome on a later poll.
    bool Connect(std::shared_ptr<NetworkTransport> transport, const NetworkAddress& address, NetworkManager* manager);
    // The host's own client: connected at once through the local connection.
    void ConnectLocal(NetworkServer& server, NetworkManager* manager);
    // Leaves the session; this peer's copies are removed (scene objects stay).
    void Disconnect();

    // Tells the host that this peer has loaded the scene.
    bool Ready();
    // Asks the host for this connection's player object.
    bool AddPlayer();

    void RegisterSpawnHandler(AssetId assetId, SpawnHandler spawn, UnSpawnHandler unspawn);
    void UnregisterSpawnHandler(AssetId assetId);
    void ClearSpawnHandlers();
    bool HasSpawnHandler(AssetId assetId) const { return handlers_.count(assetId) > 0; }

    // This peer's copy of the object with the net id (on the host: the
    // host's object), or nullptr.
    NetworkIdentity* FindSpawned(uint32_t netId) const;
    const std::map<uint32_t, Ref<NetworkIdentity>>& spawned() const { return spawned_; }

    bool SendCall(NetworkBehaviour& b, const RemoteCall& call, const NetworkWriter& args);

    // One frame's receiving; runs in the world's FrameBegin.
    void Poll();

    // Host's local client: the host's object became / stopped being one of
    // this peer's objects.
    void StartLocalObject(NetworkIdentity& id);
    void StopLocalObject(NetworkIdentity& id);
    void HandleMessage(std::span<const uint8_t> message);
    void OnIdentityDestroyed(NetworkIdentity& id);
    // Called by the manager when the scene the host asked for has loaded.
    void FinishSceneChange();

private:
    void Drop(std::string_view reason);
    void HandleLost();
    void HandleSpawn(NetworkReader& r);
    void HandleDestroy(NetworkReader& r);
    void HandleCall(NetworkReader& r, NetworkMessage kind);
    void HandleUpdate(NetworkReader& r);
    void HandleScene(NetworkReader& r);
    GameObject* MakeCopy(Vector3 position, Quaternion rotation, AssetId assetId, uint64_t sceneId);
    void RemoveCopy(NetworkIdentity& id, bool keepSceneObjects);
    void StartCopy(NetworkIdentity& id);
    const Template* FindTemplate(AssetId assetId);

    World& world_;
    bool active_ = false;
    bool connected_ = false;
    bool local_ = false;
    bool ready_ = false;
    std::shared_ptr<NetworkTransport> transport_;
    NetworkManager* manager_ = nullptr;
    NetworkConnectionPtr connection_;
    NetworkServer* server_ = nullptr;  // host's local client only
    std::map<uint32_t, Ref<NetworkIdentity>> spawned_;
    std::map<AssetId, std::pair<SpawnHandler, UnSpawnHandler>> handlers_;
    std::map<AssetId, const Template*> templateCache_;
    // The template files on the search paths by the id each registers as;
    // listed on the first miss (content does not change while running).
    std::map<AssetId, std::string> templateFiles_;
    bool templateFilesListed_ = false;
    std::string pendingScene_;
    bool playerRequested_ = false;
    ConnectionId beginHook_ = 0, endHook_ = 0;
    std::vector<uint8_t> frame_;
};

}  // namespace engine
