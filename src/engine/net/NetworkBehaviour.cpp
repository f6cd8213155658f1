/*
 * Connects a networked part of an object to the session: it collects the part's synchronised
 * members, writes and reads their state, and hands remote calls to the world's client or server.
 * Members register themselves while the part is constructed, and that order fixes the layout both
 * peers must share. A change marks a field's bit or a list, and QueueChanges then tells the server
 * about the identity. Questions of role and ownership go to the NetworkIdentity on the same
 * object, with false, 0 or an empty connection as the answer when there is none.
 */
#include "engine/net/NetworkBehaviour.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkServer.h"

namespace engine {
namespace {
// connectionToClient returns a reference, so a part without an identity needs an empty connection
// that outlives the call.
const NetworkConnectionPtr kNoConnection;

const char* KindName(RemoteCallKind k) {
    switch (k) {
        case RemoteCallKind::Command: return "command";
        case RemoteCallKind::ClientRpc: return "broadcast";
        case RemoteCallKind::TargetRpc: return "targeted call";
    }
    return "call";
}
}  // namespace

SyncFieldBase::SyncFieldBase(NetworkBehaviour* owner) : owner_(owner) {
    // The bit comes from the count before this field is added: the third field gets 1 << 2 = 4.
    // Past 64 fields the shift would be undefined, so bit_ stays 0 and MarkDirty then has no
    // effect.
    if (owner_->fields_.size() >= 64) {
        Log::Error("Network: {} has more than 64 synchronised fields; the others are not sent", "a behaviour");
    } else {
        bit_ = uint64_t(1) << owner_->fields_.size();
    }
    owner_->fields_.push_back(this);
}

void SyncFieldBase::MarkDirty() { owner_->SetDirtyBits(bit_); }

SyncObjectBase::SyncObjectBase(NetworkBehaviour* owner) : owner_(owner) { owner_->objects_.push_back(this); }

bool SyncObjectBase::MayChange() const {
    if (owner_->isClient() && !owner_->isServer()) {
        Log::Warning("Network: a synchronised list of '{}' was changed on a guest; only the host changes it",
                     owner_->gameObject().name());
        return false;
    }
    return true;
}

bool SyncObjectBase::Records() const { return owner_->isServer(); }

void SyncObjectBase::Recorded() { owner_->QueueChanges(); }

void NetworkBehaviour::QueueChanges() {
    NetworkIdentity* id = netIdentity();
    // Before it is spawned the first state carries everything.
    if (!id || !id->isServer() || id->netId() == 0) return;
    if (NetworkServer* server = world().FindSingleton<NetworkServer>()) server->QueueChanges(*id);
}

NetworkBehaviour::~NetworkBehaviour() = default;

NetworkIdentity* NetworkBehaviour::netIdentity() const {
    // The Ref turns null once the identity is gone, and the search is then made again; an object
    // without an identity is searched on each call.
    if (NetworkIdentity* id = identity_.get()) return id;
    NetworkIdentity* id = GetComponent<NetworkIdentity>();
    identity_ = MakeRef(id);
    return id;
}

uint32_t NetworkBehaviour::netId() const {
    NetworkIdentity* id = netIdentity();
    return id ? id->netId() : 0;
}
bool NetworkBehaviour::isServer() const {
    NetworkIdentity* id = netIdentity();
    return id && id->isServer();
}
bool NetworkBehaviour::isClient() const {
    NetworkIdentity* id = netIdentity();
    return id && id->isClient();
}
bool NetworkBehaviour::isLocalPlayer() const {
    NetworkIdentity* id = netIdentity();
    return id && id->isLocalPlayer();
}
bool NetworkBehaviour::hasAuthority() const {
    NetworkIdentity* id = netIdentity();
    return id && id->hasAuthority();
}
const NetworkConnectionPtr& NetworkBehaviour::connectionToClient() const {
    NetworkIdentity* id = netIdentity();
    return id ? id->connectionToClient() : kNoConnection;
}
NetworkConnectionPtr NetworkBehaviour::connectionToServer() const {
    NetworkIdentity* id = netIdentity();
    return id ? id->connectionToServer() : nullptr;
}

int NetworkBehaviour::componentIndex() const {
    // -1 means not numbered yet. behaviours() is called here only for its effect of numbering the
    // parts; without an identity the index stays -1.
    if (componentIndex_ < 0)
        if (NetworkIdentity* id = netIdentity()) id->behaviours();
    return componentIndex_;
}

bool NetworkBehaviour::IsDirty() const {
    if (dirtyBits_) return true;
    for (SyncObjectBase* o : objects_)
        if (o->HasChanges()) return true;
    return false;
}

void NetworkBehaviour::ClearAllDirtyBits() {
    dirtyBits_ = 0;
    for (SyncObjectBase* o : objects_) o->ClearChanges();
}

void NetworkBehaviour::OnSerialize(NetworkWriter& w, bool initialState) {
    if (initialState) {
        for (SyncFieldBase* f : fields_) f->Write(w);
        for (SyncObjectBase* o : objects_) o->WriteFull(w);
        return;
    }
    // With three fields of which the first and third changed, the mask is 1 | 4 = 5 and two values
    // follow. Lists have no bit, so each one is asked to write its changes, even when it has none,
    // and OnDeserialize reads each in turn.
    uint64_t mask = dirtyBits_;
    w.WritePackedUInt64(mask);
    for (SyncFieldBase* f : fields_)
        if (mask & f->bit()) f->Write(w);
    for (SyncObjectBase* o : objects_) o->WriteChanges(w);
}

void NetworkBehaviour::OnDeserialize(NetworkReader& r, bool initialState) {
    // No lengths separate the values, so after one failed read the place of the next is unknown
    // and reading stops; the caller sees the failure on the reader.
    if (initialState) {
        for (SyncFieldBase* f : fields_) {
            f->Read(r);
            if (r.failed()) return;
        }
        for (SyncObjectBase* o : objects_) {
            o->ReadFull(r);
            if (r.failed()) return;
        }
        return;
    }
    uint64_t mask = r.ReadPackedUInt64();
    for (SyncFieldBase* f : fields_) {
        if (r.failed()) return;
        if (mask & f->bit()) f->Read(r);
    }
    for (SyncObjectBase* o : objects_) {
        if (r.failed()) return;
        o->ReadChanges(r);
    }
}

bool NetworkBehaviour::SendCall(RemoteCallKind kind, std::string_view name, const NetworkWriter& args,
                                const NetworkConnectionPtr& target) {
    const RemoteCall* call = RemoteCalls::FindByName(name, *this);
    if (!call || call->kind != kind) {
        Log::Error("Network: {} is not a registered {} of {}", name, KindName(kind), TypeName());
        return false;
    }
    if (args.failed()) {
        Log::Error("Network: {} was not sent: an argument could not be written", name);
        return false;
    }
    // Commands leave through the client and both rpc kinds through the server, so on a host, which
    // has both, the kind alone decides the path.
    if (kind == RemoteCallKind::Command) {
        NetworkClient* client = world().FindSingleton<NetworkClient>();
        if (!client || !client->isConnected()) {
            Log::Error("Network: {} was not sent: no client is connected", name);
            return false;
        }
        return client->SendCall(*this, *call, args);
    }
    NetworkServer* server = world().FindSingleton<NetworkServer>();
    if (!server || !server->active()) {
        Log::Error("Network: {} was not sent: no server is active", name);
        return false;
    }
    if (!server->SendCall(*this, *call, args, target)) return false;
    // Only calls already tracked by SendRpcOnChange are remembered, and only after the server took
    // them. A plain SendRpc passes here too, so on-change 5, then SendRpc 6, then on-change 5 goes
    // out three times.
    if (kind == RemoteCallKind::ClientRpc && !sentRpcs_.empty())
        if (SentRpc* sent = FindSent(call->hash)) {
            sent->args.assign(args.data().begin(), args.data().end());
            sent->audience = AudienceVersion();
            sent->valid = true;
        }
    return true;
}

NetworkBehaviour::SentRpc* NetworkBehaviour::FindSent(uint32_t call) {
    for (SentRpc& s : sentRpcs_)
        if (s.call == call) return &s;
    return nullptr;
}

uint64_t NetworkBehaviour::AudienceVersion() const {
    NetworkIdentity* id = netIdentity();
    return id ? id->audienceVersion() : 0;
}

bool NetworkBehaviour::SendRpcOnChange(std::string_view name, const NetworkWriter& args) {
    const RemoteCall* call = RemoteCalls::FindByName(name, *this);
    NetworkServer* server = world().FindSingleton<NetworkServer>();
    if (call && server && server->active() && !args.failed()) {
        SentRpc* sent = FindSent(call->hash);
        // A new entry starts as not valid and only SendCall makes it valid, so a first send that
        // fails is tried again next time.
        if (!sent) sent = &sentRpcs_.emplace_back(SentRpc{call->hash, {}, 0, false});
        const auto bytes = args.data();
        if (sent->valid && sent->audience == AudienceVersion() &&
            std::equal(bytes.begin(), bytes.end(), sent->args.begin(), sent->args.end()))
            return true;
    }
    return SendCall(RemoteCallKind::ClientRpc, name, args, nullptr);
}

void NetworkBehaviour::ForgetSentRpc(std::string_view name) {
    const RemoteCall* only = name.empty() ? nullptr : RemoteCalls::FindByName(name, *this);
    // An unknown name has to end here: with `only` null, the loop below would forget every call.
    if (!name.empty() && !only) return;
    for (SentRpc& s : sentRpcs_)
        if (!only || s.call == only->hash) s.valid = false;
}

void NetworkBehaviour::OnDestroy() {
    if (NetworkIdentity* id = netIdentity()) id->RefreshBehaviours();
}

}  // namespace engine
