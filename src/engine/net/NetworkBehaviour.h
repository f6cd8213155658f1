#pragma once
// The base of every networked part of an object (an object with a
// NetworkIdentity). It gives its class remote calls (see RemoteCalls.h) and
// synchronised state: SyncVar fields and SyncList lists declared as members,
// which the host sends to every peer that has the object.
//
// Synchronised state on the wire, per behaviour:
//   first state on a peer: every field in declaration order (base class
//     fields first), then every list in full;
//   later updates: a packed 64-bit change mask (bit 1 for the first field,
//     2 for the second, ...), the value of every field whose bit is set, in
//     order, then each list's changes.
// Changes go out at most once per syncInterval; those made in between wait
// and travel together. Remote calls are not held back.
// Override OnSerialize/OnDeserialize for another form.
//
// Hooks, and when they run:
//  - OnStartServer: on the host, when the object is spawned.
//  - OnStopServer: on the host, when it is un-spawned or the host stops.
//  - OnStartClient: on every peer with an active client (the host's own
//    included), once the object exists there with its first state.
//  - OnStopClient: on those peers, when the object is un-spawned there.
//  - OnStartLocalPlayer: after OnStartClient, on the peer whose player
//    object this is.
//  - OnStartAuthority: after OnStartClient, on the peer that owns it.
// They run inside the session's message handling, on the main thread.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/net/NetworkConnection.h"
#include "engine/net/NetworkSerialization.h"
#include "engine/net/NetworkWriterPool.h"
#include "engine/net/RemoteCalls.h"

namespace engine {

class NetworkIdentity;
class NetworkBehaviour;

// A synchronised field: one bit of its owner's change mask.
class SyncFieldBase {
public:
    explicit SyncFieldBase(NetworkBehaviour* owner);
    SyncFieldBase(const SyncFieldBase&) = delete;
    SyncFieldBase& operator=(const SyncFieldBase&) = delete;
    virtual ~SyncFieldBase() = default;
    virtual void Write(NetworkWriter& w) const = 0;
    virtual void Read(NetworkReader& r) = 0;
    uint64_t bit() const { return bit_; }

protected:
    void MarkDirty();
    NetworkBehaviour* owner_;
    uint64_t bit_ = 0;
};

// A synchronised collection: its full state, then its changes.
class SyncObjectBase {
public:
    explicit SyncObjectBase(NetworkBehaviour* owner);
    SyncObjectBase(const SyncObjectBase&) = delete;
    SyncObjectBase& operator=(const SyncObjectBase&) = delete;
    virtual ~SyncObjectBase() = default;
    virtual void WriteFull(NetworkWriter& w) const = 0;
    virtual void WriteChanges(NetworkWriter& w) const = 0;
    virtual void ReadFull(NetworkReader& r) = 0;
    virtual void ReadChanges(NetworkReader& r) = 0;
    virtual bool HasChanges() const = 0;
    virtual void ClearChanges() = 0;

protected:
    // True when this peer may change the collection (not a guest's copy).
    bool MayChange() const;
    // True when changes must be kept for sending (the host's spawned object).
    bool Records() const;
    // After a change was kept: the owner has something to send.
    void Recorded();
    NetworkBehaviour* owner_;
};

class NetworkBehaviour : public Component {
public:
    NetworkBehaviour() = default;
    NetworkBehaviour(const NetworkBehaviour&) = delete;
    NetworkBehaviour& operator=(const NetworkBehaviour&) = delete;
    ~NetworkBehaviour() override;

    // The object's identity (nullptr when it has none).
    NetworkIdentity* netIdentity() const;
    uint32_t netId() const;
    bool isServer() const;
    bool isClient() const;
    bool isLocalPlayer() const;
    bool hasAuthority() const;
    const NetworkConnectionPtr& connectionToClient() const;
    NetworkConnectionPtr connectionToServer() const;
    // Place among the object's behaviours (the same on every peer).
    int componentIndex() const;

    virtual void OnStartServer() {}
    virtual void OnStopServer() {}
    virtual void OnStartClient() {}
    virtual void OnStopClient() {}
    virtual void OnStartLocalPlayer() {}
    virtual void OnStartAuthority() {}

