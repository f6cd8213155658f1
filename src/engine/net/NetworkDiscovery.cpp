/*
 * Runs two independent UDP sockets, one answering search requests and one sending them, so one
 * object can do both at once. Starting a role opens its socket and queues one asynchronous
 * receive; each handler deals with its datagram and queues the next. Handlers run only while the
 * io_context is polled, so OnServerFound is raised from within Update.
 */
#include "engine/net/NetworkDiscovery.h"

#include <asio.hpp>

#include <array>
#include <cstring>
#include <random>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/net/NetworkReader.h"
#include "engine/net/NetworkWriterPool.h"

namespace engine {

using asio::ip::udp;

namespace {

constexpr uint8_t kMagic[] = {'H', 'B', 'L', 'A', 'N', 1};
constexpr uint8_t kRequest = 1;
constexpr uint8_t kAnswer = 2;

// The ok() test comes first because memcmp needs all six bytes to be there.
bool ReadMagic(NetworkReader& r) {
    auto b = r.ReadBytes(sizeof kMagic);
    return r.ok() && std::memcmp(b.data(), kMagic, sizeof kMagic) == 0;
}

}  // namespace

struct NetworkDiscovery::Impl {
    asio::io_context io;
    std::unique_ptr<udp::socket> host;    // answers requests
    std::unique_ptr<udp::socket> search;  // sends requests, hears answers
    // A pending receive writes into these after the call that queued it has returned, so they live
    // as long as Impl. One buffer per socket is enough because the next receive is queued only
    // after the last datagram was handled.
    std::array<uint8_t, 512> hostBuf{}, searchBuf{};
    udp::endpoint hostFrom, searchFrom;
    NetworkDiscovery* owner = nullptr;

    void ReceiveRequests() {
        if (!host) return;
        host->async_receive_from(asio::buffer(hostBuf), hostFrom, [this](asio::error_code ec, size_t n) {
            // After a restart, host already points to the new socket, and only the aborted code
            // keeps the old handler from queueing a second receive on it. The null test covers a
            // plain stop.
            if (ec == asio::error::operation_aborted || !host) return;
            if (!ec) {
                NetworkReader r(std::span<const uint8_t>(hostBuf.data(), n));
                if (ReadMagic(r) && r.ReadByte() == kRequest && r.AtEnd()) Answer(hostFrom);
            }
            // Also reached after a receive error or an ignored datagram, so neither ends the
            // answering.
            ReceiveRequests();
        });
    }

    void Answer(const udp::endpoint& to) {
        auto w = NetworkWriterPool::Get();
        w->WriteBytes(kMagic);
        w->WriteByte(kAnswer);
        w->WriteInt64(owner->serverId_);
        w->WriteUInt16(owner->advertisedPort);
        asio::error_code ec;
        host->send_to(asio::buffer(w->data().data(), w->size()), to, 0, ec);
    }

    void ReceiveAnswers() {
        if (!search) return;
        search->async_receive_from(asio::buffer(searchBuf), searchFrom, [this](asio::error_code ec, size_t n) {
            if (ec == asio::error::operation_aborted || !search) return;
            if (!ec) {
                NetworkReader r(std::span<const uint8_t>(searchBuf.data(), n));
                bool good = ReadMagic(r) && r.ReadByte() == kAnswer;
                int64_t id = r.ReadInt64();
                uint16_t port = r.ReadUInt16();
                // The fields are read before this test, so a datagram that is too short shows up
                // in ok() and one that is too long in AtEnd(). Port 0 can't be joined.
                if (good && r.ok() && r.AtEnd() && port != 0) {
                    ServerResponse resp;
                    resp.serverId = id;
                    resp.endPoint = searchFrom.address().to_string();
                    resp.uri = "tcp4://" + resp.endPoint + ":" + std::to_string(port);
                    owner->OnServerFound.Raise(resp);
                }
            }
            ReceiveAnswers();
        });
    }

    void SendRequest() {
        if (!search) return;
        asio::error_code ec;
        auto addr = asio::ip::make_address_v4(owner->searchAddress, ec);
        // An address that does not parse skips this request without a log line; the search stays
        // open and tries again after the next interval.
        if (ec) return;
        auto w = NetworkWriterPool::Get();
        w->WriteBytes(kMagic);
        w->WriteByte(kRequest);
        search->send_to(asio::buffer(w->data().data(), w->size()), udp::endpoint(addr, owner->discoveryPort), 0, ec);
    }

