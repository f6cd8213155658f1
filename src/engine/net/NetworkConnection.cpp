#include "engine/net/NetworkConnection.h"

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
    if (link_) return link_->Send(message);
    if (local_) {
        local_(message);
        return true;
    }
    return false;
}

void NetworkConnection::Disconnect(std::string_view reason) {
    if (link_) link_->Close(reason);
    else connected_ = false;
}

}  // namespace engine
