/*
 * Runs this peer's side of a session, over a transport to a remote host or directly against a
 * server object. For a remote host, a hook at the start of the frame polls the link and passes
 * messages to HandleMessage, and one at the end sends what the frame produced. The Welcome must
 * come first; later messages work on the copies in spawned_, keyed by net id. In local mode the
 * server's own objects are used and only their client hooks are run. A message that does not read
 * leads to Drop, and the closed link then to HandleLost and Disconnect.
 */
#include "engine/net/NetworkClient.h"

#include <exception>

#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/NetworkManager.h"
#include "engine/net/NetworkReader.h"
#include "engine/net/NetworkServer.h"
#include "engine/net/NetworkWriterPool.h"

namespace engine {

namespace {

// Bounds the messages handled in one frame, so a long backlog is spread over several frames.
constexpr int kMaxMessagesPerPoll = 4096;


}  // namespace

NetworkClient::NetworkClient(World& world) : world_(world) {
    beginHook_ = world_.AddHook(FramePhase::FrameBegin, [this] { Poll(); });
    endHook_ = world_.AddHook(FramePhase::FrameEnd, [this] {
        // The local peer has no transport, so neither keep-alives nor polling apply to it.
        if (!active_ || local_ || !transport_) return;
        const uint8_t keepAlive = uint8_t(NetworkMessage::KeepAlive);
        if (connected_ && connection_->KeepAliveDue(world_.time().realtimeSinceStartup, timeouts.keepAliveSeconds))
            connection_->Send({&keepAlive, 1});
        transport_->Poll();  // sends this frame's commands
    });
}

NetworkClient::~NetworkClient() {
    world_.RemoveHook(FramePhase::FrameBegin, beginHook_);
    world_.RemoveHook(FramePhase::FrameEnd, endHook_);
    Disconnect();
}

NetworkClient* NetworkClient::Current() {
    World* w = World::Current();
    return w ? w->FindSingleton<NetworkClient>() : nullptr;
}

bool NetworkClient::IsActive() {
    NetworkClient* c = Current();
    return c && c->active();
}

// Returns true once the attempt has begun, not when it has succeeded: connected_ stays false until
// the Welcome, and a failure arrives through HandleLost. An earlier session is ended first.
bool NetworkClient::Connect(std::shared_ptr<NetworkTransport> transport, const NetworkAddress& address,
                            NetworkManager* manager) {
    Disconnect();
    transport_ = std::move(transport);
    manager_ = manager;
    connection_ = std::make_shared<NetworkConnection>(0, transport_->Connect(address));
    connection_->address_ = address.ToString();
    // The silence clock starts with the attempt, so a host that never answers also runs into the
    // timeout in Poll.
    connection_->lastReceivedAt_ = world_.time().realtimeSinceStartup;
    active_ = true;
    Log::Info("Network: connecting to {}", address.ToString());
    return true;
}

void NetworkClient::ConnectLocal(NetworkServer& server, NetworkManager* manager) {
    Disconnect();
    manager_ = manager;
    server_ = &server;
    local_ = true;
    active_ = true;
    auto toClient = std::make_shared<NetworkConnection>(0, [this](std::span<const uint8_t> m) { HandleMessage(m); });
    // The function that sends to the server holds the server's end weakly, so it does not keep
    // that end alive; once it is gone, or server_ is cleared, messages are dropped without a log.
    std::weak_ptr<NetworkConnection> weakToClient = toClient;
    connection_ = std::make_shared<NetworkConnection>(0, [this, weakToClient](std::span<const uint8_t> m) {
        if (auto c = weakToClient.lock(); c && server_) server_->HandleMessage(c, m);
    });
    server.AddLocalConnection(toClient);
    connected_ = true;
    if (manager_) Guarded("OnClientConnect", manager_, [&] { manager_->OnClientConnect(connection_); });
}

// Stops the objects while the session's fields are still set, so OnStopClient hooks can ask about
// their role, then closes the connection and resets the fields. It does nothing when inactive, so
// Connect, HandleLost and the destructor call it without a check. Spawn handlers and the template
// caches stay for the next session, and no OnClientDisconnect is raised here.
void NetworkClient::Disconnect() {
    if (!active_) return;
    if (local_) {
        if (server_ && server_->active()) {
            for (auto& [netId, ref] : server_->spawned())
                if (NetworkIdentity* id = ref.get()) StopLocalObject(*id);
            server_->RemoveLocalConnection();
        }
    } else {
        // RemoveCopy erases from spawned_, so the loop runs over a copy of the map.
        auto copies = spawned_;
        for (auto& [netId, ref] : copies)
            if (NetworkIdentity* id = ref.get()) RemoveCopy(*id, true);
    }
    spawned_.clear();
    if (connection_) {
        connection_->Disconnect("left the session");
        connection_->connected_ = false;
        connection_->ready_ = false;
    }
    if (transport_) transport_->Poll();
    transport_.reset();
    active_ = connected_ = ready_ = local_ = false;
    server_ = nullptr;
    pendingScene_.clear();
    playerRequested_ = false;
}

void NetworkClient::Poll() {
    if (!active_ || local_ || !connection_) return;
    if (transport_) transport_->Poll();
    NetworkLink* link = connection_->link();
    int budget = kMaxMessagesPerPoll;
    const double now = world_.time().realtimeSinceStartup;
    // A message can end the session through a manager callback or a hook, so active_ is tested
    // before each receive and again after the loop.
    while (active_ && budget-- > 0 && link->Receive(frame_)) {
        connection_->lastReceivedAt_ = now;
        HandleMessage(frame_);
    }
    if (!active_) return;
    // Tested after the loop, so messages that came before the close are handled first. With
    // silenceSeconds at 10 and the last message at 100.0, the first frame past 110.0 drops the
    // link.
    if (link->state() == LinkState::Closed) HandleLost();
    else if (now - connection_->lastReceivedAt_ > timeouts.silenceSeconds)
        Drop(fmt::format("the host sent nothing for {} s", timeouts.silenceSeconds));
}

// Does not end the session itself: it closes the connection, and Poll calls HandleLost when it
// sees the link closed. The local peer has no link, so there the message is only logged.
void NetworkClient::Drop(std::string_view reason) {
    if (local_) {
        Log::Error("Network: the host sent its own peer {}", reason);
        return;
    }
    Log::Warning("Network: closing the connection to the host: {}", reason);
    connection_->Disconnect(reason);
}

void NetworkClient::HandleLost() {
    // The connection, reason and manager are taken before Disconnect, which gives the connection a
    // reason of its own. The manager is told last, after the reset, so a new Connect made in that
    // callback is not undone here.
    auto conn = connection_;
    std::string reason = conn->link() ? conn->link()->closeReason() : std::string();
    if (connected_) Log::Info("Network: the connection to the host closed: {}", reason);
    else Log::Warning("Network: could not connect to {}: {}", conn->address(), reason);
    NetworkManager* manager = manager_;
    Disconnect();
    if (manager) Guarded("OnClientDisconnect", manager, [&] { manager->OnClientDisconnect(conn); });
}

// Has to be called again after a scene change ordered by the host, since HandleScene clears
// ready_. OnClientReady is raised whether or not the send succeeded.
bool NetworkClient::Ready() {
    if (!connected_) return false;
    ready_ = true;
    uint8_t m = uint8_t(NetworkMessage::Ready);
    bool sent = connection_->Send({&m, 1});
    if (manager_) Guarded("OnClientReady", manager_, [&] { manager_->OnClientReady(connection_); });
    return sent;
}

bool NetworkClient::AddPlayer() {
    if (!connected_) return false;
    uint8_t m = uint8_t(NetworkMessage::AddPlayer);
    return connection_->Send({&m, 1});
}

// A second registration for the same id replaces the first. Either function may be empty: MakeCopy
// then falls back to the template, and RemoveCopy to destroying the object.
void NetworkClient::RegisterSpawnHandler(AssetId assetId, SpawnHandler spawn, UnSpawnHandler unspawn) {
    handlers_[assetId] = {std::move(spawn), std::move(unspawn)};
}

void NetworkClient::UnregisterSpawnHandler(AssetId assetId) { handlers_.erase(assetId); }

void NetworkClient::ClearSpawnHandlers() { handlers_.clear(); }

NetworkIdentity* NetworkClient::FindSpawned(uint32_t netId) const {
    if (local_) return server_ ? server_->FindSpawned(netId) : nullptr;
    auto it = spawned_.find(netId);
    return it == spawned_.end() ? nullptr : it->second.get();
}

bool NetworkClient::SendCall(NetworkBehaviour& b, const RemoteCall& call, const NetworkWriter& args) {
    if (!connected_) {
        Log::Error("Network: {} was not sent: not connected to a host", call.name);
        return false;
    }
    NetworkIdentity* id = b.netIdentity();
    if (!id || id->netId() == 0 || !id->isClient()) {
        Log::Error("Network: {} on '{}' was not sent: the object is not spawned here", call.name, b.gameObject().name());
        return false;
    }
    // The header has the same order that HandleCall reads for calls from the host: net id, part
    // index, hash. The arguments run to the end of the message, so they need no length.
    auto w = NetworkWriterPool::Get();
    w->WriteByte(uint8_t(NetworkMessage::Command));
    w->WritePackedUInt32(id->netId());
    w->WritePackedUInt32(uint32_t(b.componentIndex()));
    w->WriteUInt32(call.hash);
    w->WriteBytes(args.data());
    return connection_->Send(w->data());
}

// --- messages from the host ----------------------------------------------------

void NetworkClient::HandleMessage(std::span<const uint8_t> message) {
    NetworkReader r(message, &world_);
    auto type = NetworkMessage(r.ReadByte());
    if (r.failed()) return Drop("an empty message");
    if (!connected_ && type != NetworkMessage::Welcome) return Drop("a message before the host accepted this peer");
    switch (type) {
        case NetworkMessage::Welcome: {
            std::optional<std::string> scene = r.ReadString();
            if (connected_ || !r.AtEnd()) return Drop("an unexpected welcome");
            connected_ = true;
            Log::Info("Network: connected to {}", connection_->address());
            // A host that has changed scenes has this peer follow at once.
            if (scene && *scene != world_.scenes().GetActiveScene().name) {
                if (!world_.scenes().Exists(*scene))
                    return Drop(fmt::format("the host's scene '{}' does not exist here", *scene));
                pendingScene_ = *scene;
                if (manager_) Guarded("OnClientChangeScene", manager_, [&] { manager_->OnClientChangeScene(*scene); });
                world_.scenes().LoadSceneAsync(*scene);
            }
            if (manager_) Guarded("OnClientConnect", manager_, [&] { manager_->OnClientConnect(connection_); });
            return;
        }
        case NetworkMessage::Scene: return HandleScene(r);
        case NetworkMessage::Spawn: return HandleSpawn(r);
        case NetworkMessage::Destroy: return HandleDestroy(r);
        case NetworkMessage::Rpc:
        case NetworkMessage::Target:
        case NetworkMessage::Command: return HandleCall(r, type);
        case NetworkMessage::Update: return HandleUpdate(r);
        case NetworkMessage::KeepAlive:
            if (!r.AtEnd()) return Drop("a keep-alive with trailing bytes");
            return;
        default: return Drop(fmt::format("a message of type {} that a host may not send", int(type)));
    }
}

void NetworkClient::HandleScene(NetworkReader& r) {
    std::optional<std::string> name = r.ReadString();
    if (!name || !r.AtEnd()) return Drop("a scene message that does not read");
    if (!world_.scenes().Exists(*name)) return Drop(fmt::format("the host's scene '{}' does not exist here", *name));
    ready_ = false;
    pendingScene_ = *name;
    if (manager_) Guarded("OnClientChangeScene", manager_, [&] { manager_->OnClientChangeScene(*name); });
    world_.scenes().LoadSceneAsync(*name);
}

void NetworkClient::FinishSceneChange() {
    // Empty when the host ordered no scene, so a load this peer started itself raises no callback.
    // The name is cleared first, so a second call does nothing.
    if (pendingScene_.empty()) return;
    pendingScene_.clear();
    if (manager_ && connected_) Guarded("OnClientSceneChanged", manager_, [&] { manager_->OnClientSceneChanged(connection_); });
}

void NetworkClient::HandleSpawn(NetworkReader& r) {
    uint32_t netId = r.ReadPackedUInt32();
    uint8_t flags = r.ReadByte();
    uint64_t sceneId = r.ReadUInt64();
    AssetId asset;
    asset.high = r.ReadUInt64();
    asset.low = r.ReadUInt64();
    Vector3 position = r.ReadVector3();
    Quaternion rotation = r.ReadQuaternion();
    Vector3 scale = r.ReadVector3();
    uint32_t count = r.ReadPackedUInt32();
    // Each state takes at least one byte for its length, so a count above the bytes left cannot be
    // true, and refusing it here keeps it from growing the vector. With 12 bytes left, a count of
    // 13 is refused.
    if (r.failed() || count > r.remaining()) return Drop("a spawn message that is cut short");
    if (netId == 0) return Drop("a spawn of object 0");
    // All states are split off before any object is touched, so a message that is cut short
    // changes nothing in the world.
    std::vector<std::span<const uint8_t>> states;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t n = r.ReadPackedUInt32();
        states.push_back(r.ReadBytes(n));
    }
    if (r.failed() || !r.AtEnd()) return Drop("a spawn message that does not read");

