#pragma once
// A transport that counts what a joining peer receives: every frame, and
// apart the frames of remote calls (broadcasts and targeted calls), so that
// a benchmark can tell a call's bytes from the session's own traffic.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/net/NetworkMessages.h"
#include "engine/net/NetworkTransport.h"

namespace bench_support {

// Counts what a joining peer receives.
class CountingTransport final : public engine::NetworkTransport {
public:
    explicit CountingTransport(std::shared_ptr<engine::NetworkTransport> inner) : inner_(std::move(inner)) {}
    int64_t frames = 0, bytes = 0;
    int64_t callFrames = 0, callBytes = 0;  // Rpc and Target frames
    int64_t bytesOf[16] = {};               // by the frame's message type
    void Reset() {
        frames = bytes = callFrames = callBytes = 0;
        for (int64_t& b : bytesOf) b = 0;
    }
    int64_t BytesOf(engine::NetworkMessage m) const { return bytesOf[uint8_t(m) & 15]; }

    bool Listen(uint16_t port) override { return inner_->Listen(port); }
    void StopListening() override { inner_->StopListening(); }
    uint16_t listenPort() const override { return inner_->listenPort(); }
    std::unique_ptr<engine::NetworkLink> Accept() override { return inner_->Accept(); }
    void Poll() override { inner_->Poll(); }
    std::unique_ptr<engine::NetworkLink> Connect(const engine::NetworkAddress& a) override {
        return std::make_unique<Link>(inner_->Connect(a), *this);
    }

private:
    struct Link final : engine::NetworkLink {
        Link(std::unique_ptr<engine::NetworkLink> l, CountingTransport& t) : inner(std::move(l)), owner(t) {}
        bool Send(std::span<const uint8_t> f) override { return inner->Send(f); }
        bool Receive(std::vector<uint8_t>& f) override {
            if (!inner->Receive(f)) return false;
            ++owner.frames;
            owner.bytes += int64_t(f.size());
            const auto type = f.empty() ? 0 : f[0];
            owner.bytesOf[type & 15] += int64_t(f.size());
            if (type == uint8_t(engine::NetworkMessage::Rpc) || type == uint8_t(engine::NetworkMessage::Target)) {
                ++owner.callFrames;
                owner.callBytes += int64_t(f.size());
            }
            return true;
        }
        engine::LinkState state() const override { return inner->state(); }
        void Close(std::string_view r) override { inner->Close(r); }
        const std::string& closeReason() const override { return inner->closeReason(); }
        std::string address() const override { return inner->address(); }
        std::unique_ptr<engine::NetworkLink> inner;
        CountingTransport& owner;
    };
    std::shared_ptr<engine::NetworkTransport> inner_;
};

}  // namespace bench_support
