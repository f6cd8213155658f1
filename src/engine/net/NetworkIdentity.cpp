#include "engine/net/NetworkIdentity.h"

#include <fmt/format.h>

#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkServer.h"

namespace engine {

AssetId AssetId::Of(const Template& t) { return {t.assetIdHigh, t.assetIdLow}; }

std::string AssetId::ToString() const { return fmt::format("{:016x}{:016x}", high, low); }

NetworkIdentity::~NetworkIdentity() = default;

AssetId NetworkIdentity::assetId() const {
    if (!assetId_.IsZero()) return assetId_;
    const Template* t = gameObject().sourceTemplate();
    return t ? AssetId::Of(*t) : AssetId{};
}

NetworkConnectionPtr NetworkIdentity::connectionToServer() const {
    if (!isClient_) return nullptr;
    NetworkClient* c = world().FindSingleton<NetworkClient>();
    return c ? c->connection() : nullptr;
}

const std::vector<NetworkBehaviour*>& NetworkIdentity::behaviours() {
    if (!behavioursKnown_) {
        behaviours_.clear();
        gameObject().GetComponents<NetworkBehaviour>(behaviours_);
        for (size_t i = 0; i < behaviours_.size(); ++i) behaviours_[i]->componentIndex_ = int(i);
        behavioursKnown_ = true;
    }
    return behaviours_;
}

void NetworkIdentity::Awake() { behaviours(); }

void NetworkIdentity::OnDestroy() {
    if (isServer_) {
        if (NetworkServer* s = world().FindSingleton<NetworkServer>()) s->OnIdentityDestroyed(*this);
    } else if (isClient_) {
        if (NetworkClient* c = world().FindSingleton<NetworkClient>()) c->OnIdentityDestroyed(*this);
    }
    ResetNetworkState();
}

void NetworkIdentity::ResetNetworkState() {
    netId_ = 0;
    isServer_ = isClient_ = isLocalPlayer_ = hasAuthority_ = clientStarted_ = false;
    owner_.reset();
    observers_.clear();
}

void NetworkIdentity::AssignSceneIds(World& world, const Scene& scene) {
    uint64_t base = 0xcbf29ce484222325ull;
    for (unsigned char c : scene.name) {
        base ^= c;
        base *= 0x100000001b3ull;
    }
    uint64_t index = 0;
    for (NetworkIdentity* id : world.FindObjectsOfType<NetworkIdentity>(true)) {
        if (id->gameObject().scene() != scene.handle || id->netId_ != 0 || id->sceneId_ != 0) continue;
        // Both peers build a scene's objects in the same order, so the n-th
        // networked object of a scene has the same id everywhere.
        uint64_t h = base ^ (++index * 0x9e3779b97f4a7c15ull);
        id->sceneId_ = h ? h : 1;
    }
}

}  // namespace engine