    NetworkIdentity* id = FindSpawned(netId);
    // For an object already here only the flags and the state are renewed: its transform stays,
    // and StartCopy is not run again.
    bool fresh = !id;
    if (fresh) {
        GameObject* go = MakeCopy(position, rotation, asset, sceneId);
        if (!go) return;
        id = go->GetComponent<NetworkIdentity>();
        if (!id) {
            Log::Error("Network: the copy made for template {} has no NetworkIdentity", asset.ToString());
            return;
        }
        if (id->netId_ != 0) {
            Log::Error("Network: the copy made for template {} is already object {}", asset.ToString(), id->netId_);
            return;
        }
        id->netId_ = netId;
        id->isClient_ = true;
        go->transform().SetPositionAndRotation(position, rotation);
        go->transform().SetLocalScale(scale);
        spawned_[netId] = MakeRef(id);
    }
    id->isLocalPlayer_ = (flags & kSpawnLocalPlayer) != 0;
    id->hasAuthority_ = (flags & kSpawnOwned) != 0;
    const auto& parts = id->behaviours();
    // States are matched to parts by position, so both sides need the same number of parts in the
    // same order.
    if (parts.size() != states.size())
        return Drop(fmt::format("object {} has {} networked parts on the host and {} here", netId, states.size(),
                                parts.size()));
    Ref<NetworkIdentity> alive(id);
    for (size_t i = 0; i < parts.size(); ++i) {
        NetworkReader sr(states[i], &world_);
        Guarded("OnDeserialize", parts[i], [&] { parts[i]->OnDeserialize(sr, true); });
        if (!alive) return;
        if (sr.failed() || !sr.AtEnd())
            return Drop(fmt::format("the state of {} on object {} does not read", parts[i]->TypeName(), netId));
    }
    // The hooks wait until every part has its state, so OnStartClient of one part can read the
    // fields of another.
    if (fresh) StartCopy(*id);
}

