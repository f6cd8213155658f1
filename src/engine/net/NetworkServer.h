#pragma once
// The host side of a session, one per world (world.Singleton<NetworkServer>()):
// the table of connections, the spawned objects with their net ids, and the
// sending of spawns, remote calls and state updates. NetworkManager starts
// and stops it; game code spawns and un-spawns through it.
//
// Everything a client sends is untrusted: a frame that does not decode, a
// message a client may not send, a call that is not registered or an object
// id that was never given out closes that connection with a logged reason. A
// command on an object the sender does not own is refused (logged) unless
// the call waives the check; one on an object that has just gone is dropped.

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "engine/net/NetworkConnection.h"
#include "engine/net/NetworkMessages.h"
#include "engine/net/NetworkTransport.h"
#include "engine/net/RemoteCalls.h"

namespace engine {

class GameObject;
class NetworkBehaviour;
class NetworkIdentity;
class NetworkManager;
class NetworkReader;
class NetworkWriter;
class World;

class NetworkServer {
public:
    explicit NetworkServer(World& world);
    ~NetworkServer();
    NetworkServer(const NetworkServer&) = delete;
    NetworkServer& operator=(const NetworkServer&) = delete;

    // The current world's server, if one was ever made.
    static NetworkServer* Current();
    // Whether the current world runs an active server (this peer is the host).
    static bool IsActive();

    bool active() const { return active_; }
    // When a remote connection loses its seat (see NetworkConnection.h).
    NetworkTimeouts timeouts;
    // Messages handled per remote connection per frame; the rest wait for
    // the next frame, so one peer's flood can't stall the others.
    int messagesPerConnectionPerFrame = 256;
    // Starts the server side. With a transport it accepts remote connections
    // (up to maxConnections in all, the host's own included).
    bool Start(std::shared_ptr<NetworkTransport> transport, uint16_t port, int maxConnections,
               NetworkManager* manager);
    // Closes every connection and un-spawns everything: objects placed by a
    // scene stay, the others are destroyed.
    void Stop();
    int maxConnections() const { return maxConnections_; }
    void SetMaxConnections(int n) { maxConnections_ = n; }
    uint16_t listenPort() const;

    // Connections by id, in id order; 0 is the host's own.
    const std::map<int, NetworkConnectionPtr>& connections() const { return connections_; }
    NetworkConnectionPtr localConnection() const;

    // Gives the object a net id and sends it to every ready connection
    // (owner: the connection that may send its commands). False, logged,
    // when it can't be spawned (no server, no identity, no template).
    bool Spawn(GameObject& go, const NetworkConnectionPtr& owner = nullptr);
    // Spawns every object placed by the loaded scenes that is not spawned yet.
    void SpawnSceneObjects();
    // Takes the object off the network on every peer; the host keeps it (a
    // pooled object is reused), the clients remove their copies.
    void UnSpawn(GameObject& go);
    // UnSpawn, then destroys the host's object.
    void Destroy(GameObject& go);
    // Spawns the player object of a connection (which may have only one).
    bool AddPlayerForConnection(const NetworkConnectionPtr& conn, GameObject& player);
    // Destroys every object the connection owns.
    void DestroyPlayerForConnection(const NetworkConnectionPtr& conn);

    // Marks the connection ready and sends it every spawned object.
    void SetClientReady(const NetworkConnectionPtr& conn);
    void SetAllClientsNotReady();
    // A scene change: each remote connection will report ready once more.
    void AllowOneMoreReadyEach();
    // Sends a message to every remote connection, ready or not.
    void SendToAllRemote(std::span<const uint8_t> message);

    // The connection whose command body runs now; none outside of one.
    const NetworkConnectionPtr& commandSender() const { return commandSender_; }

    NetworkIdentity* FindSpawned(uint32_t netId) const;
    const std::map<uint32_t, Ref<NetworkIdentity>>& spawned() const { return spawned_; }

