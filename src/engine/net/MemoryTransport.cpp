/*
 * Links transports within one process through queues of frames. Listen enters the transport in the
 * shared network under its host and port; Connect looks that up, creates a Pipe, queues one end
 * for the listener's Accept and returns the other. Both ends share the Pipe, so a sent frame can
 * be read at once and a close shows on both sides. No lock guards the queues or the listener
 * table, so their users must not run at the same time.
 */
#include "engine/net/MemoryTransport.h"

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

// The closed flag and reason belong to both sides: whichever closes first ends sending in both
// directions.
struct Pipe {
    std::deque<std::vector<uint8_t>> toward[2];  // frames waiting for side 0 / side 1
    bool closed = false;
    std::string reason;
};

class MemoryLink final : public NetworkLink {
public:
    MemoryLink(std::shared_ptr<Pipe> pipe, int side, std::string peer)
        : pipe_(std::move(pipe)), side_(side), peer_(std::move(peer)) {}
    // Dropping a link closes it for the peer too. If it was already closed, the earlier reason
    // stays.
    ~MemoryLink() override { Close("link released"); }

    bool Send(std::span<const uint8_t> frame) override {
        if (pipe_->closed) return false;
        // Side 0 writes to toward[1] and side 1 to toward[0]. Size is not checked here but when
        // the peer receives.
        pipe_->toward[1 - side_].emplace_back(frame.begin(), frame.end());
        return true;
    }
    bool Receive(std::vector<uint8_t>& frame) override {
        auto& q = pipe_->toward[side_];
        if (q.empty()) return false;
        if (q.front().size() > kMaxFrameBytes) {
            // Built before Close, which empties the queue that q.front() lives in.
            std::string why = fmt::format("a frame of {} bytes is over the {}-byte cap", q.front().size(), kMaxFrameBytes);
            Log::Warning("Network: closing the connection with {}: {}", peer_, why);
            Close(why);
            return false;
        }
        frame = std::move(q.front());
        q.pop_front();
        return true;
    }
    // Frames already delivered stay readable after the peer closed, as on TCP.
    LinkState state() const override {
        // If the peer sends two frames and closes, this stays Open until both are received, though
        // Send already fails.
        return pipe_->closed && pipe_->toward[side_].empty() ? LinkState::Closed : LinkState::Open;
    }
    void Close(std::string_view reason) override {
        if (pipe_->closed) {
            // Giving up the unread frames makes state() report Closed at once.
            pipe_->toward[side_].clear();
            return;
        }
        pipe_->closed = true;
        pipe_->reason = std::string(reason);
        // Only this side's unread frames go; those already sent to the peer remain for it to read.
        pipe_->toward[side_].clear();
    }
    const std::string& closeReason() const override { return pipe_->reason; }
    std::string address() const override { return peer_; }

private:
    std::shared_ptr<Pipe> pipe_;
    int side_;
    std::string peer_;
};

// A link that never opened.
class RefusedLink final : public NetworkLink {
public:
    explicit RefusedLink(std::string reason) : reason_(std::move(reason)) {}
    bool Send(std::span<const uint8_t>) override { return false; }
    bool Receive(std::vector<uint8_t>&) override { return false; }
    LinkState state() const override { return LinkState::Closed; }
    void Close(std::string_view) override {}
    const std::string& closeReason() const override { return reason_; }
    std::string address() const override { return {}; }

private:
    std::string reason_;
};

}  // namespace

MemoryTransport::MemoryTransport(std::shared_ptr<MemoryNetwork> network, std::string hostName)
    : network_(std::move(network)), hostName_(std::move(hostName)) {}

MemoryTransport::~MemoryTransport() { StopListening(); }

bool MemoryTransport::Listen(uint16_t port) {
    StopListening();
    if (port == 0) port = nextPort_++;
    // emplace does not replace an entry, so a taken port fails and port_ stays 0. The previous
    // port has been given up by then.
    auto [it, fresh] = network_->listeners_.emplace(Key(port), this);
    if (!fresh) return false;
    port_ = port;
    return true;
}

void MemoryTransport::StopListening() {
    if (port_ == 0) return;
    auto it = network_->listeners_.find(Key(port_));
    // The table holds raw pointers, so the destructor must come through here, or Connect could
    // reach a destroyed transport.
    if (it != network_->listeners_.end() && it->second == this) network_->listeners_.erase(it);
    port_ = 0;
    // Destroys links nobody accepted, which closes them, so their connecting ends see "link
    // released".
    pending_.clear();
}

std::unique_ptr<NetworkLink> MemoryTransport::Accept() {
    if (pending_.empty()) return nullptr;
    auto link = std::move(pending_.front());
    pending_.pop_front();
    return link;
}

std::unique_ptr<NetworkLink> MemoryTransport::Connect(const NetworkAddress& address) {
    auto it = network_->listeners_.find(address.host + ":" + std::to_string(address.port));
    // A failed connect gives a link that is already closed, not nullptr.
    if (it == network_->listeners_.end()) return std::make_unique<RefusedLink>("connection refused");
    auto pipe = std::make_shared<Pipe>();
    std::string clientName = hostName_ + ":" + std::to_string(nextPort_++);
    // The listener gets side 0, labelled with a client address made from the next port number; the
    // caller gets side 1, labelled with the address it dialled. The caller may send before Accept,
    // and the frames wait in the pipe.
    it->second->pending_.push_back(std::make_unique<MemoryLink>(pipe, 0, clientName));
    return std::make_unique<MemoryLink>(pipe, 1, address.host + ":" + std::to_string(address.port));
}

}  // namespace engine
