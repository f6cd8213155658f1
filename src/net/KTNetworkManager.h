#pragma once
// The game's session object: the networking layer's session manager with a
// process-wide Instance, four connection events, the disconnect message of a
// prepared run, the guest's spawn handlers that take networked objects from
// the object pool, and the two questions the whole game asks
// (IsSinglePlayer, IsClientsReady). The manager host makes it from the
// "KTNetworkManager" template, whose settings and template list are data
// (content/net/KTNetworkManager.json), and keeps it for the whole process.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkManager.h"
#include "frame/data/GameTypes.h"
#include "frame/events/EventDispatcher.h"
#include "frame/ports/INetworkManager.h"

namespace engine {
struct Template;
}

namespace game {

// How a guest makes and removes its copies of a networked template.
enum class SpawnType : int32_t { Active = 0, TakeOut = 1, Instantiate = 2 };
template <>
struct EnumTraits<SpawnType> {
    static constexpr EnumName names[] = {{"Active", 0}, {"TakeOut", 1}, {"Instantiate", 2}};
};

// One networked template of the session's list.
struct PoolData {
    std::string prefabName;
    const engine::Template* prefab = nullptr;  // nothing when the template is missing
    SpawnType spawnType = SpawnType::Active;
};

// The template's settings (content/net/KTNetworkManager.json).
struct KTNetworkSettings {
    std::string transport = "tcp";
    uint16_t port = engine::kDefaultNetworkPort;
    int maxConnections = 1;
    std::string playerPrefab = "ClientManager";
    std::vector<PoolData> poolDatas;

    // The file form:
    //   { "transport": "tcp", "port": 7777, "maxConnections": 1,
    //     "playerPrefab": "ClientManager",
    //     "poolDatas": [ { "prefabName": "ClientManager", "prefab": "ClientManager",
    //                      "spawnType": "Active" } ] }
    // Nothing, with the reason, when the text is not that.
    static std::optional<KTNetworkSettings> Parse(std::string_view text, std::string* error = nullptr);
    // The content file; the defaults (logged) when it is missing or broken.
    static KTNetworkSettings Load();
};

// The session the game starts with (the command line's --host, --join, --port).
struct SessionRequest {
    enum class Role { Solo, Host, Join };
    Role role = Role::Solo;
    std::string address;           // Join: "tcp4://host:7777", "host" or "host:port"
    std::optional<uint16_t> port;  // Host: the port (0: any free one); Join: when the address names none
};

class KTNetworkManager : public engine::NetworkManager, public INetworkManager {
public:
    KTNetworkManager();
    ~KTNetworkManager() override;

    // The world's session object (nothing before it is made).
    static KTNetworkManager* Instance();

    // The four connection events are INetworkManager's (OnServerConnectEvent ...).

    // Set on the template, not in code.
    std::vector<PoolData> poolDatas;
    // Built from poolDatas on every start of the local client.
    std::map<engine::AssetId, PoolData> prefabData;

    // --- INetworkManager ----------------------------------------------------------
    bool IsServerActive() const override;
    bool IsClientActive() const override;
    // On the host: every connection is ready and the local connection object
    // exists. Always true where no server runs (a guest, no session).
    bool IsClientsReady() const override;
    // The host runs with fewer than two connections (a guest: false).
    bool IsSinglePlayer() const override;
    void Spawn(engine::GameObject* go, int connectionId) override;
    void UnSpawn(engine::GameObject* go) override;
    // Every peer loads the scene (the engine's host-side scene change).
    void ServerChangeScene(const std::string& sceneName) override {
        NetworkManager::ServerChangeScene(std::string_view(sceneName));
    }

    void StopSession() override;
    bool StartLocalHost(int maxConnections) override;
    bool JoinAddress(const std::string& address) override;
    void StopHostSide() override;
    void StopClientSide() override;
    // The port the host listens on, else the one it will listen on.
    uint16_t SessionPort() const override;
    bool IsRequestedSession() const override { return requested_; }

    // Ends the run and goes back to the hub.
    void Offline();
    // Builds prefabData and registers the guest's spawn handlers.
    void RegistPool();
    // The guest's copy of a spawned object of a listed template.
    engine::GameObject* SpawnObject(engine::Vector3 position, engine::AssetId assetId);
    void UnSpawnObject(engine::GameObject& go);

    // Starts the requested session. A host that can't listen, an address
    // that does not read and a join that fails or ends are logged, and the
    // game plays on as a solo host (limit 1, no listening socket).
    void StartSession(const SessionRequest& request);

    // One plain line on the session: role, connections, connection objects,
    // whether the gateway exists. Logged whenever it changes.
    std::string SessionSummary() const;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    void OnServerConnect(const engine::NetworkConnectionPtr& conn) override;
    void OnServerDisconnect(const engine::NetworkConnectionPtr& conn) override;
    void OnClientConnect(const engine::NetworkConnectionPtr& conn) override;
    void OnClientDisconnect(const engine::NetworkConnectionPtr& conn) override;
    void OnStartClient() override;

private:
    // The message of a connection lost during a prepared run.
    void ShowDisconnectMessage();
    void LogSessionIfChanged();

    void StartSoloHost();

    std::string lastSummary_;
    bool requested_ = false;
    bool joined_ = false;  // this peer's client has been accepted by a host
    // A guest whose session ended: a solo host on the next frame.
    bool soloHostPending_ = false;
};

}  // namespace game