    // Senders: the arguments are written in order with NetWrite into a pooled
    // writer; false (and logged) when the call can't go out from here.
    // A command goes to the host through this peer's connection.
    template <class... A>
    bool SendCommand(std::string_view name, const A&... args) {
        auto w = NetworkWriterPool::Get();
        (NetWrite(*w, args), ...);
        return SendCall(RemoteCallKind::Command, name, *w, nullptr);
    }
    // A broadcast goes (from the host) to every ready observer.
    template <class... A>
    bool SendRpc(std::string_view name, const A&... args) {
        auto w = NetworkWriterPool::Get();
        (NetWrite(*w, args), ...);
        return SendCall(RemoteCallKind::ClientRpc, name, *w, nullptr);
    }
    // A targeted call goes (from the host) to one connection.
    template <class... A>
    bool SendTarget(const NetworkConnectionPtr& target, std::string_view name, const A&... args) {
        auto w = NetworkWriterPool::Get();
        (NetWrite(*w, args), ...);
        return SendCall(RemoteCallKind::TargetRpc, name, *w, target);
    }

    // A broadcast that restates a state every frame (a counter, a timer):
    // it goes out only when its arguments differ from those this behaviour
    // last broadcast under that name (with this or SendRpc), or when a peer
    // has begun to receive the object since (a guest that joins, or is ready
    // again after a scene load, gets the value as it stands). True also when
    // nothing had to go out; false (and logged) as SendRpc.
    template <class... A>
    bool SendRpcOnChange(std::string_view name, const A&... args) {
        auto w = NetworkWriterPool::Get();
        (NetWrite(*w, args), ...);
        return SendRpcOnChange(name, *w);
    }
    bool SendRpcOnChange(std::string_view name, const NetworkWriter& args);
    // The next SendRpcOnChange of `name` (of every name when empty) goes out
    // whatever its arguments: for a receiver that shows more than they say.
    void ForgetSentRpc(std::string_view name = {});

    // Sends a call whose arguments are already written (by the call's own
    // writer functions) into a pooled writer; the same rules as above.
    bool SendCall(RemoteCallKind kind, std::string_view name, const NetworkWriter& args,
                  const NetworkConnectionPtr& target = nullptr);

    // Synchronised state (see the top of this file).
    virtual void OnSerialize(NetworkWriter& w, bool initialState);
    virtual void OnDeserialize(NetworkReader& r, bool initialState);
    // Seconds of real time between two updates of this behaviour (0: every
    // frame). 20 a second keeps a busy room within a few kB/s.
    float syncInterval = 0.05f;
    // Marks fields as changed; they go out with the host's next update.
    void SetDirtyBits(uint64_t bits) {
        if (!bits) return;
        const bool first = dirtyBits_ == 0;
        dirtyBits_ |= bits;
        if (first) QueueChanges();
    }
    uint64_t dirtyBits() const { return dirtyBits_; }
    bool IsDirty() const;
    void ClearAllDirtyBits();

    void OnDestroy() override;

private:
    friend class SyncFieldBase;
    friend class SyncObjectBase;
    friend class NetworkIdentity;
    friend class NetworkServer;

    // What SendRpcOnChange last sent, per call.
    struct SentRpc {
        uint32_t call = 0;
        std::vector<uint8_t> args;
        uint64_t audience = 0;  // the identity's audienceVersion() then
        bool valid = false;
    };
    SentRpc* FindSent(uint32_t call);
    uint64_t AudienceVersion() const;
    // The host's spawned object has changes: its server looks at it with
    // the next update (it looks at no object that has none).
    void QueueChanges();

    std::vector<SyncFieldBase*> fields_;
    std::vector<SentRpc> sentRpcs_;
    std::vector<SyncObjectBase*> objects_;
    uint64_t dirtyBits_ = 0;
    double lastSyncAt_ = -1e9;  // when the host last sent this behaviour's changes
    int componentIndex_ = -1;
    mutable Ref<NetworkIdentity> identity_;  // found on first use
};

}  // namespace engine