GameObject* NetworkClient::MakeCopy(Vector3 position, Quaternion rotation, AssetId assetId, uint64_t sceneId) {
    // Scene objects exist on this side already, so the one with the host's scene id is adopted,
    // not made. One that has a net id is taken and one waiting for destruction is about to go, so
    // both are passed over.
    if (sceneId != 0) {
        for (NetworkIdentity* id : world_.FindObjectsOfType<NetworkIdentity>(true))
            if (id->sceneId() == sceneId && id->netId() == 0 && !id->IsDestroyPending()) return &id->gameObject();
        Log::Warning("Network: the host's scene object {:016x} is not in this peer's scene", sceneId);
        return nullptr;
    }
    if (auto it = handlers_.find(assetId); it != handlers_.end() && it->second.first) {
        GameObject* go = nullptr;
        SpawnHandler handler = it->second.first;  // it may register handlers itself
        Guarded("Spawn handler", fmt::format("template {}", assetId.ToString()), [&] { go = handler(position, assetId); });
        if (!go) Log::Warning("Network: the spawn handler of template {} made nothing", assetId.ToString());
        return go;
    }
    const Template* t = FindTemplate(assetId);
    if (!t) {
        Log::Warning("Network: the host spawned an object of template {}, which this peer does not have",
                     assetId.ToString());
        return nullptr;
    }
    return world_.Instantiate(*t, position, rotation);
}

