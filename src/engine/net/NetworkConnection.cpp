/*
 * Sends a connection's messages through its link or, without one, straight into a local handler,
 * and tallies refusals and sent frames. KeepAliveDue depends on the frame count that Send raises.
 */
#include "engine/net/NetworkConnection.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkTransport.h"

namespace engine {

NetworkConnection::NetworkConnection(int id, std::unique_ptr<NetworkLink> link) : id_(id), link_(std::move(link)) {
    if (link_) address_ = link_->address();
}

NetworkConnection::NetworkConnection(int id, std::function<void(std::span<const uint8_t>)> localDelivery)
    : id_(id), local_(std::move(localDelivery)), address_("localhost") {}

NetworkConnection::~NetworkConnection() = default;

void NetworkConnection::SetIdentity(NetworkIdentity* id) { identity_ = MakeRef(id); }

bool NetworkConnection::Send(std::span<const uint8_t> message) {
    if (!connected_) return false;
    if (message.size() > kMaxFrameBytes) {
        Log::Error("Network: a message of {} bytes is over the {}-byte cap and was not sent", message.size(),
                   kMaxFrameBytes);
        return false;
    }
    // Only frames the link accepted are counted, so a failed send does not put off the keep-alive.
    // Local deliveries are not counted.
    if (link_) {
        if (!link_->Send(message)) return false;
        ++framesSent_;
        return true;
    }
    // The handler runs inside this call, so its effects have happened when Send returns.
    if (local_) {
        local_(message);
        return true;
    }
    return false;
}

void NetworkConnection::Disconnect(std::string_view reason) {
    // With a link, connected_ stays as it is here; without one, the flag is all there is to close.
    if (link_) link_->Close(reason);
    else connected_ = false;
}

void NetworkConnection::Refuse(std::string_view kind, std::string_view detail, LogLevel level) {
    auto it = refusals_.find(kind);
    if (it == refusals_.end()) it = refusals_.emplace(std::string(kind), 0).first;
    if (it->second++ > 0) return;
    Log::Write(level, fmt::format("Network: connection {} ({}): {}; more refusals of this kind are only counted",
                                  id_, address_, detail));
}

std::string NetworkConnection::RefusalSummary() const {
    std::string out;
    for (const auto& [kind, n] : refusals_) out += fmt::format("{}{} {}", out.empty() ? "" : ", ", n, kind);
    return out;
}

// Time runs from the check that noticed a send, not from the send. With interval 2, a frame
// noticed at 10.0 makes the next keep-alive due at 12.0.
bool NetworkConnection::KeepAliveDue(double now, double interval) {
    if (framesSent_ != framesSentAtCheck_) {
        framesSentAtCheck_ = framesSent_;
        sendCheckedAt_ = now;
        return false;
    }
    if (now - sendCheckedAt_ < interval) return false;
    sendCheckedAt_ = now;
    return true;
}

}  // namespace engine
