/*
 * Carries length-prefixed frames over asio sockets, with every completion handler run by
 * io.poll(), which Poll and the destructor call. A TcpSocketState does the work of one connection:
 * bytes read go from chunk to received, are cut into inbound, and are handed out by the link,
 * while sent frames wait in outbound until written one after another. The caller owns a thin
 * TcpLink, but handlers also share the state, so it can outlive its link until the last operation
 * ends. States share the transport's Impl as well, which keeps the io_context alive under their
 * sockets. Poll must be called regularly, as nothing connects, arrives or leaves without it.
 */
#include "engine/net/TcpTransport.h"

#include <asio.hpp>
#include <fmt/format.h>

#include <array>
#include <chrono>
#include <deque>

#if !defined(_WIN32)
#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#endif

#include "engine/core/Log.h"

namespace engine {

using asio::ip::tcp;

// Held by shared_ptr from the transport and from each socket state. Untaken links in accepted and
// handlers waiting in io lead back to this struct through their states, a cycle that the
// transport's destructor has to break.
struct TcpTransport::Impl {
    asio::io_context io;
    std::unique_ptr<tcp::acceptor> acceptor;
    std::deque<std::unique_ptr<NetworkLink>> accepted;
    std::vector<std::weak_ptr<struct TcpSocketState>> sockets;  // closed and drained on shutdown
    TcpTransport* owner = nullptr;
};

// The limits a link is made with (copied from its transport).
struct TcpLimits {
    size_t maxQueued, readBytesPerPoll, maxReceivedFrames, maxReceivedBytes;
    int readFramesPerPoll;
};

// The part of a link that asynchronous operations keep alive until they end.
struct TcpSocketState : std::enable_shared_from_this<TcpSocketState> {
    // The parameter has been moved from by the time the socket is built, hence this->impl. That
    // member is declared before socket and timer, so it is set first and destroyed last, and the
    // io_context outlives both.
    TcpSocketState(std::shared_ptr<TcpTransport::Impl> impl, const TcpLimits& limits)
        : impl(std::move(impl)), socket(this->impl->io), timer(this->impl->io), limits(limits) {}

    std::shared_ptr<TcpTransport::Impl> impl;
    tcp::socket socket;
    asio::steady_timer timer;
    LinkState state = LinkState::Connecting;
    std::string reason;
    std::string peer;
    TcpLimits limits;
    std::array<uint8_t, 16 * 1024> chunk{};
    std::vector<uint8_t> received;  // bytes not yet cut into frames, from receivedStart on
    // Advancing this offset spares moving the remaining bytes after each frame; CutFrames drops
    // the consumed front.
    size_t receivedStart = 0;
    std::deque<std::vector<uint8_t>> inbound;
    size_t inboundBytes = 0;
    std::deque<std::vector<uint8_t>> outbound;  // each already framed
    // Counts headers too, and falls only when a whole frame has been written.
    size_t queuedBytes = 0;
    bool writing = false;
    bool reading = false;
    // What this Poll has read so far.
    size_t bytesThisPoll = 0;
    int framesThisPoll = 0;

    // Runs once the socket is connected, from the accept or the connect handler. WriteNext starts
    // on whatever Send queued while the link was still Connecting.
    void Opened() {
        state = LinkState::Open;
        asio::error_code ec;
        socket.set_option(tcp::no_delay(true), ec);
        auto ep = socket.remote_endpoint(ec);
        if (!ec) peer = ep.address().to_string() + ":" + std::to_string(ep.port());
        ReadSome();
        WriteNext();
    }

    // A new Poll: a fresh budget, and reading goes on where it paused.
    void NewPoll() {
        bytesThisPoll = 0;
        framesThisPoll = 0;
        // Does nothing if a read is still outstanding; that read's handler carries on under the
        // new budget.
        ReadSome();
    }

