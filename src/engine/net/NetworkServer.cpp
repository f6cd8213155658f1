/*
 * Runs the host side of a session from two world hooks: the start of a frame receives, the end of
 * it sends. Incoming frames go from Poll through HandleMessage to the manager's hooks or, for
 * calls, through HandleCommand to a part of a spawned object. Outgoing objects go through Spawn,
 * AddObserver and SendSpawn; their later changes go through QueueChanges, SendDirtyUpdates and
 * FlushUpdates. The connection table, the table of spawned objects and the observer list of each
 * object are shared by these paths. Hooks and call bodies may change them halfway through a loop,
 * so several loops walk a copy and check each entry again.
 */
#include "engine/net/NetworkServer.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkManager.h"
#include "engine/net/NetworkReader.h"
#include "engine/net/NetworkWriterPool.h"

namespace engine {
namespace {

// The changes of many objects travel in one frame up to about this size.
constexpr size_t kUpdateBatchBytes = 16 * 1024;

// Shared by every server of the process, so that no two audiences of two
// sessions look alike.
uint64_t lastAudienceVersion = 0;

}  // namespace

NetworkServer::NetworkServer(World& world) : world_(world) {
    // Both hooks capture this and stay registered while no session runs, so the work behind them
    // has to check active_ first.
    beginHook_ = world_.AddHook(FramePhase::FrameBegin, [this] { Poll(); });
    endHook_ = world_.AddHook(FramePhase::FrameEnd, [this] {
        if (!active_) return;
        SendDirtyUpdates();
        SendKeepAlives();
        if (transport_) transport_->Poll();  // sends what this frame queued
    });
}

NetworkServer::~NetworkServer() {
    // The hooks go first, so that no frame can call into a server that is being torn down. Stop
    // still uses world_, which therefore has to outlive this object.
    world_.RemoveHook(FramePhase::FrameBegin, beginHook_);
    world_.RemoveHook(FramePhase::FrameEnd, endHook_);
    Stop();
}

NetworkServer* NetworkServer::Current() {
    World* w = World::Current();
    return w ? w->FindSingleton<NetworkServer>() : nullptr;
}

bool NetworkServer::IsActive() {
    NetworkServer* s = Current();
    return s && s->active();
}

bool NetworkServer::Start(std::shared_ptr<NetworkTransport> transport, uint16_t port, int maxConnections,
                          NetworkManager* manager) {
    // A running session ends here even if listening fails below; the server is then left stopped.
    Stop();
    maxConnections_ = std::max(1, maxConnections);
    // A host with room for its own connection only listens on nothing.
    if (transport && maxConnections_ > 1) {
        // On failure neither transport_ nor active_ has been set, so the hooks go on doing
        // nothing.
        if (!transport->Listen(port)) return false;
        transport_ = std::move(transport);
        // The port is asked of transport_, since the parameter was moved from one line above.
        Log::Info("Network: hosting on port {} for up to {} connections", transport_->listenPort(), maxConnections_);
    }
    manager_ = manager;
    active_ = true;
    // Both counters start again at 1 in each session. Net id 0 stands for "not spawned" and
    // connection id 0 is the host's own, so neither is handed out here.
    nextNetId_ = 1;
    nextConnectionId_ = 1;
    return true;
}

// Joining, silence, penalties and send intervals are all measured on this one clock, so their
// times can be compared.
double NetworkServer::Now() const { return world_.time().realtimeSinceStartup; }

void NetworkServer::Stop() {
    // A second call ends here. active_ falls only at the very end, so hooks that run during the
    // stop still see an active server.
    if (!active_) return;
    for (auto& [id, conn] : connections_) {
        if (std::string counted = conn->RefusalSummary(); !counted.empty())
            Log::Info("Network: connection {} had refused: {}", conn->connectionId(), counted);
        conn->Disconnect("the host stopped");
        // HandleDisconnect isn't run on this path, so the flags are lowered here.
        conn->connected_ = false;
        conn->ready_ = false;
    }
    NetworkClient* local = world_.FindSingleton<NetworkClient>();
    // A copy, because the stop hooks below may un-spawn other objects and so erase entries from
    // spawned_ during the loop. An object destroyed meanwhile shows up as an empty reference.
    auto objects = spawned_;
    for (auto& [netId, ref] : objects) {
        NetworkIdentity* id = ref.get();
        if (!id) continue;
        if (local && local->isLocal()) local->StopLocalObject(*id);
        for (NetworkBehaviour* b : id->behaviours()) Guarded("OnStopServer", b, [&] { b->OnStopServer(); });
        // Read before the reset, so that the choice below doesn't depend on what the reset clears.
        bool placedByScene = id->sceneId() != 0;
        id->ResetNetworkState();
        if (!placedByScene) world_.Destroy(&id->gameObject());
    }
    spawned_.clear();
    // An object that outlives the session must not stay marked as queued: QueueChanges would pass
    // it by in the next session and its changes would not go out.
    for (auto* list : {&queued_, &sending_}) {
        for (auto& ref : *list)
            if (NetworkIdentity* id = ref.get()) id->changesQueued_ = false;
        list->clear();
    }
    connections_.clear();
    if (transport_) {
        transport_->StopListening();
        // Polling is what sends queued data, and no later frame will do it for this transport once
        // it is released.
        transport_->Poll();
        transport_.reset();
    }
    manager_ = nullptr;
    active_ = false;
}

// 0 also for a session that runs without remote connections, as it holds no transport.
uint16_t NetworkServer::listenPort() const { return transport_ ? transport_->listenPort() : 0; }

NetworkConnectionPtr NetworkServer::localConnection() const {
    auto it = connections_.find(0);
    return it == connections_.end() ? nullptr : it->second;
}

void NetworkServer::AddLocalConnection(const NetworkConnectionPtr& conn) {
    // This way in skips Accept: no seat check, no welcome and no join limit. The entry still
    // counts as a seat there, so a limit of 4 leaves 3 for remote peers.
    connections_[0] = conn;
    if (manager_) Guarded("OnServerConnect", manager_, [&] { manager_->OnServerConnect(conn); });
}

void NetworkServer::RemoveLocalConnection() {
    NetworkConnectionPtr conn = localConnection();
    if (!conn) return;
    // The local pointer keeps the connection alive once it has left the table. It is taken off the
    // observer lists before its objects are destroyed, so those destroys aren't reported to it.
    connections_.erase(0);
    conn->connected_ = false;
    conn->ready_ = false;
    for (auto& [netId, ref] : spawned_)
        if (NetworkIdentity* id = ref.get()) std::erase(id->observers_, conn);
    DestroyPlayerForConnection(conn);
}

// --- receiving ---------------------------------------------------------------

void NetworkServer::Poll() {
    if (!active_) return;
    if (transport_) {
        transport_->Poll();
        // Seats of closed connections are freed before anyone new is let in.
        std::vector<NetworkConnectionPtr> closed;
        // Collected first and handled afterwards, because HandleDisconnect erases from the map
        // this loop walks.
        for (auto& [id, c] : connections_)
            if (c->link_ && c->link_->state() == LinkState::Closed) closed.push_back(c);
        for (auto& conn : closed) HandleDisconnect(conn);
        // A manager hook run by HandleDisconnect may have stopped the server, which releases the
        // transport_ used next.
        if (!active_) return;
        while (auto link = transport_->Accept()) Accept(std::move(link));
    }
    // A copy, so that handling a message may add or remove connections. The host's own connection
    // has no link and is left out; its messages come straight to HandleMessage.
    std::vector<NetworkConnectionPtr> conns;
    for (auto& [id, c] : connections_)
        if (c->link_) conns.push_back(c);
    const double now = Now();
    for (auto& conn : conns) {
        // With a budget of 256 and 300 messages waiting, 256 are handled now and 44 in the next
        // frame. The budget is tested before Receive, so no message is taken off the link and then
        // lost.
        int budget = messagesPerConnectionPerFrame;
        while (active_ && conn->connected_ && budget-- > 0 && conn->link_->Receive(frame_)) {
            // Set before the message is judged: even one that ends up refused counts against the
            // silence limit.
            conn->lastReceivedAt_ = now;
            HandleMessage(conn, frame_);
        }
        if (!active_) return;
        // Catches a link that closed while its messages were handled, for example through Drop.
        // One that reports Closed later is found by the first pass of a following Poll.
        if (conn->link_->state() == LinkState::Closed) HandleDisconnect(conn);
        else if (conn->connected_) CheckTimeouts(conn, now);
    }
}

std::string NetworkServer::AddressHost(std::string_view address) {
    // The last colon is the one cut at, so colons inside a bracketed host part survive. Text
    // without a colon is used whole.
    const size_t colon = address.rfind(':');
    return std::string(colon == std::string_view::npos ? address : address.substr(0, colon));
}

void NetworkServer::CheckTimeouts(const NetworkConnectionPtr& conn, double now) {
    // Counted from acceptance, whatever has arrived since: a peer can't stretch its join by
    // sending keep-alives. The return keeps the same connection from being dropped a second time
    // below.
    if (!conn->joined_ && now - conn->acceptedAt_ > timeouts.joinSeconds) {
        const double wait = AddJoinPenalty(conn->address(), now);
        return Drop(conn, fmt::format("it did not finish joining within {} s; its address waits {} s before it may "
                                      "take a seat again",
                                      timeouts.joinSeconds, wait));
    }
    if (now - conn->lastReceivedAt_ > timeouts.silenceSeconds)
        Drop(conn, fmt::format("it sent nothing for {} s", timeouts.silenceSeconds));
}

double NetworkServer::AddJoinPenalty(std::string_view address, double now) {
    // Forgotten once over, so that many addresses can't swell the table.
    std::erase_if(joinPenalties_, [&](const auto& e) { return e.second.until + timeouts.joinPenaltyMemorySeconds < now; });
    // The clean-up above may have erased this very entry, so the reference is taken after it. A
    // host that is new or forgotten starts at 0 strikes.
    JoinPenalty& p = joinPenalties_[AddressHost(address)];
    // Strikes of 0, 1, 2 and 3 give 1, 2, 4 and 8 s, until joinPenaltyMaxSeconds is the smaller
    // value. The exponent stops at 30 however high the count climbs.
    const double wait = std::min(timeouts.joinPenaltyMaxSeconds, std::ldexp(1.0, std::min(p.strikes, 30)));
    ++p.strikes;
    p.until = now + wait;
    // A new wait has begun, so its first refusal may be logged again.
    p.noted = false;
    return wait;
}

bool NetworkServer::WaitsToJoin(std::string_view address, double now) {
    auto it = joinPenalties_.find(AddressHost(address));
    // An entry whose wait is over is kept: another failed join then goes on from its strike count
    // instead of starting at 1 s.
    if (it == joinPenalties_.end() || now >= it->second.until) return false;
    if (!it->second.noted) {
        it->second.noted = true;
        Log::Warning("Network: refused a connection from {}: it was dropped for not finishing its join and may try "
                     "again in {:.1f} s; further tries until then are refused without a word",
                     address, it->second.until - now);
    }
    return true;
}

void NetworkServer::SendKeepAlives() {
    const double now = Now();
    // The message is its type byte alone, the same form HandleMessage demands of a keep-alive that
    // comes in.
    const uint8_t m = uint8_t(NetworkMessage::KeepAlive);
    for (auto& [id, conn] : connections_)
        if (conn->link_ && conn->connected_ && conn->KeepAliveDue(now, timeouts.keepAliveSeconds)) conn->Send({&m, 1});
}

void NetworkServer::Accept(std::unique_ptr<NetworkLink> link) {
    // Tested before the seats, so an address that has to wait is turned away even when there is
    // room. A refused link uses up no connection id.
    if (WaitsToJoin(link->address(), Now())) {
        link->Close("dropped for not finishing its join: wait before trying again");
        return;
    }
    // The table holds the host's own connection too, so the limit covers both kinds.
    if (int(connections_.size()) >= maxConnections_) {
        Log::Warning("Network: refused a connection from {}: the host is full ({} connections)", link->address(),
                     maxConnections_);
        link->Close("the host is full");
        return;
    }
    auto conn = std::make_shared<NetworkConnection>(nextConnectionId_++, std::move(link));
    // Both times start now. Left at an old value, they could make CheckTimeouts drop the newcomer
    // in its first frame.
    conn->acceptedAt_ = conn->lastReceivedAt_ = Now();
    // Entered before OnServerConnect runs, because SetClientReady ignores a connection it can't
    // find in the table.
    connections_[conn->connectionId()] = conn;
    Log::Info("Network: connection {} from {}", conn->connectionId(), conn->address());
    {
        // The welcome is sent ahead of the manager's hook, so whatever that hook sends to the
        // guest comes after it.
        auto w = NetworkWriterPool::Get();
        w->WriteByte(uint8_t(NetworkMessage::Welcome));
        // The scene the host plays: the last one it changed to, else the one
        // it started in (a host opened straight into a scene), so a guest
        // that joins later plays there too.
        std::string scene = manager_ ? manager_->networkSceneName() : std::string();
        if (scene.empty()) scene = world_.scenes().GetActiveScene().name;
        if (!scene.empty()) w->WriteString(scene);
        else w->WriteNullString();
        conn->Send(w->data());
    }
    if (manager_) Guarded("OnServerConnect", manager_, [&] { manager_->OnServerConnect(conn); });
}

void NetworkServer::Drop(const NetworkConnectionPtr& conn, std::string_view reason) {
    if (conn->isLocal()) {
        // The host's own peer sent it: a fault of this program, not an attack.
        Log::Error("Network: the host's own connection sent {}", reason);
        return;
    }
    Log::Warning("Network: closing connection {} ({}): {}", conn->connectionId(), conn->address(), reason);
    // The entry stays in the table for now; its seat is freed when Poll sees the closed link and
    // calls HandleDisconnect.
    conn->Disconnect(reason);
}

void NetworkServer::HandleDisconnect(const NetworkConnectionPtr& conn) {
    // The erase doubles as the check that this connection wasn't handled before, so the manager
    // hears of a loss once.
    if (connections_.erase(conn->connectionId()) == 0) return;
    std::string reason = conn->link_ ? conn->link_->closeReason() : std::string();
    Log::Info("Network: connection {} closed{}{}", conn->connectionId(), reason.empty() ? "" : ": ", reason);
    if (std::string counted = conn->RefusalSummary(); !counted.empty())
        Log::Info("Network: connection {} had refused: {}", conn->connectionId(), counted);
    conn->connected_ = false;
    conn->ready_ = false;
    // Off the observer lists before the hook below, which may destroy the objects of this
    // connection: nothing should be sent to a peer that has left.
    for (auto& [netId, ref] : spawned_)
        if (NetworkIdentity* id = ref.get()) std::erase(id->observers_, conn);
    // With a manager, what becomes of the owned objects is decided in its hook; without one they
    // are destroyed here.
    if (manager_) Guarded("OnServerDisconnect", manager_, [&] { manager_->OnServerDisconnect(conn); });
    else DestroyPlayerForConnection(conn);
}

void NetworkServer::HandleMessage(const NetworkConnectionPtr& from, std::span<const uint8_t> message) {
    NetworkReader r(message, &world_);
    // Any byte value can come out of this cast; those without a case of their own end in the
    // default branch.
    auto type = NetworkMessage(r.ReadByte());
    if (r.failed()) return Drop(from, "an empty message");
    switch (type) {
        case NetworkMessage::Ready:
            if (!r.AtEnd()) return Drop(from, "a ready message with trailing bytes");
            if (!from->isLocal()) {
                // One per welcome and per scene change: any other is never honest.
                if (from->readyAllowance_ <= 0) return Drop(from, "a repeated ready message");
                --from->readyAllowance_;
                // From here on CheckTimeouts holds only the silence limit against this connection.
                from->joined_ = true;
                joinPenalties_.erase(AddressHost(from->address()));
            }
            // With a manager, this function doesn't mark the connection ready itself; that is left
            // to the hook.
            if (manager_) Guarded("OnServerReady", manager_, [&] { manager_->OnServerReady(from); });
            else SetClientReady(from);
            return;
        case NetworkMessage::AddPlayer:
            if (!r.AtEnd()) return Drop(from, "an add-player message with trailing bytes");
            if (!from->isLocal()) {
                if (from->askedForPlayer_) return Drop(from, "a repeated add-player message");
                // Set before the hook runs, so a second request closes the connection even if the
                // first one produced no player.
                from->askedForPlayer_ = true;
            }
            if (manager_) Guarded("OnServerAddPlayer", manager_, [&] { manager_->OnServerAddPlayer(from); });
            return;
        case NetworkMessage::KeepAlive:
            if (!r.AtEnd()) return Drop(from, "a keep-alive with trailing bytes");
            // Nothing is left to do: Poll has already noted the time of arrival.
            return;
        case NetworkMessage::Command:
        case NetworkMessage::Rpc:
        case NetworkMessage::Target:
            // The two kinds that only a host should send are passed on as well: HandleCommand
            // refuses them by name and leaves the connection open, where the default branch would
            // close it.
            return HandleCommand(from, r, type);
        default:
            return Drop(from, fmt::format("a message of type {} that a client may not send", int(type)));
    }
}

void NetworkServer::HandleCommand(const NetworkConnectionPtr& from, NetworkReader& r, NetworkMessage kind) {
    // The same head that SendCall writes: net id, part index, hash, then the arguments, which stay
    // in the reader for the call itself.
    uint32_t netId = r.ReadPackedUInt32();
    uint32_t index = r.ReadPackedUInt32();
    uint32_t hash = r.ReadUInt32();
    if (r.failed()) return Drop(from, "a call message that is cut short");
    NetworkIdentity* id = FindSpawned(netId);
    if (!id) {
        // If ids 1 to 5 were given out, nextNetId_ is 6. A call on a missing object 3 is merely
        // late and gets refused; one on 0 or 6 can't be honest and closes the connection.
        if (netId == 0 || netId >= nextNetId_) return Drop(from, fmt::format("a call on object {}, which never existed", netId));
        // It went while the call was on its way.
        return from->Refuse("calls on objects that are gone",
                            fmt::format("a call on object {}, which is gone, was dropped", netId));
    }
    const auto& parts = id->behaviours();
    if (index >= parts.size())
        return Drop(from, fmt::format("a call on part {} of object {}, which has {} parts", index, netId, parts.size()));
    NetworkBehaviour& b = *parts[index];
    const RemoteCall* call = RemoteCalls::Find(hash, b);
    if (!call) return Drop(from, fmt::format("an unknown call {:08x} on {}", hash, b.TypeName()));
    // Both the kind of the message and the registered kind of the call count, so a Command message
    // that carries the hash of a broadcast is refused too.
    if (kind != NetworkMessage::Command || call->kind != RemoteCallKind::Command) {
        bool targeted = call->kind == RemoteCallKind::TargetRpc;
        return from->Refuse(targeted ? "targeted calls sent to the host" : "broadcasts sent to the host",
                            fmt::format("{} {} called on server.", targeted ? "TargetRPC" : "RPC", call->name),
                            LogLevel::Error);
    }
    // A peer that is loading a scene has no business sending commands yet.
    if (!from->isLocal() && !from->isReady())
        return from->Refuse("commands before it was ready",
                            fmt::format("command {} refused: the connection is not ready", call->name));
    // An object without an owner has a null owner_, which matches no sender. The host's own
    // connection gets no exception here, unlike in the readiness check above.
    if (call->requiresAuthority && id->owner_ != from) {
        return from->Refuse("commands on objects it does not own",
                            fmt::format("command {} on '{}' refused: connection {} does not own it", call->name,
                                        id->gameObject().name(), from->connectionId()));
    }
    // Starts as true, so that only a false returned by invoke closes the sender's connection.
    bool decoded = true;
    // A body may lead to another command being handled before it ends. The outer sender is kept
    // and put back, so RefuseCommand blames the right connection afterwards.
    NetworkConnectionPtr outer = std::exchange(commandSender_, from);
    Guarded(call->name, b, [&] { decoded = call->invoke(b, r, from); });
    commandSender_ = std::move(outer);
    if (!decoded) Drop(from, fmt::format("the arguments of {} could not be read", call->name));
}

void RefuseCommand(std::string_view kind, std::string_view detail) {
    NetworkServer* server = NetworkServer::Current();
    if (NetworkConnectionPtr sender = server ? server->commandSender() : nullptr) sender->Refuse(kind, detail);
    else Log::Warning("{}", detail);
}

// --- objects -------------------------------------------------------------------

NetworkIdentity* NetworkServer::FindSpawned(uint32_t netId) const {
    // Null both for an id that isn't in the table and for an entry whose object has been
    // destroyed.
    auto it = spawned_.find(netId);
    return it == spawned_.end() ? nullptr : it->second.get();
}

bool NetworkServer::Spawn(GameObject& go, const NetworkConnectionPtr& owner) {
    if (!active_) {
        Log::Warning("Network: '{}' can't be spawned: no server is active", go.name());
        return false;
    }
    auto* id = go.GetComponent<NetworkIdentity>();
    if (!id) {
        Log::Error("Network: '{}' can't be spawned: it has no NetworkIdentity", go.name());
        return false;
    }
    // Spawning twice counts as success and sends nothing again; the owner passed this time is
    // ignored.
    if (id->netId_ != 0) return true;
    if (id->sceneId() == 0 && id->assetId().IsZero()) {
        Log::Error("Network: '{}' can't be spawned: it was made from no template", go.name());
        return false;
    }
    // The limit comes from the 64-bit mask in FlushUpdates. SendSpawn writes all parts, so the
    // later ones still arrive with their first state.
    if (id->behaviours().size() > 64)
        Log::Warning("Network: '{}' has more than 64 networked parts; the others are not synchronised", go.name());
    // Id, flag, owner and table entry are in place before the start hooks run: SendCall refuses an
    // object without them and FindSpawned would miss it.
    id->netId_ = nextNetId_++;
    id->isServer_ = true;
    id->owner_ = owner;
    if (owner) owner->owned_.push_back(id->netId_);
    spawned_[id->netId_] = MakeRef(id);
    // A start hook may destroy the object; this reference then tests false, while the plain
    // pointer would dangle.
    Ref<NetworkIdentity> alive(id);
    for (NetworkBehaviour* b : id->behaviours()) Guarded("OnStartServer", b, [&] { b->OnStartServer(); });
    if (!alive || id->netId_ == 0) return true;  // un-spawned by its own start
    // Every peer gets the whole state first, what the start hooks set
    // included; sent again as changes, a list filled there would arrive twice.
    for (NetworkBehaviour* b : id->behaviours()) b->ClearAllDirtyBits();
    // A copy, since AddObserver can start the object on the host's own client, and what runs there
    // may change the connections. For the same reason the object is checked again before each
    // peer.
    std::vector<NetworkConnectionPtr> conns;
    for (auto& [cid, c] : connections_)
        if (c->ready_) conns.push_back(c);
    for (auto& c : conns)
        if (alive && id->netId_ != 0) AddObserver(*id, c);
    return true;
}

void NetworkServer::SpawnSceneObjects() {
    if (!active_) return;
    // Objects that already have a net id are passed over, so a call after another scene has loaded
    // picks up just the new ones.
    for (NetworkIdentity* id : world_.FindObjectsOfType<NetworkIdentity>(true))
        if (id->sceneId() != 0 && id->netId() == 0 && !id->IsDestroyPending()) Spawn(id->gameObject());
}

void NetworkServer::AddObserver(NetworkIdentity& id, const NetworkConnectionPtr& conn) {
    // Raised even for a connection that is already listed, since a remote one gets the full state
    // again.
    id.audienceVersion_ = ++lastAudienceVersion;
    // SetAllClientsNotReady leaves connections in the observer lists, so they come through here
    // again once ready. A second entry would deliver each broadcast to them twice.
    if (std::find(id.observers_.begin(), id.observers_.end(), conn) == id.observers_.end())
        id.observers_.push_back(conn);
    // The host's own peer shares this very object, so it is started in place instead of being
    // described in a message.
    if (conn->isLocal()) {
        if (NetworkClient* local = world_.FindSingleton<NetworkClient>(); local && local->isLocal())
            local->StartLocalObject(id);
        return;
    }
    SendSpawn(id, conn);
}

void NetworkServer::SendSpawn(NetworkIdentity& id, const NetworkConnectionPtr& conn) {
    auto w = NetworkWriterPool::Get();
    w->WriteByte(uint8_t(NetworkMessage::Spawn));
    w->WritePackedUInt32(id.netId_);
    uint8_t flags = 0;
    // Relies on AddPlayerForConnection having set the identity before Spawn. A player object sent
    // to its own peer carries both flags.
    if (conn->identity() == &id) flags |= kSpawnLocalPlayer;
    if (id.owner_ == conn) flags |= kSpawnOwned;
    w->WriteByte(flags);
    w->WriteUInt64(id.sceneId());
    AssetId asset = id.assetId();
    w->WriteUInt64(asset.high);
    w->WriteUInt64(asset.low);
    const Transform& t = id.gameObject().transform();
    w->WriteVector3(t.position());
    w->WriteQuaternion(t.rotation());
    w->WriteVector3(t.localScale());
    const auto& parts = id.behaviours();
    w->WritePackedUInt32(uint32_t(parts.size()));
    for (NetworkBehaviour* b : parts) {
        // Each state goes into a writer of its own first, because its length has to stand ahead of
        // it. Parts of 3 and 0 bytes give a 3, three bytes, then a 0.
        auto state = NetworkWriterPool::Get();
        Guarded("OnSerialize", b, [&] { b->OnSerialize(*state, true); });
        w->WritePackedUInt32(uint32_t(state->size()));
        w->WriteBytes(state->data());
        // The failure is carried over to the whole message, so a spawn with one broken part isn't
        // sent at all.
        if (state->failed()) w->Fail();
    }
    if (w->failed()) {
        Log::Error("Network: '{}' could not be sent: its state could not be written", id.gameObject().name());
        return;
    }
    conn->Send(w->data());
}

void NetworkServer::SendDestroy(NetworkIdentity& id) {
    auto w = NetworkWriterPool::Get();
    w->WriteByte(uint8_t(NetworkMessage::Destroy));
    w->WritePackedUInt32(id.netId_);
    // A copy, because stopping the object on the host's client may change its observers. Readiness
    // isn't asked: a peer that is loading a scene is told as well.
    auto observers = id.observers_;
    for (auto& conn : observers) {
        if (conn->isLocal()) {
            if (NetworkClient* local = world_.FindSingleton<NetworkClient>(); local && local->isLocal())
                local->StopLocalObject(id);
        } else {
            conn->Send(w->data());
        }
    }
}

void NetworkServer::ForgetObject(NetworkIdentity& id) {
    // The table entry and the owner's list are both found by net id, so they are cleaned before
    // the reset at the end.
    spawned_.erase(id.netId_);
    if (id.owner_) {
        std::erase(id.owner_->owned_, id.netId_);
        // Frees the connection to be given another player; AddPlayerForConnection refuses while an
        // identity is set.
        if (id.owner_->identity() == &id) id.owner_->SetIdentity(nullptr);
    }
    id.ResetNetworkState();
}

void NetworkServer::UnSpawn(GameObject& go) {
    auto* id = go.GetComponent<NetworkIdentity>();
    if (!id || !id->isServer_ || id->netId_ == 0) return;
    // The message carries the net id, so it has to go out before ForgetObject.
    SendDestroy(*id);
    for (NetworkBehaviour* b : id->behaviours()) Guarded("OnStopServer", b, [&] { b->OnStopServer(); });
    // A stop hook may have un-spawned the object itself, in which case there is nothing left to
    // forget.
    if (id->netId_ != 0) ForgetObject(*id);
}

void NetworkServer::Destroy(GameObject& go) {
    UnSpawn(go);
    world_.Destroy(&go);
}

void NetworkServer::OnIdentityDestroyed(NetworkIdentity& id) {
    // Covers an object destroyed without UnSpawn. One that was un-spawned before has no net id any
    // more and ends here.
    if (!id.isServer_ || id.netId_ == 0) return;
    SendDestroy(id);
    for (NetworkBehaviour* b : id.behaviours()) Guarded("OnStopServer", b, [&] { b->OnStopServer(); });
    ForgetObject(id);
}

bool NetworkServer::AddPlayerForConnection(const NetworkConnectionPtr& conn, GameObject& player) {
    if (conn->identity()) {
        Log::Warning("Network: connection {} already has a player object", conn->connectionId());
        return false;
    }
    auto* id = player.GetComponent<NetworkIdentity>();
    if (!id) {
        Log::Error("Network: the player object '{}' has no NetworkIdentity", player.name());
        return false;
    }
    // Set ahead of Spawn, since SendSpawn compares it to mark the object as the local player. It
    // is taken back if the spawn fails.
    conn->SetIdentity(id);
    if (!Spawn(player, conn)) {
        conn->SetIdentity(nullptr);
        return false;
    }
    return true;
}

void NetworkServer::DestroyPlayerForConnection(const NetworkConnectionPtr& conn) {
    // A copy, because each Destroy ends in ForgetObject, which erases the id from owned_. Ids
    // whose object has gone are skipped.
    auto owned = conn->owned_;
    for (uint32_t netId : owned)
        if (NetworkIdentity* id = FindSpawned(netId)) Destroy(id->gameObject());
    conn->owned_.clear();
    conn->SetIdentity(nullptr);
}

// --- readiness and sending -------------------------------------------------------

void NetworkServer::SetClientReady(const NetworkConnectionPtr& conn) {
    // Connection ids start again in each session, so an old connection may carry a number now in
    // use. Hence the pointer is compared as well as the id.
    auto it = connections_.find(conn->connectionId());
    // A repeated ready would only resend everything: nothing to do.
    if (it == connections_.end() || it->second != conn || !conn->connected_ || conn->ready_) return;
    // Changes made before now reach the other peers first (held-back ones
    // too), so the full state this connection gets is never followed by
    // changes it already has.
    SendDirtyUpdates(true);
    // Raised after the flush, which skips connections that aren't ready, and before the loop,
    // which stops adding once the flag falls.
    conn->ready_ = true;
    // A copy, since starting objects on the host's client may spawn or un-spawn others. One
    // spawned meanwhile reaches this connection through Spawn, as it is ready by now.
    std::vector<Ref<NetworkIdentity>> objects;
    for (auto& [netId, ref] : spawned_) objects.push_back(ref);
    for (auto& ref : objects)
        if (NetworkIdentity* id = ref.get(); id && id->netId_ != 0 && conn->ready_) AddObserver(*id, conn);
}

void NetworkServer::SetAllClientsNotReady() {
    // Needed before peers can report again: SetClientReady ignores a connection that is still
    // ready. Until then they get no broadcasts and no updates.
    for (auto& [id, conn] : connections_) conn->ready_ = false;
}

void NetworkServer::AllowOneMoreReadyEach() {
    // Added rather than set to 1, so that two scene changes in quick succession leave room for two
    // reports.
    for (auto& [id, conn] : connections_) ++conn->readyAllowance_;
}

void NetworkServer::SendToAllRemote(std::span<const uint8_t> message) {
    for (auto& [id, conn] : connections_)
        if (!conn->isLocal()) conn->Send(message);
}

bool NetworkServer::SendCall(NetworkBehaviour& b, const RemoteCall& call, const NetworkWriter& args,
                             const NetworkConnectionPtr& target) {
    NetworkIdentity* id = b.netIdentity();
    if (!id || !id->isServer_ || id->netId_ == 0) {
        Log::Error("Network: {} on '{}' was not sent: the object is not spawned", call.name, b.gameObject().name());
        return false;
    }
    auto w = NetworkWriterPool::Get();
    w->WriteByte(uint8_t(call.kind == RemoteCallKind::TargetRpc ? NetworkMessage::Target : NetworkMessage::Rpc));
    w->WritePackedUInt32(id->netId_);
    w->WritePackedUInt32(uint32_t(b.componentIndex()));
    w->WriteUInt32(call.hash);
    w->WriteBytes(args.data());
    if (call.kind == RemoteCallKind::TargetRpc) {
        if (!target) {
            Log::Error("Network: {} was not sent: no connection given", call.name);
            return false;
        }
        // A peer that was never sent the object couldn't tell what the net id refers to. Unlike
        // the broadcast below, this path doesn't ask whether the target is ready.
        if (std::find(id->observers_.begin(), id->observers_.end(), target) == id->observers_.end()) {
            Log::Warning("Network: {} was not sent: connection {} does not have '{}'", call.name,
                         target->connectionId(), b.gameObject().name());
            return false;
        }
        return target->Send(w->data());
    }
    // Remote peers first: sending there only queues. The host's own peer runs
    // the body at once, and a body may change the observers.
    NetworkConnectionPtr local;
    for (const auto& conn : id->observers_) {
        if (!conn->ready_) continue;
        if (conn->isLocal()) local = conn;
        else conn->Send(w->data());
    }
    // Held by a pointer of its own, so the connection lives on even if the body removes it from
    // the observers.
    if (local) local->Send(w->data());
    // Also true when no observer was ready to receive the call.
    return true;
}

void NetworkServer::FlushUpdates(NetworkIdentity& id, bool all, UpdateBatches& batches) {
    const auto& parts = id.behaviours();
    const double now = Now();
    uint64_t mask = 0;
    // The small tolerance lets an interval of 0.1 s count as over after 0.0999999995 s; rounding
    // would otherwise cost one more frame.
    for (size_t i = 0; i < parts.size() && i < 64; ++i)
        if (parts[i]->IsDirty() && (all || now - parts[i]->lastSyncAt_ >= parts[i]->syncInterval - 1e-6)) {
            // One bit per part: changes in parts 0 and 2 give binary 101, which is 5.
            mask |= uint64_t(1) << i;
            parts[i]->lastSyncAt_ = now;
        }
    if (mask == 0) return;
    // With no ready remote observer nothing is serialized, yet the dirty bits are cleared below: a
    // peer that comes later gets the full state with its spawn.
    bool anyone = false;
    for (auto& conn : id.observers_)
        if (conn->ready_ && !conn->isLocal()) anyone = true;
    if (anyone) {
        auto w = NetworkWriterPool::Get();
        w->WritePackedUInt32(id.netId_);
        w->WritePackedUInt64(mask);
        // States follow in the order of their bits, each after its length, so a mask of 5 is
        // followed by part 0 and then part 2.
        for (size_t i = 0; i < parts.size() && i < 64; ++i) {
            if (!(mask & (uint64_t(1) << i))) continue;
            auto state = NetworkWriterPool::Get();
            Guarded("OnSerialize", parts[i], [&] { parts[i]->OnSerialize(*state, false); });
            w->WritePackedUInt32(uint32_t(state->size()));
            w->WriteBytes(state->data());
            if (state->failed()) w->Fail();
        }
        // The extra byte is the message type that stands at the head of a batch.
        if (w->failed() || w->size() + 1 > kMaxFrameBytes) {
            Log::Error("Network: the changes of '{}' could not be written", id.gameObject().name());
        } else {
            for (auto& conn : id.observers_) {
                if (!conn->ready_ || conn->isLocal()) continue;
                auto it = std::find_if(batches.begin(), batches.end(), [&](const auto& b) { return b.first == conn; });
                if (it == batches.end()) it = batches.insert(batches.end(), {conn, {}});
                std::vector<uint8_t>& batch = it->second;
                // Full batches go out as they are; one frame holds any one object's changes.
                if (!batch.empty() && batch.size() + w->size() > kUpdateBatchBytes) {
                    // The limit is 16384 bytes: a batch of 16000 that should take 500 more is sent
                    // first, and the 500 open a new one. A single object with 20000 bytes starts a
                    // fresh batch and goes in whole.
                    conn->Send(batch);
                    batch.clear();
                }
                // The type is written once per message; the objects then follow one another up to
                // its end.
                if (batch.empty()) batch.push_back(uint8_t(NetworkMessage::Update));
                batch.insert(batch.end(), w->data().begin(), w->data().end());
            }
        }
    }
    // Parts held back by their interval aren't in the mask and stay dirty, which is how
    // SendDirtyUpdates knows to queue the object again.
    for (size_t i = 0; i < parts.size() && i < 64; ++i)
        if (mask & (uint64_t(1) << i)) parts[i]->ClearAllDirtyBits();
}

void NetworkServer::QueueChanges(NetworkIdentity& id) {
    // The flag spares a search of the list. Changes made while no server runs needn't be noted,
    // since Spawn sends the full state.
    if (id.changesQueued_ || !active_) return;
    id.changesQueued_ = true;
    queued_.push_back(MakeRef(&id));
}

void NetworkServer::SendDirtyUpdates(bool all) {
    if (!active_) return;
    // A send from within a send (a serializer that readies a connection)
    // finds the list taken and leaves it to the outer one.
    if (!sending_.empty()) return;
    // sending_ is empty here, so the swap leaves queued_ empty for changes made while this send
    // runs.
    sending_.swap(queued_);
    // Lowered before any serializer runs, so that an object changed during the send can be queued
    // again.
    for (auto& ref : sending_)
        if (NetworkIdentity* id = ref.get()) id->changesQueued_ = false;
    // Has to come before the sort, whose comparison follows each reference without checking it.
    std::erase_if(sending_, [](const Ref<NetworkIdentity>& r) { return !r || r->netId_ == 0 || !r->isServer_; });
    // In the order of their net ids, as the guest has always had them.
    std::sort(sending_.begin(), sending_.end(),
              [](const Ref<NetworkIdentity>& a, const Ref<NetworkIdentity>& b) { return a->netId_ < b->netId_; });
    UpdateBatches batches;
    for (auto& ref : sending_) {
        // Checked once more, as the serializer of an earlier object may have destroyed or
        // un-spawned this one.
        NetworkIdentity* id = ref.get();
        if (!id || id->netId_ == 0) continue;
        FlushUpdates(*id, all, batches);
        if (!id->changesQueued_)
            for (NetworkBehaviour* b : id->behaviours())
                if (b->IsDirty()) {  // held back by its interval: a later frame
                    // Goes into queued_, not into the list being walked, so the loop ends and the
                    // object waits for the next send.
                    QueueChanges(*id);
                    break;
                }
    }
    // An empty list is also the sign that no send is running; left filled, it would make each
    // later call return at once.
    sending_.clear();
    for (auto& [conn, batch] : batches)
        if (batch.size() > 1) conn->Send(batch);
}

}  // namespace engine