const Template* NetworkClient::FindTemplate(AssetId assetId) {
    if (auto it = templateCache_.find(assetId); it != templateCache_.end()) return it->second;
    // A miss rebuilds the cache from both registries, so templates registered since the last
    // rebuild are found.
    templateCache_.clear();
    for (const Template* t : TemplateRegistry::Global().All()) templateCache_[AssetId::Of(*t)] = t;
    for (const Template* t : world_.templates().All()) templateCache_[AssetId::Of(*t)] = t;  // world-local wins
    if (auto it = templateCache_.find(assetId); it != templateCache_.end()) return it->second;
    // A template file this peer has not read yet: the id is its path's hash,
    // so the file is found by id and read (a host may spawn what only it used).
    if (!templateFilesListed_) {
        templateFilesListed_ = true;
        for (const std::string& path : Resources::ListJson("templates")) templateFiles_.emplace(AssetId::OfPath(path), path);
    }
    auto file = templateFiles_.find(assetId);
    if (file == templateFiles_.end()) return nullptr;
    const Template* t = TemplateRegistry::FindShared(file->second);
    // The template read must carry the id that its path promised; otherwise this peer would show
    // something else than the host spawned.
    if (!t || AssetId::Of(*t) != assetId) return nullptr;
    templateCache_[assetId] = t;
    return t;
}

