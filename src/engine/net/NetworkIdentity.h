#pragma once
// The network identity of an object: what makes it one object on every
// peer. The host gives it a net id when it is spawned; every peer then finds
// it by that id. Its asset id names the template it was made from (the same
// 128-bit value on every peer), so a guest can make its own copy; objects
// placed by a scene instead carry a scene id, so each peer matches the copy
// its own scene built.
//
// The NetworkBehaviours of the same object (in the order they were added)
// are its networked parts: their remote calls and synchronised state travel
// through this identity. Build networked objects from templates: an identity
// is never copied.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/net/NetworkConnection.h"

namespace engine {

class NetworkBehaviour;
class World;
struct Scene;
struct Template;

struct AssetId {
    uint64_t high = 0, low = 0;
    bool IsZero() const { return high == 0 && low == 0; }
    bool operator==(const AssetId&) const = default;
    auto operator<=>(const AssetId&) const = default;
    static AssetId Of(const Template& t);
    // The id of the template a file of content/templates/ (`path` without
    // ".json") registers as, read or not.
    static AssetId OfPath(std::string_view path);
    std::string ToString() const;
};

class NetworkIdentity final : public Component {
public:
    NetworkIdentity() = default;
    NetworkIdentity(const NetworkIdentity&) = delete;
    NetworkIdentity& operator=(const NetworkIdentity&) = delete;
    ~NetworkIdentity() override;

    // 0 while the object is not spawned on this peer.
    uint32_t netId() const { return netId_; }
    bool isSpawned() const { return netId_ != 0; }
    // The template's asset id, unless one was set by hand.
    AssetId assetId() const;
    void SetAssetId(AssetId id) { assetId_ = id; }
    uint64_t sceneId() const { return sceneId_; }
    void SetSceneId(uint64_t id) { sceneId_ = id; }

    // Spawned by this peer's active server (the host).
    bool isServer() const { return isServer_; }
    // Spawned on this peer's active client (a guest, or the host's own).
    bool isClient() const { return isClient_; }
    // The player object of this peer's own connection.
    bool isLocalPlayer() const { return isLocalPlayer_; }
    // This peer's connection owns the object (it may send its commands).
    bool hasAuthority() const { return hasAuthority_; }
    // Host side: the connection that owns the object (null when the host does).
    const NetworkConnectionPtr& connectionToClient() const { return owner_; }
    // Client side: the connection towards the host.
    NetworkConnectionPtr connectionToServer() const;
    // Host side: the connections that have this object.
    const std::vector<NetworkConnectionPtr>& observers() const { return observers_; }
    // Host side: changes each time a connection begins to receive the object
    // (its spawn sent, or the host's own copy started), so what was sent of
    // it before may be missing somewhere.
    uint64_t audienceVersion() const { return audienceVersion_; }

    // The object's networked parts, in the order they were added.
    const std::vector<NetworkBehaviour*>& behaviours();
    // After adding or removing a part (never while spawned).
    void RefreshBehaviours() { behavioursKnown_ = false; }

    // Gives the networked objects that a scene has just built their scene
    // ids: a hash of the scene's name and the object's path (with "#2" and
    // so on for later objects of the same name), the same on every peer that
    // builds the scene.
    static void AssignSceneIds(World& world, const Scene& scene);

    void Awake() override;
    void OnDestroy() override;

private:
    friend class NetworkServer;
    friend class NetworkClient;

    // Back to the state of an object that was never spawned.
    void ResetNetworkState();

    uint32_t netId_ = 0;
    AssetId assetId_;
    uint64_t sceneId_ = 0;
    bool isServer_ = false;
    bool changesQueued_ = false;
    uint64_t audienceVersion_ = 0;  // in its server's list of objects with changes
    bool isClient_ = false;
    bool isLocalPlayer_ = false;
    bool hasAuthority_ = false;
    bool clientStarted_ = false;
    NetworkConnectionPtr owner_;
    std::vector<NetworkConnectionPtr> observers_;
    std::vector<NetworkBehaviour*> behaviours_;
    bool behavioursKnown_ = false;
};

}  // namespace engine
