/*
 * Sends object references as net ids and turns them back into pointers through the spawned objects
 * of the reader's world.
 */
#include "engine/net/NetworkSerialization.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkServer.h"

namespace engine {

// An object that is not spawned has net id 0, so it arrives as null just like a null pointer.
void NetWrite(NetworkWriter& w, const NetworkIdentity* id) { w.WritePackedUInt32(id ? id->netId() : 0); }

void NetWrite(NetworkWriter& w, const GameObject* go) {
    NetWrite(w, go ? go->GetComponent<NetworkIdentity>() : static_cast<const NetworkIdentity*>(nullptr));
}

void NetRead(NetworkReader& r, NetworkIdentity*& id) {
    uint32_t netId = r.ReadPackedUInt32();
    // A failed read also yields 0 and so gives null without a lookup.
    id = netId ? r.FindObject(netId) : nullptr;
}

void NetRead(NetworkReader& r, GameObject*& go) {
    NetworkIdentity* id = nullptr;
    NetRead(r, id);
    go = id ? &id->gameObject() : nullptr;
}

NetworkIdentity* NetworkReader::FindObject(uint32_t netId) const {
    if (!world_) return nullptr;
    NetworkIdentity* id = nullptr;
    // An active server's answer is final: if it does not know the id, the client is not asked.
    if (NetworkServer* s = world_->FindSingleton<NetworkServer>(); s && s->active()) id = s->FindSpawned(netId);
    else if (NetworkClient* c = world_->FindSingleton<NetworkClient>()) id = c->FindSpawned(netId);
    // An object being destroyed this frame counts as gone.
    return id && !id->IsDestroyPending() && !id->gameObject().IsDestroyPending() ? id : nullptr;
}

}  // namespace engine
