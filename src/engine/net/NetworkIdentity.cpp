/*
 * Keeps a networked object's session state and its numbered list of behaviours, and gives scene
 * objects ids that peers can work out separately. On destruction it reports to the server or
 * client of its world, then clears the session state.
 */
#include "engine/net/NetworkIdentity.h"

#include <fmt/format.h>

#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkServer.h"

namespace engine {

AssetId AssetId::Of(const Template& t) { return {t.assetIdHigh, t.assetIdLow}; }

AssetId AssetId::OfPath(std::string_view path) {
    auto [high, low] = Template::IdsOfPath(path);
    return {high, low};
}

std::string AssetId::ToString() const { return fmt::format("{:016x}{:016x}", high, low); }

NetworkIdentity::~NetworkIdentity() = default;

// An id set on the object wins over its template's; with neither, the result is the zero id.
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

// Built once: while behavioursKnown_ is set, the list and the indices stay as they are, even if
// components change.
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
    // An object with both flags set is reported to the server only.
    if (isServer_) {
        if (NetworkServer* s = world().FindSingleton<NetworkServer>()) s->OnIdentityDestroyed(*this);
    } else if (isClient_) {
        if (NetworkClient* c = world().FindSingleton<NetworkClient>()) c->OnIdentityDestroyed(*this);
    }
    // Comes after the report, which still needs the net id that this clears.
    ResetNetworkState();
}

// sceneId_, assetId_ and the behaviour list are kept.
void NetworkIdentity::ResetNetworkState() {
    netId_ = 0;
    isServer_ = isClient_ = isLocalPlayer_ = hasAuthority_ = clientStarted_ = false;
    owner_.reset();
    observers_.clear();
}

namespace {

// Passing an earlier result as h continues that hash: "ab" gives the same value as "a" followed by
// "b".
uint64_t Fnv1a(std::string_view s, uint64_t h = 0xcbf29ce484222325ull) {
    for (unsigned char c : s) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    return h;
}

// "Room/Door" for the first object of that name under its parent, "Room/Door#2"
// for the second, so that every object of a scene has a path of its own.
std::string UniquePath(const GameObject& go) {
    std::string out;
    for (const Transform* t = &go.transform(); t; t = t->parent()) {
        const std::string& name = t->gameObject().name();
        int same = 1;
        if (const Transform* p = t->parent()) {
            // Counts same-named siblings ahead of this one: among Door, Lamp, Door the last
            // becomes "Door#2". Reordering same-named siblings therefore changes their paths and
            // ids.
            for (const Transform* sib : p->children()) {
                if (sib == t) break;
                if (sib->gameObject().name() == name) ++same;
            }
        } else {
            // An object without a parent is counted among the root objects of its own scene.
            for (const GameObject* root : go.world().RootObjects(go.scene())) {
                if (&root->transform() == t) break;
                if (root->name() == name) ++same;
            }
        }
        std::string part = same > 1 ? name + "#" + std::to_string(same) : name;
        out = out.empty() ? part : part + "/" + out;
    }
    return out;
}

}  // namespace

void NetworkIdentity::AssignSceneIds(World& world, const Scene& scene) {
    for (NetworkIdentity* id : world.FindObjectsOfType<NetworkIdentity>(true)) {
        // Objects already spawned or already given an id are skipped, so a repeated call changes
        // no existing id.
        if (id->gameObject().scene() != scene.handle || id->netId_ != 0 || id->sceneId_ != 0) continue;
        // The scene's name and the object's place in it: the same on every
        // peer that builds the scene, whatever order its objects were made in.
        uint64_t h = Fnv1a(UniquePath(id->gameObject()), Fnv1a("/", Fnv1a(scene.name)));
        // Door under Room in scene Hall hashes "Hall/Room/Door". Zero means no id yet, so a hash
        // of 0 becomes 1.
        id->sceneId_ = h ? h : 1;
    }
}

}  // namespace engine