void NetworkClient::StartCopy(NetworkIdentity& id) {
    // Set before the hooks run: if one of them leads to StopLocalObject, the flag is cleared and
    // the remaining parts get no start hooks.
    id.clientStarted_ = true;
    Ref<NetworkIdentity> alive(&id);
    for (NetworkBehaviour* b : id.behaviours()) {
        if (!alive || !id.clientStarted_) return;
        Guarded("OnStartClient", b, [&] { b->OnStartClient(); });
        if (id.isLocalPlayer_) Guarded("OnStartLocalPlayer", b, [&] { b->OnStartLocalPlayer(); });
        if (id.hasAuthority_) Guarded("OnStartAuthority", b, [&] { b->OnStartAuthority(); });
    }
}

void NetworkClient::StartLocalObject(NetworkIdentity& id) {
    if (!local_ || id.clientStarted_) return;
    id.isClient_ = true;
    NetworkConnectionPtr own = server_ ? server_->localConnection() : nullptr;
    id.isLocalPlayer_ = own && own->identity() == &id;
    id.hasAuthority_ = own && id.owner_ == own;
    StartCopy(id);
}

void NetworkClient::StopLocalObject(NetworkIdentity& id) {
    if (!id.clientStarted_) return;
    // The flags are cleared after the hooks, so isClient() and hasAuthority() still give their old
    // values in OnStopClient. The object itself belongs to the server and stays.
    for (NetworkBehaviour* b : id.behaviours()) Guarded("OnStopClient", b, [&] { b->OnStopClient(); });
    id.clientStarted_ = false;
    id.isClient_ = false;
    id.isLocalPlayer_ = false;
    id.hasAuthority_ = false;
}

void NetworkClient::HandleDestroy(NetworkReader& r) {
    uint32_t netId = r.ReadPackedUInt32();
    if (r.failed() || !r.AtEnd()) return Drop("a destroy message that does not read");
    // A copy this peer already removed itself is not an error.
    if (NetworkIdentity* id = FindSpawned(netId)) RemoveCopy(*id, false);
}

// Takes a copy out of the session. An object placed by the scene stays in the world when the
// session ends (keepSceneObjects true) but not when the host destroys it; others go to their
// unspawn handler or are destroyed.
void NetworkClient::RemoveCopy(NetworkIdentity& id, bool keepSceneObjects) {
    Ref<NetworkIdentity> alive(&id);
    if (id.clientStarted_)
        for (NetworkBehaviour* b : id.behaviours()) Guarded("OnStopClient", b, [&] { b->OnStopClient(); });
    if (!alive) return;
    spawned_.erase(id.netId_);
    bool placedByScene = id.sceneId() != 0;
    AssetId asset = id.assetId();
    GameObject& go = id.gameObject();
    id.ResetNetworkState();
    if (placedByScene && keepSceneObjects) return;
    auto it = handlers_.find(asset);
    if (!placedByScene && it != handlers_.end() && it->second.second) {
        // Copied, since a handler that unregisters itself would otherwise destroy the function
        // being run.
        UnSpawnHandler handler = it->second.second;
        Guarded("Unspawn handler", fmt::format("template {}", asset.ToString()), [&] { handler(go); });
    } else {
        world_.Destroy(&go);
    }
}

