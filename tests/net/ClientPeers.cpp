/*
 * Puts a host and a guest into one process, each with its own world and manager set, joined by an
 * in-memory network. The constructor registers classes and templates, builds both manager sets and
 * hands both session objects a transport; Start then connects them and waits for the gateways.
 * Host and Guest run a function on behalf of one peer, which matters because Instance and
 * GetManager are asked without naming a world. An object spawned on the host reaches the guest
 * only as frames are stepped, and OnGuest finds its copy.
 */
#include "net/ClientPeers.h"

#include "engine/core/BuildPaths.h"
#include "engine/net/NetworkServer.h"
#include "engine/physics/Rigidbody2D.h"
#include "frame/ports/ServiceSlot.h"
#include "net/HBPlayer.h"
#include "net/KTNetworkManager.h"

namespace game::nettest {

void RegisterFakeClasses() {
    // Every time: other tests of this program put the frame's fakes in these slots.
    InventoryClasses::Register("Inventory", [](const Json*) { return std::make_unique<netfakes::Store>(); });
    PlayerSlotClasses::Register("HBPlayer", [](int id, Character c, IPlayerObject* p, int con) {
        return std::make_unique<HBPlayer>(id, c, p, con);
    });
}

void BuildPlayer(engine::GameObject& go) {
    go.AddComponent<engine::NetworkIdentity>();
    go.AddComponent<engine::Rigidbody2D>();
    go.AddComponent<fakes::Creature>()->faction = Faction::Player;
}

void BuildMonster(engine::GameObject& go) {
    go.AddComponent<engine::NetworkIdentity>();
    go.AddComponent<engine::Rigidbody2D>();
    go.AddComponent<fakes::Monster>();
}

ClientPeers::ClientPeers(bool realWindows) {
    engine::BuildPaths::UseDefaultResourcePaths();
    RegisterFakeClasses();
    // The fixture's members are built before this body runs and have already registered the fake
    // window manager. The game's own is put over it here, ahead of the Managers call below.
    if (realWindows) ManagerClasses::Register("UIManager", [] { return std::make_unique<UIManager>(); });
    peers.host.SetDataPath(hostDir.str());
    peers.guest.SetDataPath(guestDir.str());
    for (const char* c : {"Player/player_alpha", "Player/player_emy"}) peers.RegisterTemplate(c, BuildPlayer);
    peers.RegisterTemplate("Test/Monster", BuildMonster);
    peers.RegisterTemplate("Test/Thing", [](engine::GameObject& go) { go.AddComponent<engine::NetworkIdentity>(); });
    peers.RegisterTemplate("Test/NPC", [](engine::GameObject& go) {
        go.AddComponent<engine::NetworkIdentity>();
        go.AddComponent<netfakes::NPC>();
    });
    peers.RegisterTemplate("Test/Trainer", [](engine::GameObject& go) {
        go.AddComponent<engine::NetworkIdentity>();
        go.AddComponent<netfakes::Trainer>();
    });
    peers.RegisterTemplate("Test/Gate", [](engine::GameObject& go) {
        go.AddComponent<engine::NetworkIdentity>();
        go.AddComponent<netfakes::Gate>();
    });
    peers.RegisterTemplate("Test/SaleItem", [](engine::GameObject& go) {
        go.AddComponent<engine::NetworkIdentity>();
        go.AddComponent<netfakes::SaleItem>();
    });
    // Each peer needs its own managers and storage, so the same set-up runs once inside each
    // world's scope.
    for (engine::World* w : {&peers.host, &peers.guest}) {
        engine::WorldScope scope(*w);
        w->scenes().Register("Basement", [](engine::World&, const engine::Scene&) {});
        GameManager::Managers();
        engine::GameObject* go = w->CreateGameObject("SceneStorageManager");
        w->DontDestroyOnLoad(go);
        ServiceSlot<ISceneStorageManager>::Set(go->AddComponent<fakes::Storage>());
    }
    // The session objects the manager hosts made, over the in-memory transport.
    peers.hostManager = Host([&] { return KTNetworkManager::Instance(); });
    peers.guestManager = Guest([&] { return KTNetworkManager::Instance(); });
    // Both transports share one network object, which is how the two peers reach each other. They
    // are set here because Start connects right away.
    peers.hostManager->SetTransport(std::make_shared<engine::MemoryTransport>(peers.network, "host"));
    peers.guestManager->SetTransport(std::make_shared<engine::MemoryTransport>(peers.network, "guest"));
}

ClientPeers::~ClientPeers() = default;

bool ClientPeers::Start() {
    if (!peers.Connect()) return false;
    // Being connected is not enough: tests use the gateways on both sides and the guest's object
    // on the host, and these turn up some frames later.
    return peers.StepUntil([&] { return HostGateway() && GuestGateway() && GuestObjectOnHost(); });
}

ClientManager* ClientPeers::HostGateway() {
    return Host([] { return ClientManager::Instance(); });
}
ClientManager* ClientPeers::GuestGateway() {
    return Guest([] { return ClientManager::Instance(); });
}

// Null until the guest's connection exists and has been given its object, so Start can poll it.
ClientManager* ClientPeers::GuestObjectOnHost() {
    auto conn = peers.guestConnection();
    engine::NetworkIdentity* id = conn ? conn->identity() : nullptr;
    return id ? id->gameObject().GetComponent<ClientManager>() : nullptr;
}

// A host pointer means nothing in the guest's world; the net id is what both copies share.
engine::GameObject* ClientPeers::OnGuest(engine::GameObject* hostObject) {
    auto* id = hostObject ? hostObject->GetComponent<engine::NetworkIdentity>() : nullptr;
    engine::NetworkIdentity* copy = id ? peers.guestClient().FindSpawned(id->netId()) : nullptr;
    return copy ? &copy->gameObject() : nullptr;
}

uint32_t ClientPeers::CallId(engine::NetworkBehaviour& target, std::string_view call) {
    for (const engine::RemoteCall* c : engine::RemoteCalls::Of(target))
        if (c->name == call) return c->hash;
    // Marks the test as failed but lets it run on, so the caller still gets a number, 0.
    ADD_FAILURE() << call << " is not registered";
    return 0;
}

bool ClientPeers::UseFxPools(const std::vector<PoolObject>& fx) {
    for (engine::World* w : {&peers.host, &peers.guest}) {
        engine::WorldScope scope(*w);
        PoolManager* pm = PoolManager::SharedInstance();
        // The host comes first, so if only the guest lacks a pool, the host's list has already
        // been changed.
        if (!pm) return false;
        for (const PoolObject& entry : fx) {
            // Entries of the same key go first, so calling this twice leaves one entry per key.
            std::erase_if(pm->fxPool, [&](const PoolObject& p) { return p.key == entry.key; });
            pm->fxPool.push_back(entry);
        }
        // Comes after the whole list is in place, so the pool starts over with the new entries.
        pm->Reset();
    }
    return true;
}

engine::GameObject* ClientPeers::Spawn(const std::string& templatePath, int ownerConnection) {
    return Host([&]() -> engine::GameObject* {
        // The template is dereferenced unchecked, so the path must have been registered.
        engine::GameObject* go = peers.host.Instantiate(*peers.host.FindTemplate(templatePath));
        peers.server().Spawn(*go, ConnectionById(ownerConnection));
        return go;
    });
}

fakes::Creature* ClientPeers::AddPlayer(int playerId, int con, Character character) {
    engine::GameObject* go =
        Host([&] { return GameManager::GetManager<LogicManager>()->CreatePlayer(playerId, character, con); });
    // Gives the new slot and creature two frames to reach the guest before the test goes on.
    Step(2);
    return go ? go->GetComponent<fakes::Creature>() : nullptr;
}

}  // namespace game::nettest
