#pragma once
// One peer-to-peer connection as the session sees it: on the host one per
// client (id 0 is the host's own local connection), on a client the one
// towards the host. Connections are shared handles: game code may keep one
// (a player slot, a lobby seat) after it has closed; it then reads as not
// connected and sends nothing.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace engine {

class NetworkIdentity;
class NetworkLink;

// How long a peer may keep a seat without doing its part, in seconds of the
// world's real time. Honest peers send a keep-alive whenever they have sent
// nothing for keepAliveSeconds.
struct NetworkTimeouts {
    double joinSeconds = 10;     // accepted, but not ready this long after
    double silenceSeconds = 30;  // no whole frame arrived for this long
    double keepAliveSeconds = 2;
    // The longest wait of an address dropped for not joining, and how long
    // after its wait ended its drops are still remembered.
    double joinPenaltyMaxSeconds = 60;
    double joinPenaltyMemorySeconds = 600;
};

class NetworkConnection {
public:
    // A connection over a link to another process or world.
    NetworkConnection(int id, std::unique_ptr<NetworkLink> link);
    // The host's own connection: frames go straight to the local handler.
    NetworkConnection(int id, std::function<void(std::span<const uint8_t>)> localDelivery);
    ~NetworkConnection();
    NetworkConnection(const NetworkConnection&) = delete;
    NetworkConnection& operator=(const NetworkConnection&) = delete;

    int connectionId() const { return id_; }
    // The host's own connection (and the host's client side of it).
    bool isLocal() const { return !link_ && bool(local_); }
    bool isConnected() const { return connected_; }
    // Set once the peer has loaded the current scene and may receive objects.
    bool isReady() const { return ready_; }
    void SetReady(bool on) { ready_ = on; }
    const std::string& address() const { return address_; }

    // The connection's player object (host side: the one it owns).
    NetworkIdentity* identity() const { return identity_.get(); }
    void SetIdentity(NetworkIdentity* id);
    // Net ids of every object this connection owns (host side).
    const std::vector<uint32_t>& ownedObjects() const { return owned_; }

    // Sends one message; refused (and logged) when larger than a frame may
    // be or when the connection has closed.
    bool Send(std::span<const uint8_t> message);
    // Closes the connection; the session reports it on its next poll.
    void Disconnect(std::string_view reason = "closed by this peer");

    NetworkLink* link() const { return link_.get(); }

    // A message of this connection that is refused (not run). The first of
    // each kind is logged with its detail; later ones are only counted, so a
    // flood of them can't flood the log.
    void Refuse(std::string_view kind, std::string_view detail, LogLevel level = LogLevel::Warning);
    // Refusals by kind ("not the owner": 3).
    const std::map<std::string, int, std::less<>>& refusals() const { return refusals_; }
    // "3 not the owner, 1 not ready"; empty when nothing was refused.
    std::string RefusalSummary() const;

    // Whole frames sent and received so far, and when the last one arrived
    // (the world's real time).
    uint64_t framesSent() const { return framesSent_; }
    double lastReceivedAt() const { return lastReceivedAt_; }
    // True (and noted) when nothing was sent for the interval: time for a keep-alive.
    bool KeepAliveDue(double now, double interval);

private:
    friend class NetworkServer;
    friend class NetworkClient;

    int id_;
    std::unique_ptr<NetworkLink> link_;
    std::function<void(std::span<const uint8_t>)> local_;
    bool connected_ = true;
    bool ready_ = false;
    std::string address_;
    Ref<NetworkIdentity> identity_;
    std::vector<uint32_t> owned_;
    std::map<std::string, int, std::less<>> refusals_;
    uint64_t framesSent_ = 0;
    uint64_t framesSentAtCheck_ = 0;
    double sendCheckedAt_ = 0;
    double acceptedAt_ = 0;
    double lastReceivedAt_ = 0;
    // Host side: ready messages this peer may still send (one per welcome and
    // per scene change), whether it has ever been ready, asked for its player.
    int readyAllowance_ = 1;
    bool joined_ = false;
    bool askedForPlayer_ = false;
};

using NetworkConnectionPtr = std::shared_ptr<NetworkConnection>;

}  // namespace engine
