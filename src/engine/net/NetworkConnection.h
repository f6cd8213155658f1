#pragma once
// One peer-to-peer connection as the session sees it: on the host one per
// client (id 0 is the host's own local connection), on a client the one
// towards the host. Connections are shared handles: game code may keep one
// (a player slot, a lobby seat) after it has closed; it then reads as not
// connected and sends nothing.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class NetworkIdentity;
class NetworkLink;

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
};

using NetworkConnectionPtr = std::shared_ptr<NetworkConnection>;

}  // namespace engine
