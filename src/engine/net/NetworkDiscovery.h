#pragma once
// Finding hosts on the local network over UDP. A host advertises: it answers
// every search request with its server id and the port its session listens
// on. A searching peer sends a request to the broadcast address once every
// searchInterval seconds (real time) and raises OnServerFound for every
// answer; the address to show is where the answer came from, the address
// to join is "tcp4://" + that address + ":" + the advertised port.
//
// Datagrams: "HBLAN" and a version byte 1, then a kind byte: 1 request; 2
// answer, followed by the fixed 64-bit server id and the fixed 16-bit port.
// Anything else is ignored. Sockets are polled in Update, on the main thread.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Signal.h"
#include "engine/net/NetworkTransport.h"

namespace engine {

struct ServerResponse {
    int64_t serverId = 0;
    std::string endPoint;  // the answering host's address, "192.168.1.20"
    std::string uri;       // what to join, "tcp4://192.168.1.20:7777"
};

class NetworkDiscovery : public Component {
public:
    static constexpr uint16_t kDefaultDiscoveryPort = 47777;

    NetworkDiscovery();
    ~NetworkDiscovery() override;
    NetworkDiscovery(const NetworkDiscovery&) = delete;
    NetworkDiscovery& operator=(const NetworkDiscovery&) = delete;

    // UDP port of requests (0 for a host: any free port, see boundPort()).
    uint16_t discoveryPort = kDefaultDiscoveryPort;
    // Where a host listens for requests.
    std::string listenAddress = "0.0.0.0";
    // Where searches go ("127.0.0.1" keeps them on this machine).
    std::string searchAddress = "255.255.255.255";
    // The session port a host advertises.
    uint16_t advertisedPort = kDefaultNetworkPort;
    float searchInterval = 1.0f;
    // Made at random for each discovery object, so two hosts never share one.
    int64_t serverId() const { return serverId_; }

    // Host: start answering requests; false when the port can't be used.
    bool AdvertiseServer();
    // Client: start searching.
    bool StartDiscovery();
    // Stops advertising and searching.
    void StopDiscovery();
    bool isAdvertising() const;
    bool isSearching() const;
    // The UDP port the host side listens on (0 when not advertising).
    uint16_t boundPort() const;

    // Every answer, once per datagram (a host answers each request).
    Signal<const ServerResponse&> OnServerFound;

    void Update() override;
    void OnDestroy() override;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
    int64_t serverId_;
    double nextSearch_ = 0;
};

}  // namespace engine