    bool TakeFrame(std::vector<uint8_t>& frame) {
        if (inbound.empty()) return false;
        frame = std::move(inbound.front());
        inbound.pop_front();
        // The size is read after the move, so it is that of the frame just handed over.
        inboundBytes -= frame.size();
        return true;
    }

    // The first reason wins, since later calls return at once. Closing the socket aborts
    // outstanding operations, but their handlers still run in a later io.poll() and must check for
    // Closed before touching the queues. Inbound frames stay, so the link can still deliver what
    // arrived. Errors are ignored because the socket may never have been connected.
    void Close(std::string_view why) {
        if (state == LinkState::Closed) return;
        state = LinkState::Closed;
        reason = std::string(why);
        asio::error_code ec;
        timer.cancel();
        socket.shutdown(tcp::socket::shutdown_both, ec);
        socket.close(ec);
        outbound.clear();
        queuedBytes = 0;
    }

    void ReadSome() {
        if (reading || state != LinkState::Open) return;
        // Checked before each read, so the last one may overshoot. With 64 KiB allowed and 16 KiB
        // chunks, four full reads use up the budget and the fifth waits for NewPoll.
        if (bytesThisPoll >= limits.readBytesPerPoll || framesThisPoll >= limits.readFramesPerPoll) return;
        reading = true;
        // The handler's copy keeps chunk, the read's target, alive even if the link is released
        // meanwhile.
        auto self = shared_from_this();
        socket.async_read_some(asio::buffer(chunk), [self](asio::error_code ec, size_t n) {
            self->reading = false;
            if (self->state == LinkState::Closed) return;
            if (ec) {
                // CutFrames has taken out every whole frame, so leftover bytes are the start of an
                // unfinished one, such as 7 bytes of a 14-byte header and payload.
                bool midFrame = self->received.size() > self->receivedStart;
                if (ec != asio::error::eof) return self->Close(ec.message());
                return self->Close(midFrame ? "the connection ended inside a frame" : "the peer closed the connection");
            }
            self->bytesThisPoll += n;
            self->received.insert(self->received.end(), self->chunk.begin(), self->chunk.begin() + ptrdiff_t(n));
            if (self->CutFrames()) self->ReadSome();
        });
    }

    // Moves every whole frame received into inbound; false once the link closed.
    bool CutFrames() {
        // Traced with 12 unread bytes whose header is 5, 0, 0, 0: n is 5, the frame takes 9 bytes,
        // receivedStart moves on by 9, and the 3 left are too few for a header, so they wait for
        // the next read.
        while (received.size() - receivedStart >= 4) {
            const uint8_t* h = received.data() + receivedStart;
            // Each byte is widened before the shift; otherwise a high top byte would be shifted
            // into the sign bit of an int.
            uint32_t n = uint32_t(h[0]) | uint32_t(h[1]) << 8 | uint32_t(h[2]) << 16 | uint32_t(h[3]) << 24;
            // Tested before waiting for the payload, so an oversized length is refused on its
            // header alone and never buffered up to.
            if (n > kMaxFrameBytes) {
                std::string why = fmt::format("a frame of {} bytes is over the {}-byte cap", n, kMaxFrameBytes);
                Log::Warning("Network: closing the connection with {}: {}", peer, why);
                Close(why);
                return false;
            }
            // The loop condition guarantees at least 4 bytes, so this subtraction can't wrap.
            if (received.size() - receivedStart - 4 < n) break;
            auto first = received.begin() + ptrdiff_t(receivedStart + 4);
            inbound.emplace_back(first, first + ptrdiff_t(n));
            inboundBytes += n;
            receivedStart += 4 + n;
            ++framesThisPoll;
            // The frame just added counts towards the caps. The text is built before inbound is
            // cleared because it reports those sizes, and clearing makes the link show as Closed
            // at once instead of draining first.
            if (inbound.size() > limits.maxReceivedFrames || inboundBytes > limits.maxReceivedBytes) {
                std::string why = fmt::format("it sent faster than it is served ({} frames, {} bytes waiting)",
                                              inbound.size(), inboundBytes);
                Log::Warning("Network: closing the connection with {}: {}", peer, why);
                inbound.clear();
                inboundBytes = 0;
                Close(why);
                return false;
            }
        }
        // Resetting is cheap when everything was consumed. Otherwise the front is erased only once
        // more than 64 KiB of it is used up, so the tail isn't moved after every read.
        if (receivedStart == received.size()) {
            received.clear();
            receivedStart = 0;
        } else if (receivedStart > 64 * 1024) {
            received.erase(received.begin(), received.begin() + ptrdiff_t(receivedStart));
            receivedStart = 0;
        }
        return true;
    }