// The object is already on its way out, so unlike RemoveCopy this neither destroys it nor calls
// the unspawn handler; it only runs the stop hooks and forgets the copy. Local objects and those
// without a net id are ignored.
void NetworkClient::OnIdentityDestroyed(NetworkIdentity& id) {
    if (local_ || id.netId_ == 0 || !id.isClient_) return;
    if (id.clientStarted_)
        for (NetworkBehaviour* b : id.behaviours()) Guarded("OnStopClient", b, [&] { b->OnStopClient(); });
    spawned_.erase(id.netId_);
    id.ResetNetworkState();
}

void NetworkClient::HandleCall(NetworkReader& r, NetworkMessage kind) {
    uint32_t netId = r.ReadPackedUInt32();
    uint32_t index = r.ReadPackedUInt32();
    uint32_t hash = r.ReadUInt32();
    if (r.failed()) return Drop("a call message that is cut short");
    if (netId == 0) return Drop("a call on object 0");
    NetworkIdentity* id = FindSpawned(netId);
    // Not a reason to close the link: this peer may have removed its copy while the call was on
    // its way.
    if (!id) {
        Log::Info("Network: a call on object {}, which this peer does not have, was dropped", netId);
        return;
    }
    const auto& parts = id->behaviours();
    if (index >= parts.size())
        return Drop(fmt::format("a call on part {} of object {}, which has {} parts", index, netId, parts.size()));
    NetworkBehaviour& b = *parts[index];
    const RemoteCall* call = RemoteCalls::Find(hash, b);
    if (!call) return Drop(fmt::format("an unknown call {:08x} on {}", hash, b.TypeName()));
    // A command that arrives here is logged and the connection kept, while a broadcast sent as a
    // targeted call, or the reverse, closes it below.
    if (kind == NetworkMessage::Command || call->kind == RemoteCallKind::Command) {
        Log::Error("Command {} called on client.", call->name);
        return;
    }
    bool asTarget = kind == NetworkMessage::Target;
    if (asTarget != (call->kind == RemoteCallKind::TargetRpc))
        return Drop(fmt::format("{} arrived as the wrong kind of call", call->name));
    bool decoded = true;
    Guarded(call->name, b, [&] { decoded = call->invoke(b, r, connection_); });
    if (!decoded) Drop(fmt::format("the arguments of {} could not be read", call->name));
}

void NetworkClient::HandleUpdate(NetworkReader& r) {
    if (local_) return Drop("an update sent to the host's own peer");
    if (r.AtEnd()) return Drop("an update of no object");
    while (!r.AtEnd()) {
        uint32_t netId = r.ReadPackedUInt32();
        uint64_t mask = r.ReadPackedUInt64();
        if (r.failed()) return Drop("an update that is cut short");
        // A copy this peer has removed itself: its changes are passed over.
        NetworkIdentity* id = FindSpawned(netId);
        Ref<NetworkIdentity> alive(id);
        // Bit i stands for part i: mask 5 means parts 0 and 2, each as a packed length and that
        // many bytes. The length lets the loop step over the parts of a missing object and reach
        // the next one.
        for (size_t i = 0; i < 64; ++i) {
            if (!(mask & (uint64_t(1) << i))) continue;
            uint32_t n = r.ReadPackedUInt32();
            NetworkReader sr(r.ReadBytes(n), &world_);
            if (r.failed()) return Drop("an update that does not read");
            if (!alive) continue;
            const auto& parts = id->behaviours();
            if (i >= parts.size())
                return Drop(fmt::format("an update of part {} of object {}, which has {} parts", i, netId, parts.size()));
            NetworkBehaviour* part = parts[i];
            Guarded("OnDeserialize", part, [&] { part->OnDeserialize(sr, false); });
            // sr covers just this part's bytes, so a part that reads too few or too many is
            // noticed here and cannot shift the reading of the next.
            if (alive && (sr.failed() || !sr.AtEnd()))
                return Drop(fmt::format("the update of {} on object {} does not read", part->TypeName(), netId));
        }
    }
}

}  // namespace engine