    // Closing cancels the pending receive, but its handler still waits in io until the next poll.
    void Close(std::unique_ptr<udp::socket>& s) {
        if (!s) return;
        asio::error_code ec;
        s->close(ec);
        s.reset();
    }
};

NetworkDiscovery::NetworkDiscovery() : impl_(std::make_unique<Impl>()) {
    impl_->owner = this;
    std::random_device rd;
    serverId_ = int64_t((uint64_t(rd()) << 32) | rd());
}

NetworkDiscovery::~NetworkDiscovery() { StopDiscovery(); }

// A running advertisement is closed first, so a failure here leaves the object not advertising.
// The new socket is stored only once it is bound.
bool NetworkDiscovery::AdvertiseServer() {
    impl_->Close(impl_->host);
    asio::error_code ec;
    auto addr = asio::ip::make_address_v4(listenAddress, ec);
    if (ec) {
        Log::Error("Network: discovery can't listen on '{}': {}", listenAddress, ec.message());
        return false;
    }
    auto s = std::make_unique<udp::socket>(impl_->io);
    s->open(udp::v4(), ec);
    // Each step runs only while ec is clear, so the first error is the one logged. Address reuse
    // has to be set before the bind to affect it.
    if (!ec) s->set_option(udp::socket::reuse_address(true), ec);
    if (!ec) s->bind(udp::endpoint(addr, discoveryPort), ec);
    if (ec) {
        Log::Error("Network: discovery can't use port {}: {}", discoveryPort, ec.message());
        return false;
    }
    impl_->host = std::move(s);
    impl_->ReceiveRequests();
    return true;
}

bool NetworkDiscovery::StartDiscovery() {
    impl_->Close(impl_->search);
    asio::error_code ec;
    auto s = std::make_unique<udp::socket>(impl_->io);
    s->open(udp::v4(), ec);
    if (!ec) s->set_option(asio::socket_base::broadcast(true), ec);
    // Port 0 lets the system pick a free port; hosts answer to the port the request came from.
    // Without the broadcast option, sending to a broadcast address fails.
    if (!ec) s->bind(udp::endpoint(udp::v4(), 0), ec);
    if (ec) {
        Log::Error("Network: can't search for hosts: {}", ec.message());
        return false;
    }
    impl_->search = std::move(s);
    impl_->ReceiveAnswers();
    nextSearch_ = 0;  // the first request goes out with the next update
    return true;
}

// The aborted handlers point into Impl, so they are run here while it still exists. Repeated calls
// do no harm: OnDestroy and the destructor both come here.
void NetworkDiscovery::StopDiscovery() {
    impl_->Close(impl_->host);
    impl_->Close(impl_->search);
    // Runs the aborted handlers, which only return.
    impl_->io.restart();
    impl_->io.poll();
}

bool NetworkDiscovery::isAdvertising() const { return bool(impl_->host); }
bool NetworkDiscovery::isSearching() const { return bool(impl_->search); }

// Asks the socket rather than returning discoveryPort, which may be 0 while the system chose the
// real port.
uint16_t NetworkDiscovery::boundPort() const {
    if (!impl_->host) return 0;
    asio::error_code ec;
    auto ep = impl_->host->local_endpoint(ec);
    return ec ? 0 : ep.port();
}

void NetworkDiscovery::Update() {
    if (!impl_->host && !impl_->search) return;
    double now = world().time().unscaledTime;
    if (impl_->search && now >= nextSearch_) {
        impl_->SendRequest();
        // Counted from now, not from the missed time, so a long frame causes no burst: with
        // interval 1, a request due at 5.0 but sent at 7.3 is followed by one at 8.3.
        nextSearch_ = now + searchInterval;
    }
    // An io_context that ran out of work stays stopped, and poll would then run nothing until it
    // is restarted.
    if (impl_->io.stopped()) impl_->io.restart();
    impl_->io.poll();
}

void NetworkDiscovery::OnDestroy() { StopDiscovery(); }

}  // namespace engine
