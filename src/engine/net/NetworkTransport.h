#pragma once
// Transports carry whole frames (one message each) between two peers.
//
// A link is one open pipe to a peer. Frames keep their order and are never
// split or merged. Links are polled on the main thread only: Poll() on the
// transport moves bytes, Receive() hands out what arrived. A link that meets
// a frame above kMaxFrameBytes, or loses its peer, closes itself with a
// reason, which its owner logs.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Largest frame a peer may send; anything larger closes the link.
inline constexpr size_t kMaxFrameBytes = 256 * 1024;
// The session's default port ("tcp4://host:7777").
inline constexpr uint16_t kDefaultNetworkPort = 7777;

enum class LinkState { Connecting, Open, Closed };

class NetworkLink {
public:
    virtual ~NetworkLink() = default;
    // Queues one frame; false once the link is closed.
    virtual bool Send(std::span<const uint8_t> frame) = 0;
    // Takes the next received frame; false when none is waiting.
    virtual bool Receive(std::vector<uint8_t>& frame) = 0;
    virtual LinkState state() const = 0;
    // Closes the link (once); the peer sees its end close too.
    virtual void Close(std::string_view reason) = 0;
    // Why the link closed (empty while it is open).
    virtual const std::string& closeReason() const = 0;
    // The peer's address, for logs and the session ("127.0.0.1:40000").
    virtual std::string address() const = 0;
};

// "tcp4://" + host + ":" + port, or a plain host[:port] (port 7777 when
// none is given).
struct NetworkAddress {
    std::string host;
    uint16_t port = kDefaultNetworkPort;

    static std::optional<NetworkAddress> Parse(std::string_view text);
    std::string ToString() const;

    // Whether the text is an IPv4 address in dotted form ("192.168.1.20").
    static bool IsIPv4(std::string_view text);
    // The first IPv4 address of this device's network interfaces (those that
    // are up) that is not a loopback address (127.0.0.0/8); empty when there
    // is none. The host name is not asked: it often maps to 127.0.1.1.
    static std::string LocalIPv4();
    // LocalIPv4's choice among addresses listed in the interfaces' order:
    // the first dotted IPv4 address outside 127.0.0.0/8, else empty.
    static std::string FirstNonLoopbackIPv4(const std::vector<std::string>& addresses);
};

class NetworkTransport {
public:
    virtual ~NetworkTransport() = default;
    // Starts accepting links on the port (0: any free port); false if it can't.
    virtual bool Listen(uint16_t port) = 0;
    virtual void StopListening() = 0;
    // The port actually listened on (0 while not listening).
    virtual uint16_t listenPort() const = 0;
    // The next accepted link, or nullptr.
    virtual std::unique_ptr<NetworkLink> Accept() = 0;
    // A link towards the address; it starts Connecting (or Closed with a reason).
    virtual std::unique_ptr<NetworkLink> Connect(const NetworkAddress& address) = 0;
    // Moves bytes: runs whatever I/O is ready, without waiting.
    virtual void Poll() = 0;
};

}  // namespace engine