    // Sends a remote call of a behaviour (see NetworkBehaviour::SendRpc).
    bool SendCall(NetworkBehaviour& b, const RemoteCall& call, const NetworkWriter& args,
                  const NetworkConnectionPtr& target);
    // Sends the changed state of the spawned objects to their ready
    // observers: of the behaviours whose send interval has passed, or of
    // all. Only objects with changes are looked at (their behaviours queue
    // them as they change; one held back by its interval stays queued).
    void SendDirtyUpdates(bool all = false);
    // An object with changes to send; each is queued once.
    void QueueChanges(NetworkIdentity& id);

    // One frame's receiving: accepts links, handles what arrived, reports
    // lost connections. Runs in the world's FrameBegin.
    void Poll();

    // The host's own connection (made by the local client), and its end when
    // the host's client stops while the server goes on (its objects go).
    void AddLocalConnection(const NetworkConnectionPtr& conn);
    void RemoveLocalConnection();
    // Used by the host's local client.
    void HandleMessage(const NetworkConnectionPtr& from, std::span<const uint8_t> message);
    void OnIdentityDestroyed(NetworkIdentity& id);

private:
    void Accept(std::unique_ptr<NetworkLink> link);
    void Drop(const NetworkConnectionPtr& conn, std::string_view reason);
    void HandleDisconnect(const NetworkConnectionPtr& conn);
    void HandleCommand(const NetworkConnectionPtr& from, NetworkReader& r, NetworkMessage kind);
    // Drops a remote connection that holds its seat without doing its part.
    void CheckTimeouts(const NetworkConnectionPtr& conn, double now);
    // An address dropped for not finishing its join waits before it may take
    // a seat again: 1 s after the first drop, then twice as long after each
    // further one, up to joinPenaltyMaxSeconds. A join finished forgets it.
    struct JoinPenalty {
        int strikes = 0;
        double until = 0;
        bool noted = false;  // its refusal in this wait was logged
    };
    double AddJoinPenalty(std::string_view address, double now);
    // Whether the address must still wait; its first refusal of a wait is logged.
    bool WaitsToJoin(std::string_view address, double now);
    // "127.0.0.1:40000" -> "127.0.0.1": a peer that reconnects comes from another port.
    static std::string AddressHost(std::string_view address);
    void SendKeepAlives();
    double Now() const;
    void AddObserver(NetworkIdentity& id, const NetworkConnectionPtr& conn);
    void SendSpawn(NetworkIdentity& id, const NetworkConnectionPtr& conn);
    void SendDestroy(NetworkIdentity& id);
    void ForgetObject(NetworkIdentity& id);
    // One update message being filled per connection.
    using UpdateBatches = std::vector<std::pair<NetworkConnectionPtr, std::vector<uint8_t>>>;
    void FlushUpdates(NetworkIdentity& id, bool all, UpdateBatches& batches);

    World& world_;
    bool active_ = false;
    std::shared_ptr<NetworkTransport> transport_;
    NetworkManager* manager_ = nullptr;
    int maxConnections_ = 1;
    std::map<int, NetworkConnectionPtr> connections_;
    int nextConnectionId_ = 1;
    std::map<uint32_t, Ref<NetworkIdentity>> spawned_;
    std::vector<Ref<NetworkIdentity>> queued_, sending_;  // objects with changes
    uint32_t nextNetId_ = 1;
    ConnectionId beginHook_ = 0, endHook_ = 0;
    std::vector<uint8_t> frame_;
    NetworkConnectionPtr commandSender_;
    std::map<std::string, JoinPenalty, std::less<>> joinPenalties_;
};

// A command body that refuses what it was asked: the first refusal of each
// kind from a connection is logged with its detail, later ones are only
// counted (NetworkConnection::Refuse), so a peer's flood can't flood the
// log. Outside a command's handling (a direct call) the detail is logged.
void RefuseCommand(std::string_view kind, std::string_view detail);

}  // namespace engine
