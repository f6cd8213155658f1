#pragma once
// The session's transport over TCP (IPv4): each frame is a 32-bit
// little-endian length and that many bytes; a length above kMaxFrameBytes
// closes the link. Sockets use TCP_NODELAY, since calls are small and
// latency matters more than packing. All I/O runs inside Poll(), on the
// caller's thread; nothing here starts a thread.

#include <memory>

#include "engine/net/NetworkTransport.h"

namespace engine {

struct TcpLimits;

class TcpTransport final : public NetworkTransport {
public:
    TcpTransport();
    ~TcpTransport() override;
    TcpTransport(const TcpTransport&) = delete;
    TcpTransport& operator=(const TcpTransport&) = delete;

    // Listens on every local IPv4 address (bindAddress changes that).
    bool Listen(uint16_t port) override;
    void StopListening() override;
    uint16_t listenPort() const override;
    std::unique_ptr<NetworkLink> Accept() override;
    std::unique_ptr<NetworkLink> Connect(const NetworkAddress& address) override;
    void Poll() override;

    std::string bindAddress = "0.0.0.0";
    // A connection attempt that has not succeeded after this long fails.
    double connectTimeoutSeconds = 5.0;
    // A peer that lets this much unsent data pile up is dropped.
    size_t maxQueuedBytes = 8 * 1024 * 1024;
    // What one Poll reads from each link at most; the rest waits in the
    // socket for the next Poll, so a peer that keeps sending can't keep Poll
    // from returning.
    size_t readBytesPerPoll = 64 * 1024;
    int readFramesPerPoll = 1024;
    // A link whose received frames wait unhandled past these caps (its peer
    // sends faster than it is served) is dropped with the reason.
    size_t maxReceivedFrames = 8192;
    size_t maxReceivedBytes = 8 * 1024 * 1024;

    struct Impl;

private:
    TcpLimits Limits() const;

    std::shared_ptr<Impl> impl_;
};

}  // namespace engine