    // Accepts frames while Connecting too; they wait in outbound. An oversized frame is refused
    // and the link stays open, while an overfull queue closes it. True means queued, not
    // delivered.
    bool Send(std::span<const uint8_t> frame) {
        if (state == LinkState::Closed) return false;
        if (frame.size() > kMaxFrameBytes) return false;
        if (queuedBytes + frame.size() > limits.maxQueued) {
            Close("the peer stopped reading");
            return false;
        }
        std::vector<uint8_t> framed(4 + frame.size());
        uint32_t n = uint32_t(frame.size());
        // Lowest byte first, matching CutFrames: a 300-byte frame gets the header 44, 1, 0, 0,
        // read back as 44 + 1 * 256.
        for (int i = 0; i < 4; ++i) framed[size_t(i)] = uint8_t(n >> (8 * i));
        std::copy(frame.begin(), frame.end(), framed.begin() + 4);
        queuedBytes += framed.size();
        outbound.push_back(std::move(framed));
        if (state == LinkState::Open) WriteNext();
        return true;
    }

    // One write at a time, as overlapping async_write calls on a socket could interleave their
    // bytes. The front frame stays in the queue until it is written because asio reads from its
    // memory; adding to the back of a deque doesn't move it.
    void WriteNext() {
        if (writing || outbound.empty() || state != LinkState::Open) return;
        writing = true;
        auto self = shared_from_this();
        asio::async_write(socket, asio::buffer(outbound.front()), [self](asio::error_code ec, size_t) {
            self->writing = false;
            // Close has emptied outbound by now, so front() and pop_front() below would be
            // undefined.
            if (self->state == LinkState::Closed) return;
            if (ec) return self->Close(ec.message());
            self->queuedBytes -= self->outbound.front().size();
            self->outbound.pop_front();
            self->WriteNext();
        });
    }
};

namespace {

class TcpLink final : public NetworkLink {
public:
    explicit TcpLink(std::shared_ptr<TcpSocketState> s) : s_(std::move(s)) {}
    // Pending handlers may hold the state a little longer, but they find it Closed and stop.
    ~TcpLink() override { s_->Close("link released"); }

