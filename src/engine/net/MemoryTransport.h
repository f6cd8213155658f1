#pragma once
// An in-memory transport for tests and benchmarks: worlds in one process
// reach each other through a shared MemoryNetwork, by the same addresses as
// over TCP. A frame sent is ready for the peer's next Receive; the peer's
// side checks the frame cap as a TCP link would.

#include <deque>
#include <map>
#include <memory>
#include <string>

#include "engine/net/NetworkTransport.h"

namespace engine {

class MemoryTransport;

// The "wire" shared by the transports of one test: who listens where.
class MemoryNetwork {
public:
    MemoryNetwork() = default;
    MemoryNetwork(const MemoryNetwork&) = delete;
    MemoryNetwork& operator=(const MemoryNetwork&) = delete;

private:
    friend class MemoryTransport;
    std::map<std::string, MemoryTransport*> listeners_;  // "host:port"
};

class MemoryTransport final : public NetworkTransport {
public:
    // hostName is the name other transports of the network connect to.
    MemoryTransport(std::shared_ptr<MemoryNetwork> network, std::string hostName);
    ~MemoryTransport() override;

    bool Listen(uint16_t port) override;
    void StopListening() override;
    uint16_t listenPort() const override { return port_; }
    std::unique_ptr<NetworkLink> Accept() override;
    std::unique_ptr<NetworkLink> Connect(const NetworkAddress& address) override;
    void Poll() override {}

    const std::string& hostName() const { return hostName_; }

private:
    std::string Key(uint16_t port) const { return hostName_ + ":" + std::to_string(port); }

    std::shared_ptr<MemoryNetwork> network_;
    std::string hostName_;
    uint16_t port_ = 0;
    uint16_t nextPort_ = 40000;
    std::deque<std::unique_ptr<NetworkLink>> pending_;
};

}  // namespace engine
