/*
 * Runs the network session of a world as solo host, host or guest, and logs each change of its
 * state. A registered template builds the session object from JSON settings before Awake publishes
 * it. StartSession picks the role; a start that fails at once turns into a solo host there, while
 * a join that fails or ends later leaves a flag in OnClientDisconnect for Update to act on. When a
 * client starts, RegistPool fills a table of templates and installs the handlers that make and
 * remove the guest's copies, and both handlers look their template up in that table.
 */
#include "net/KTNetworkManager.h"

#include <memory>
#include <nlohmann/json.hpp>

#include "engine/core/ContentRefs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkServer.h"
#include "engine/net/TcpTransport.h"
#include "frame/GameManager.h"
#include "frame/LogicManager.h"
#include "frame/pool/PoolManager.h"
#include "frame/ports/IClientManager.h"
#include "frame/ports/IUIManager.h"

namespace game {

namespace {

// Without an extension, as LoadBytes is given it; ".json" is added only for messages.
constexpr const char* kSettingsFile = "net/KTNetworkManager";
constexpr const char* kDisconnectTerm = "menu_label_network_onDisconnect";
// The connection object is spawned by the session itself, never by a handler.
constexpr const char* kConnectionObject = "ClientManager";

// Kept as a singleton of the world, so each world has its own session object and no process-wide
// pointer is needed.
struct InstanceSlot {
    engine::Ref<KTNetworkManager> instance;
};

// Whether objects of the template carry a network identity: built once under
// an inactive holder, so nothing of it wakes, then thrown away.
bool HasNetworkIdentity(engine::World& w, const engine::Template& t) {
    engine::GameObject* holder = w.CreateGameObject("KTNetworkManager probe");
    holder->SetActive(false);
    engine::GameObject* probe = w.Instantiate(t, holder);
    // If nothing could be instantiated, the template counts as having no identity, and RegistPool
    // then skips it with a warning.
    bool has = probe && probe->GetComponent<engine::NetworkIdentity>() != nullptr;
    w.Discard(holder);
    return has;
}

// The manager set, without building it: no set means no run.
LogicManager* FindLogicManager() { return GameManager::Host() ? GameManager::GetManager<LogicManager>() : nullptr; }

// Takes the name from the empty stand-in the frame registers.
engine::TemplateRegistration networkTemplate("KTNetworkManager", [](engine::GameObject& go) {
    KTNetworkSettings s = KTNetworkSettings::Load();
    // Added to a still inactive object: the settings are in place before Awake.
    auto* m = go.AddComponent<KTNetworkManager>();
    m->networkPort = s.port;
    m->maxConnections = s.maxConnections;
    m->playerPrefab = s.playerPrefab;
    m->poolDatas = std::move(s.poolDatas);
    // Fixed here without a look at s.transport, because Parse accepts no value but "tcp".
    m->SetTransport(std::make_shared<engine::TcpTransport>());
});

// The templates the settings name must exist.
engine::ContentRefs::ScannerRegistration networkTemplates(
    "session templates", [](std::vector<engine::ContentRef>& out) {
        // This scan only collects names, so an unreadable file or an odd entry is passed over
        // here. Saying what is wrong with the settings is left to Parse.
        std::optional<std::string> bytes = engine::Resources::LoadBytes(kSettingsFile);
        // With false as the third argument bad text does not throw: it gives a discarded value,
        // which is no object and so ends the scan on the next line.
        nlohmann::json doc = bytes ? nlohmann::json::parse(*bytes, nullptr, false) : nlohmann::json();
        if (!doc.is_object()) return;
        const std::string file = std::string(kSettingsFile) + ".json";
        if (doc.contains("playerPrefab") && doc["playerPrefab"].is_string())
            out.push_back({"template", doc["playerPrefab"].get<std::string>(), file + " playerPrefab"});
        if (doc.contains("poolDatas") && doc["poolDatas"].is_array())
            for (const auto& e : doc["poolDatas"])
                if (e.is_object() && e.contains("prefab") && e["prefab"].is_string())
                    out.push_back(
                        {"template", e["prefab"].get<std::string>(), file + " poolDatas " + e.value("prefabName", "")});
    });

}  // namespace

// --- settings ------------------------------------------------------------------------

std::optional<KTNetworkSettings> KTNetworkSettings::Parse(std::string_view text, std::string* error) {
    // The refusals go through here: the reason is stored if the caller wants it, and nullopt is
    // returned, so half-read settings do not get out.
    auto fail = [&](std::string why) -> std::optional<KTNetworkSettings> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return fail("not a JSON object");
    // Begins with the struct's defaults. A key left out keeps its default, while a key with a
    // wrong value refuses the whole text.
    KTNetworkSettings s;
    if (doc.contains("transport")) {
        if (!doc["transport"].is_string() || doc["transport"] != "tcp") return fail("transport must be \"tcp\"");
        s.transport = doc["transport"].get<std::string>();
    }
    if (doc.contains("port")) {
        const auto& p = doc["port"];
        // Tested as a 64-bit number before it is narrowed: cut to 16 bits, 65537 would become 1
        // and pass as a port.
        if (!p.is_number_integer() || p.get<int64_t>() < 1 || p.get<int64_t>() > 65535)
            return fail("port must be a whole number from 1 to 65535");
        s.port = uint16_t(p.get<int64_t>());
    }
    if (doc.contains("maxConnections")) {
        const auto& n = doc["maxConnections"];
        // StartSoloHost sets this limit to 1 and the Host role sets it to 2, so the value from the
        // settings stands only until one of them runs.
        if (!n.is_number_integer() || n.get<int64_t>() < 1 || n.get<int64_t>() > 2)
            return fail("maxConnections must be 1 or 2");
        s.maxConnections = int(n.get<int64_t>());
    }
    if (doc.contains("playerPrefab")) {
        if (!doc["playerPrefab"].is_string()) return fail("playerPrefab must be a text");
        s.playerPrefab = doc["playerPrefab"].get<std::string>();
    }
    if (doc.contains("poolDatas")) {
        const auto& list = doc["poolDatas"];
        if (!list.is_array()) return fail("poolDatas must be a list");
        for (const auto& e : list) {
            if (!e.is_object() || !e.contains("prefabName") || !e["prefabName"].is_string() || !e.contains("prefab") ||
                !e["prefab"].is_string() || !e.contains("spawnType") || !e["spawnType"].is_string())
                return fail(
                    "poolDatas: an entry is { \"prefabName\": text, \"prefab\": text, \"spawnType\": "
                    "\"Active\", \"TakeOut\" or \"Instantiate\" }, not " +
                    e.dump());
            auto type = EnumFromString<SpawnType>(e["spawnType"].get<std::string>());
            // An unknown spawn type refuses the whole text, while an unknown template below only
            // leaves its entry without a prefab.
            if (!type) return fail("poolDatas: " + e["spawnType"].dump() + " is no spawn type");
            PoolData d;
            d.prefabName = e["prefabName"].get<std::string>();
            // A template that does not exist stays empty: RegistPool names it.
            d.prefab = engine::TemplateRegistry::FindShared(e["prefab"].get<std::string>());
            d.spawnType = *type;
            s.poolDatas.push_back(std::move(d));
        }
    }
    return s;
}

KTNetworkSettings KTNetworkSettings::Load() {
    std::optional<std::string> bytes = engine::Resources::LoadBytes(kSettingsFile);
    // A missing file and a refused one both end in a log line and default settings, so the
    // template can use the result without a check.
    if (!bytes) {
        engine::Log::Error("{}.json is missing: the session uses its defaults", kSettingsFile);
        return {};
    }
    std::string why;
    std::optional<KTNetworkSettings> s = Parse(*bytes, &why);
    if (!s) {
        engine::Log::Error("{}.json: {}; the session uses its defaults", kSettingsFile, why);
        return {};
    }
    return *s;
}

// --- the session object ----------------------------------------------------------------

KTNetworkManager::KTNetworkManager() = default;
KTNetworkManager::~KTNetworkManager() = default;

KTNetworkManager* KTNetworkManager::Instance() {
    engine::World* w = engine::World::Current();
    // Only looks: asking before an Awake has stored the manager gives null and makes no slot.
    auto* slot = w ? w->FindSingleton<InstanceSlot>() : nullptr;
    return slot ? slot->instance.get() : nullptr;
}

void KTNetworkManager::Awake() {
    engine::NetworkManager::Awake();
    // A second session object (logged by the base) takes nothing over.
    if (engine::NetworkManager::singleton() != this) return;
    world().Singleton<InstanceSlot>().instance = engine::MakeRef(this);
    // For code that knows only the INetworkManager port; Instance() above gives the concrete
    // class.
    ServiceSlot<INetworkManager>::Set(this);
}

void KTNetworkManager::OnDestroy() {
    engine::NetworkManager::OnDestroy();
    ServiceSlot<INetworkManager>::Reset(this);
}

void KTNetworkManager::Update() {
    // OnClientDisconnect only sets the flag. The start waits here until the old session is no
    // longer active, and clearing the flag first means that a failed start is logged once and not
    // tried again every frame.
    if (soloHostPending_ && !isNetworkActive()) {
        soloHostPending_ = false;
        StartSoloHost();
    }
    // Comes last, so a host started in this same call is already in the line.
    LogSessionIfChanged();
}

void KTNetworkManager::StartSoloHost() {
    // Set before StartHost, since the call itself carries no limit.
    maxConnections = 1;
    if (!StartHost()) engine::Log::Error("Session: the solo host did not start");
}

void KTNetworkManager::StopSession() {
    if (IsClientActive()) StopClient();
    // Asked only after the client has been stopped, so the test sees the state StopClient left
    // behind.
    if (IsServerActive()) StopHost();
}

// Unlike the Host role of StartSession this does not fall back to a solo host: the caller gets
// false and decides. JoinAddress works the same way.
bool KTNetworkManager::StartLocalHost(int limit) {
    maxConnections = limit;
    if (StartHost()) return true;
    engine::Log::Error("Session: the local host did not start");
    return false;
}

bool KTNetworkManager::JoinAddress(const std::string& address) {
    if (StartClient(address)) return true;
    engine::Log::Error("Session: can't start a client towards '{}'", address);
    return false;
}

uint16_t KTNetworkManager::SessionPort() const {
    auto* server = world().FindSingleton<engine::NetworkServer>();
    // The port really listened on comes first. A host without a listener reports 0, and then the
    // configured port is given.
    if (server && server->active() && server->listenPort()) return server->listenPort();
    return networkPort;
}

void KTNetworkManager::StopHostSide() {
    if (IsServerActive()) StopHost();
}

void KTNetworkManager::StopClientSide() {
    if (IsClientActive()) StopClient();
}

void KTNetworkManager::StartSession(const SessionRequest& request) {
    // Called whatever is running, so that the new role starts from a stopped session.
    StopHost();
    // Remembers that a session with another peer was asked for; OnClientDisconnect falls back to a
    // solo host only then.
    requested_ = request.role != SessionRequest::Role::Solo;
    // Cleared after StopHost, because a disconnect raised during the stop can set it, and Update
    // could then start a solo host nobody asked for.
    soloHostPending_ = false;
    switch (request.role) {
        case SessionRequest::Role::Solo:
            // The port a lobby's host will listen on.
            if (request.port) networkPort = *request.port;
            return StartSoloHost();
        case SessionRequest::Role::Host:
            maxConnections = 2;
            if (request.port) networkPort = *request.port;
            if (StartHost()) return;
            engine::Log::Error("Session: can't host on port {}; playing on as a solo host", networkPort);
            return StartSoloHost();
        case SessionRequest::Role::Join: {
            std::optional<engine::NetworkAddress> at = engine::NetworkAddress::Parse(request.address);
            std::string_view rest = request.address;
            // The scheme is cut off because its own colon would be taken for the one before a
            // port. The requested port then counts only if the address has none: an address ending
            // in :7001 keeps 7001 even when 7002 is requested, and a bare host name takes 7002.
            if (size_t scheme = rest.find("://"); scheme != std::string_view::npos) rest.remove_prefix(scheme + 3);
            if (at && request.port && rest.find(':') == std::string_view::npos) at->port = *request.port;
            // True means only that the attempt has begun; a peer that does not answer shows up
            // later in OnClientDisconnect. Text that is no address takes the same way out as a
            // start that fails at once.
            if (at && StartClient(at->ToString())) return;
            engine::Log::Error("Session: can't join '{}'; playing on as a solo host", request.address);
            return StartSoloHost();
        }
    }
}

bool KTNetworkManager::IsServerActive() const {
    auto* server = world().FindSingleton<engine::NetworkServer>();
    return server && server->active();
}

bool KTNetworkManager::IsClientActive() const {
    auto* client = world().FindSingleton<engine::NetworkClient>();
    return client && client->active();
}

bool KTNetworkManager::IsClientsReady() const {
    auto* server = world().FindSingleton<engine::NetworkServer>();
    // A guest, or a peer without a session, has no connections to wait for and answers yes.
    if (!server || !server->active()) return true;
    for (const auto& [id, conn] : server->connections())
        if (!conn->isReady()) return false;
    // Ready connections are not enough: the gateway object must exist too. An empty list of
    // connections also comes down to this test.
    return IClientManager::Instance() != nullptr;
}

bool KTNetworkManager::IsSinglePlayer() const {
    auto* server = world().FindSingleton<engine::NetworkServer>();
    // The host's own connection counts, so one guest makes two. A guest and a stopped session both
    // answer no.
    return server && server->active() && server->connections().size() < 2;
}

void KTNetworkManager::Spawn(engine::GameObject* go, int connectionId) {
    auto* server = world().FindSingleton<engine::NetworkServer>();
    if (!go || !server || !server->active()) {
        engine::Log::Warning("KTNetworkManager: nothing to spawn, or no host running");
        return;
    }
    // Stays empty for kNoConnection, without a warning, and for an id that is not connected, with
    // one. The object is spawned in both cases.
    engine::NetworkConnectionPtr owner;
    if (connectionId != kNoConnection) {
        auto it = server->connections().find(connectionId);
        if (it != server->connections().end())
            owner = it->second;
        else
            engine::Log::Warning("KTNetworkManager: '{}' spawned without owner: no connection {}", go->name(),
                                 connectionId);
    }
    server->Spawn(*go, owner);
}

void KTNetworkManager::UnSpawn(engine::GameObject* go) {
    auto* server = world().FindSingleton<engine::NetworkServer>();
    if (go && server && server->active()) server->UnSpawn(*go);
}

void KTNetworkManager::Offline() {
    if (LogicManager* logic = FindLogicManager()) logic->BackToBasement();
}

void KTNetworkManager::ShowDisconnectMessage() {
    LogicManager* logic = FindLogicManager();
    if (!logic || !logic->IsGamePrepair()) return;
    auto* ui = GameManager::GetManager<IUIManager>();
    if (!ui) return;
    engine::Log::Info("Session: a connection was lost during the run; showing {}", kDisconnectTerm);
    // The window may outlive the session object, so its callback holds a Ref and does nothing once
    // the object is gone.
    engine::Ref<KTNetworkManager> self = engine::MakeRef(this);
    ui->OpenMessageWindow(kDisconnectTerm, "", [self] {
        if (self) self->Offline();
    });
}

void KTNetworkManager::OnServerConnect(const engine::NetworkConnectionPtr& conn) {
    // In the four connection callbacks the base class acts before the event is raised, so
    // listeners find its part already done.
    engine::NetworkManager::OnServerConnect(conn);
    OnServerConnectEvent.Raise(conn);
}

void KTNetworkManager::OnServerDisconnect(const engine::NetworkConnectionPtr& conn) {
    engine::NetworkManager::OnServerDisconnect(conn);
    OnServerDisconnectEvent.Raise(conn);
    ShowDisconnectMessage();
}

void KTNetworkManager::OnClientConnect(const engine::NetworkConnectionPtr& conn) {
    // Lets OnClientDisconnect tell a session that ended from a join that never succeeded.
    joined_ = true;
    engine::NetworkManager::OnClientConnect(conn);
    OnClientConnectEvent.Raise(conn);
}

void KTNetworkManager::OnClientDisconnect(const engine::NetworkConnectionPtr& conn) {
    engine::NetworkManager::OnClientDisconnect(conn);
    OnClientDisconnectEvent.Raise(conn);
    ShowDisconnectMessage();
    if (requested_) {
        if (joined_)
            engine::Log::Info("Session: the session with {} ended; playing on as a solo host", conn->address());
        else
            engine::Log::Warning("Session: could not join {}; playing on as a solo host", conn->address());
        soloHostPending_ = true;
    }
    // Cleared whether or not a session was requested, so the next attempt starts as not joined.
    joined_ = false;
}

void KTNetworkManager::OnStartClient() {
    engine::NetworkManager::OnStartClient();
    RegistPool();
}

// --- the guest's copies ------------------------------------------------------------------

void KTNetworkManager::RegistPool() {
    auto& client = world().Singleton<engine::NetworkClient>();
    // The table is the only record here of which ids have handlers, so these are unregistered
    // before it is emptied. Without this a second client start would register them over the old
    // ones.
    for (const auto& [assetId, data] : prefabData) client.UnregisterSpawnHandler(assetId);
    prefabData = {};
    engine::Ref<KTNetworkManager> self = engine::MakeRef(this);
    for (const PoolData& data : poolDatas) {
        if (data.prefabName == kConnectionObject) continue;
        if (!data.prefab) {
            engine::Log::Warning("预制丢失：{}", data.prefabName);
            continue;
        }
        if (!HasNetworkIdentity(world(), *data.prefab)) {
            engine::Log::Warning("NetworkIdentity丢失：{}", data.prefabName);
            continue;
        }
        engine::AssetId assetId = engine::AssetId::Of(*data.prefab);
        // The first entry for an asset id wins. The handlers are registered only after the entry
        // has gone in, so SpawnObject finds a row for each id registered here.
        if (!prefabData.emplace(assetId, data).second) {
            engine::Log::Warning("KTNetworkManager: {} is listed twice; the second entry is skipped", data.prefabName);
            continue;
        }
        // The client may outlive this object, so both handlers hold a Ref. Once the manager is
        // gone, a spawn gives nothing and an unspawn destroys the copy, which would otherwise stay
        // in the world.
        client.RegisterSpawnHandler(
            assetId,
            [self](engine::Vector3 position, engine::AssetId id) -> engine::GameObject* {
                return self ? self->SpawnObject(position, id) : nullptr;
            },
            [self](engine::GameObject& go) {
                if (self)
                    self->UnSpawnObject(go);
                else
                    go.world().Destroy(&go);
            });
    }
}

engine::GameObject* KTNetworkManager::SpawnObject(engine::Vector3 position, engine::AssetId assetId) {
    auto it = prefabData.find(assetId);
    if (it == prefabData.end() || !it->second.prefab) {
        engine::Log::Warning("KTNetworkManager: no listed template has the asset id {}", assetId.ToString());
        return nullptr;
    }
    const PoolData& data = it->second;
    PoolManager* pool = PoolManager::SharedInstance();
    engine::GameObject* go = nullptr;
    // Without a pool both pooled kinds end in the plain Instantiate below. UnSpawnObject must
    // follow the same choice, or a copy would go back to a place it did not come from.
    if (data.spawnType == SpawnType::Active && pool)
        go = pool->GetEntity(*data.prefab, 1, false);
    else if (data.spawnType == SpawnType::TakeOut && pool)
        go = pool->TakeOutEntity(*data.prefab, 1, false);
    else
        go = world().Instantiate(*data.prefab);
    if (go) go->transform().SetPosition(position);
    return go;
}

void KTNetworkManager::UnSpawnObject(engine::GameObject& go) {
    auto* id = go.GetComponent<engine::NetworkIdentity>();
    auto it = id ? prefabData.find(id->assetId()) : prefabData.end();
    PoolManager* pool = PoolManager::SharedInstance();
    // The kind is found through the asset id and is not stored with the object. A copy without an
    // identity or with an unlisted id counts as Instantiate and is destroyed.
    SpawnType type = it == prefabData.end() ? SpawnType::Instantiate : it->second.spawnType;
    if (type == SpawnType::Active && pool)
        go.SetActive(false);
    else if (type == SpawnType::TakeOut && pool)
        pool->PutBackEntity(&go);
    else
        world().Destroy(&go);
}

// --- the session line ----------------------------------------------------------------------

std::string KTNetworkManager::SessionSummary() const {
    auto* server = world().FindSingleton<engine::NetworkServer>();
    auto* client = world().FindSingleton<engine::NetworkClient>();
    bool hosting = server && server->active();
    // Hosting takes precedence: a host whose own client is active as well is not described as a
    // guest.
    bool joined = !hosting && client && client->active();
    if (!hosting && !joined) return "Session: none";

    // The host knows each connection's object; a guest counts its copies of
    // the template (this runs every frame, so no search through components).
    int objects = 0;
    if (hosting) {
        // The comparison adds 0 or 1, so two connections of which one has its object give 1.
        for (const auto& [cid, conn] : server->connections()) objects += conn->identity() != nullptr;
    } else if (const engine::Template* t = world().FindTemplate(playerPrefab)) {
        const engine::AssetId connectionObject = engine::AssetId::Of(*t);
        for (const auto& [netId, ref] : client->spawned()) objects += ref && ref->assetId() == connectionObject;
    }

    std::string gateway = "none";
    if (IClientManager* gate = IClientManager::Instance()) {
        // The port is an interface and not a component, so the cast is needed to reach the
        // object's identity. If it fails, the line says "none".
        auto* c = dynamic_cast<engine::Component*>(gate);
        auto* id = c ? c->GetComponent<engine::NetworkIdentity>() : nullptr;
        // One whose session has just ended (its object goes at the frame's end) is none.
        if (id && id->isSpawned()) gateway = id->isLocalPlayer() ? "own" : "not this peer's";
    }

    std::string line;
    if (hosting) {
        uint16_t port = server->listenPort();
        line = port ? fmt::format("Session: host on port {}; connections:", port) : "Session: solo host; connections:";
        // A space before the first entry and a comma before later ones: "connections: 0 ready with
        // connection object, 1 not ready without connection object".
        const char* sep = " ";
        for (const auto& [cid, conn] : server->connections()) {
            line += fmt::format("{}{} {} {} connection object", sep, cid, conn->isReady() ? "ready" : "not ready",
                                conn->identity() ? "with" : "without");
            sep = ", ";
        }
    } else {
        // Readiness is asked only once the client is connected; before that the state is
        // "connecting".
        const char* state = !client->isConnected() ? "connecting" : (client->ready() ? "ready" : "not ready");
        line = fmt::format("Session: guest of {}; connection: {}", client->connection()->address(), state);
    }
    line += fmt::format("; connection objects: {}; gateway: {}", objects, gateway);
    if (hosting) line += fmt::format("; single player: {}", IsSinglePlayer() ? "yes" : "no");
    return line;
}

void KTNetworkManager::LogSessionIfChanged() {
    std::string line = SessionSummary();
    // SessionSummary is built on every Update, and this test keeps the log to real changes. A
    // value that changes each frame, such as a running time, must not go into the summary, or the
    // log would fill up.
    if (line == lastSummary_) return;
    lastSummary_ = std::move(line);
    // The line is passed as an argument and not as the format, so braces in an address are printed
    // as they are.
    engine::Log::Info("{}", lastSummary_);
}

}  // namespace game