    bool Send(std::span<const uint8_t> frame) override { return s_->Send(frame); }
    bool Receive(std::vector<uint8_t>& frame) override { return s_->TakeFrame(frame); }
    // During that draining Send already returns false and closeReason() is already set, although
    // the state reads Open.
    LinkState state() const override {
        // Frames that arrived before the close are still handed out.
        if (s_->state == LinkState::Closed && !s_->inbound.empty()) return LinkState::Open;
        return s_->state;
    }
    // A close by the owner discards unread frames, so state() turns Closed immediately.
    void Close(std::string_view reason) override {
        s_->inbound.clear();
        s_->inboundBytes = 0;
        s_->Close(reason);
    }
    const std::string& closeReason() const override { return s_->reason; }
    std::string address() const override { return s_->peer; }

private:
    std::shared_ptr<TcpSocketState> s_;
};

}  // namespace

TcpTransport::TcpTransport() : impl_(std::make_shared<Impl>()) { impl_->owner = this; }

// Listening stops first, so the accept handler finds no acceptor and doesn't start another round.
// Links still held by callers remain usable objects: they keep Impl alive and report that they are
// closed.
TcpTransport::~TcpTransport() {
    StopListening();
    for (auto& w : impl_->sockets)
        if (auto s = w.lock()) s->Close("transport stopped");
    impl_->accepted.clear();
    // Lets the aborted operations finish, so they release what they hold.
    impl_->io.restart();
    impl_->io.poll();
}

// The old listener is gone even if the new one fails. Port 0 lets the system choose, and
// listenPort() then tells which.
bool TcpTransport::Listen(uint16_t port) {
    StopListening();
    asio::error_code ec;
    auto addr = asio::ip::make_address_v4(bindAddress, ec);
    if (ec) {
        Log::Error("Network: can't listen on '{}': {}", bindAddress, ec.message());
        return false;
    }
    auto acc = std::make_unique<tcp::acceptor>(impl_->io);
    tcp::endpoint ep(addr, port);
    acc->open(ep.protocol(), ec);
    // Each step runs only if those before it succeeded, so ec ends up holding the first failure.
    if (!ec) acc->set_option(tcp::acceptor::reuse_address(true), ec);
    if (!ec) acc->bind(ep, ec);
    if (!ec) acc->listen(asio::socket_base::max_listen_connections, ec);
    if (ec) {
        Log::Error("Network: can't listen on port {}: {}", port, ec.message());
        return false;
    }
    impl_->acceptor = std::move(acc);
    // Accepts one link at a time for as long as the acceptor lives.
    struct AcceptLoop {
        // The state is made beforehand because the connection is accepted into its socket. The
        // limits are those at the time of Listen; later changes to the transport's fields don't
        // reach links accepted by this listener.
        static void Next(const std::shared_ptr<Impl>& impl, const TcpLimits& limits) {
            if (!impl->acceptor) return;
            auto state = std::make_shared<TcpSocketState>(impl, limits);
            tcp::acceptor* acc = impl->acceptor.get();
            std::weak_ptr<Impl> weak = impl;
            acc->async_accept(state->socket, [weak, state, acc, limits](asio::error_code ec) {
                auto impl = weak.lock();
                // acc is only compared, never dereferenced: after StopListening it is gone, and
                // after another Listen a different acceptor runs its own loop.
                if (!impl || impl->acceptor.get() != acc) return;
                if (!ec) {
                    state->Opened();
                    impl->sockets.push_back(state);
                    impl->accepted.push_back(std::make_unique<TcpLink>(state));
                } else if (ec == asio::error::operation_aborted) {
                    return;
                }
                // Reached after other errors as well, so one failed accept doesn't end listening.
                Next(impl, limits);
            });
        }
    };
    AcceptLoop::Next(impl_, Limits());
    return true;
}

// Links already accepted but not yet taken stay available to Accept.
void TcpTransport::StopListening() {
    if (!impl_->acceptor) return;
    asio::error_code ec;
    impl_->acceptor->close(ec);
    impl_->acceptor.reset();
}

uint16_t TcpTransport::listenPort() const {
    if (!impl_->acceptor) return 0;
    asio::error_code ec;
    auto ep = impl_->acceptor->local_endpoint(ec);
    return ec ? 0 : ep.port();
}

// Oldest first, and null when none waits. New ones appear only during Poll.
std::unique_ptr<NetworkLink> TcpTransport::Accept() {
    if (impl_->accepted.empty()) return nullptr;
    auto link = std::move(impl_->accepted.front());
    impl_->accepted.pop_front();
    return link;
}

// Never returns null: a failure shows as a closed link with its reason. The link can be sent to
// straight away. A host name blocks the caller while it is resolved, and the connect timeout
// doesn't cover that time.
std::unique_ptr<NetworkLink> TcpTransport::Connect(const NetworkAddress& address) {
    auto state = std::make_shared<TcpSocketState>(impl_, Limits());
    state->peer = address.host + ":" + std::to_string(address.port);
    impl_->sockets.push_back(state);
    auto link = std::make_unique<TcpLink>(state);
    asio::error_code ec;
    asio::ip::address_v4 ip = asio::ip::make_address_v4(address.host, ec);
    if (ec) {
        // A host name: looked up at once (the lobby only ever passes numbers).
        tcp::resolver resolver(impl_->io);
        auto results = resolver.resolve(tcp::v4(), address.host, std::to_string(address.port), ec);
        if (ec || results.empty()) {
            state->Close(fmt::format("can't find the host '{}'", address.host));
            return link;
        }
        ip = results.begin()->endpoint().address().to_v4();
    }
    state->timer.expires_after(std::chrono::milliseconds(int64_t(connectTimeoutSeconds * 1000)));
    state->timer.async_wait([state](asio::error_code ec) {
        // Cancelling gives an error here, but a timer that had already expired may still run
        // without one, so the state is checked too.
        if (!ec && state->state == LinkState::Connecting) state->Close("the connection attempt timed out");
    });
    state->socket.async_connect(tcp::endpoint(ip, address.port), [state](asio::error_code ec) {
        // After a timeout or a Close by the owner, the first reason stands.
        if (state->state != LinkState::Connecting) return;
        if (ec) return state->Close(ec.message());
        state->timer.cancel();
        state->Opened();
    });
    return link;
}

// Uses the same parser as Connect, so text that passes here is never looked up as a host name.
bool NetworkAddress::IsIPv4(std::string_view text) {
    asio::error_code ec;
    asio::ip::make_address_v4(std::string(text), ec);
    return !ec;
}

std::string NetworkAddress::LocalIPv4() {
    std::vector<std::string> found;
#if defined(_WIN32)
    // No interface list here: the host name's addresses stand in for it.
    asio::error_code ec;
    std::string name = asio::ip::host_name(ec);
    if (ec) return {};
    asio::io_context io;
    tcp::resolver resolver(io);
    auto results = resolver.resolve(tcp::v4(), name, "", ec);
    if (ec) return {};
    for (const auto& r : results)
        if (r.endpoint().address().is_v4()) found.push_back(r.endpoint().address().to_string());
#else
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return {};
    for (ifaddrs* i = list; i; i = i->ifa_next) {
        // An interface may have no address at all, so the pointer is tested before its family.
        if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET || !(i->ifa_flags & IFF_UP)) continue;
        char text[INET_ADDRSTRLEN] = {};
        const auto* in = reinterpret_cast<const sockaddr_in*>(i->ifa_addr);
        if (inet_ntop(AF_INET, &in->sin_addr, text, sizeof text)) found.emplace_back(text);
    }
    freeifaddrs(list);
#endif
    return FirstNonLoopbackIPv4(found);
}

// Filled by position: the order must match TcpLimits, and swapping two of the size_t values would
// still compile.
TcpLimits TcpTransport::Limits() const {
    return {maxQueuedBytes, readBytesPerPoll, maxReceivedFrames, maxReceivedBytes, readFramesPerPoll};
}

void TcpTransport::Poll() {
    // io.poll() stops the context when it runs out of work, and a stopped context runs nothing
    // until restarted.
    if (impl_->io.stopped()) impl_->io.restart();
    // Budgets are renewed before io.poll(), which also runs handlers that become ready meanwhile;
    // without a budget a busy peer could keep it going.
    for (auto& w : impl_->sockets)
        if (auto sock = w.lock()) sock->NewPoll();
    impl_->io.poll();
    auto& v = impl_->sockets;
    // An entry expires once both its link and its last handler have let go of the state.
    std::erase_if(v, [](const std::weak_ptr<TcpSocketState>& w) { return w.expired(); });
}

}  // namespace engine
