// The game's session object on two peers joined in memory: who is alone,
// who is ready, the connection events, the guest's pooled copies and the
// message of a connection lost during a run.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/BuildPaths.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkServer.h"
#include "frame/FrameFakes.h"
#include "frame/GameManager.h"
#include "frame/LogicManager.h"
#include "frame/pool/PoolManager.h"
#include "frame/services/BasementScene.h"
#include "net/KTNetworkManager.h"
#include "support/TestSupport.h"
#include "support/TwoPeers.h"
#include "ui/UIManager.h"

namespace game {
namespace {

using engine::NetworkConnectionPtr;

// The local peer's connection object fills the gateway's slot, as the real one does.
struct GatewayStandIn : engine::NetworkBehaviour {
    // Runs on the peer whose own connection object this is, so IClientManager::Instance() turns
    // non-null in that peer's world once the object has arrived; AloneAndReadyByRole waits for
    // exactly that. The fakes::Client must sit on the same object, as GetComponent looks there.
    void OnStartLocalPlayer() override { ServiceSlot<IClientManager>::Set(GetComponent<fakes::Client>()); }
};

void BuildConnectionObject(engine::GameObject& go) {
    go.AddComponent<engine::NetworkIdentity>();
    go.AddComponent<fakes::Client>();
    go.AddComponent<GatewayStandIn>();
}

// An identity is all an object needs to be spawned in these tests; the Plain template further down
// leaves it out in order to be rejected.
void BuildCrate(engine::GameObject& go) { go.AddComponent<engine::NetworkIdentity>(); }

// Two peers, each with the game's session object over the in-memory transport.
struct SessionTest : testing_support::TwoPeerTest {
    SessionTest() {
        peers.RegisterTemplate("ClientManager", BuildConnectionObject);
        peers.RegisterTemplate("Crate", BuildCrate);
        std::tie(host, guest) = peers.CreateManagers<KTNetworkManager>();
        // playerPrefab holds a template name, so it must match the one registered above for both
        // peers.
        host->playerPrefab = guest->playerPrefab = "ClientManager";
    }
    KTNetworkManager* host = nullptr;
    KTNetworkManager* guest = nullptr;
};

TEST_F(SessionTest, AloneAndReadyByRole) {
    // No session at all: nobody to wait for, and no host to be alone on.
    peers.OnHost([&] {
        EXPECT_FALSE(host->IsSinglePlayer());
        EXPECT_TRUE(host->IsClientsReady());
        EXPECT_EQ(KTNetworkManager::Instance(), host);
        EXPECT_EQ(INetworkManager::Instance(), host);
    });

    // A solo host listens on nothing; it is ready once its connection object is there.
    peers.OnHost([&] {
        host->maxConnections = 1;
        // With no prefab the host gets its connection but no connection object. That separates the
        // two conditions: the local connection is ready and IsClientsReady still says false.
        host->playerPrefab.clear();
        ASSERT_TRUE(host->StartHost());
        EXPECT_EQ(peers.server().listenPort(), 0);
        EXPECT_TRUE(host->IsSinglePlayer());
        EXPECT_TRUE(peers.server().localConnection()->isReady());
        EXPECT_FALSE(host->IsClientsReady()) << "no connection object yet";
        // The restored name is used by a new start, so the host is stopped and started again
        // before the second check.
        host->StopHost();
        host->playerPrefab = "ClientManager";
        ASSERT_TRUE(host->StartHost());
        EXPECT_TRUE(host->IsSinglePlayer());
        EXPECT_TRUE(host->IsClientsReady());
        host->StopHost();
    });

    // A host with a guest, ready or not.
    ASSERT_TRUE(peers.Connect());
    ASSERT_TRUE(peers.StepUntil([&] { return peers.OnGuest([] { return IClientManager::Instance() != nullptr; }); }));
    peers.OnHost([&] {
        EXPECT_FALSE(host->IsSinglePlayer());
        EXPECT_TRUE(host->IsClientsReady());
        // One unready connection is enough to turn the answer for the whole host, and making it
        // ready again restores it at once, without a step.
        peers.guestConnection()->SetReady(false);
        EXPECT_FALSE(host->IsClientsReady());
        peers.guestConnection()->SetReady(true);
        EXPECT_TRUE(host->IsClientsReady());
    });
    peers.OnGuest([&] {
        EXPECT_FALSE(guest->IsSinglePlayer());
        EXPECT_TRUE(guest->IsClientsReady());
    });
}

TEST_F(SessionTest, ARequestedSessionThatFailsOrEndsLeavesASoloHost) {
    // Three facts together mean solo: the server runs, it has no listening port, and the manager
    // counts as single player. The lambda enters the world's scope itself because it is called
    // from outside either peer's world.
    auto soloHost = [&](KTNetworkManager* m, engine::World& w) {
        engine::WorldScope s(w);
        auto& server = w.Singleton<engine::NetworkServer>();
        return server.active() && server.listenPort() == 0 && m->IsSinglePlayer();
    };
    // One capture spans all three cases, so each count of 1 holds for everything logged up to that
    // check.
    engine::LogCapture log;
    // Nobody hosts there.
    peers.OnGuest([&] { guest->StartSession({SessionRequest::Role::Join, "nowhere", std::nullopt}); });
    ASSERT_TRUE(peers.StepUntil([&] { return soloHost(guest, peers.guest); }));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Session: could not join tcp4://nowhere:7777"), 1);

    // A port already taken.
    engine::MemoryTransport squatter(peers.network, "host");
    ASSERT_TRUE(squatter.Listen(7000));
    peers.OnHost([&] { host->StartSession({SessionRequest::Role::Host, "", uint16_t(7000)}); });
    EXPECT_TRUE(soloHost(host, peers.host));
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Session: can't host on port 7000"), 1);

    // Joined, then the host goes.
    squatter.StopListening();
    peers.OnHost([&] { host->StartSession({SessionRequest::Role::Host, "", uint16_t(7000)}); });
    EXPECT_EQ(peers.server().listenPort(), 7000);
    peers.OnGuest([&] { guest->StartSession({SessionRequest::Role::Join, "host", uint16_t(7000)}); });
    ASSERT_TRUE(peers.StepUntil([&] { return peers.guestConnection() && peers.guestConnection()->isReady(); }));
    EXPECT_FALSE(host->IsSinglePlayer());
    // For the guest the session ends without its asking, and it must end up on its own solo server
    // instead of staying disconnected.
    peers.OnHost([&] { host->StopHost(); });
    ASSERT_TRUE(peers.StepUntil([&] { return soloHost(guest, peers.guest); }));
    EXPECT_EQ(log.Count("Session: the session with tcp4://host:7000 ended; playing on as a solo host"), 1);
}

// Notes which connections it heard of.
struct Listener {
    // Connection ids go in as they are and OnOther adds -1, so one list shows which handler ran,
    // how often and in what order.
    std::vector<int> heard;
    void OnConnection(const NetworkConnectionPtr& c) { heard.push_back(c->connectionId()); }
    void OnOther(const NetworkConnectionPtr&) { heard.push_back(-1); }
};

TEST_F(SessionTest, ConnectionEventsRaiseAndRemoveByObjectAndMethod) {
    Listener a, b;
    // Handlers are told apart by object and method together. If the repeat were kept, a would hear
    // {0, 0, 1, 1}; if Remove went by object alone, b would lose OnOther too and never record -1.
    host->OnServerConnectEvent.Add(&a, &Listener::OnConnection);
    host->OnServerConnectEvent.Add(&a, &Listener::OnConnection);  // equal: kept once
    host->OnServerConnectEvent.Add(&b, &Listener::OnConnection);
    host->OnServerConnectEvent.Add(&b, &Listener::OnOther);
    host->OnServerConnectEvent.Remove(&b, &Listener::OnConnection);
    host->OnServerDisconnectEvent.Add(&a, &Listener::OnConnection);
    guest->OnClientConnectEvent.Add(&b, &Listener::OnConnection);
    guest->OnClientDisconnectEvent.Add(&b, &Listener::OnConnection);

    ASSERT_TRUE(peers.Connect());
    EXPECT_EQ(a.heard, (std::vector<int>{0, 1}));  // the host's own connection, then the guest's
    // The two -1 are OnOther for the host's two connections. The 0 is the guest's connection to
    // the host, which has id 0 on the guest's side although the host knows it as 1.
    EXPECT_EQ(b.heard, (std::vector<int>{-1, -1, 0}));
    peers.OnHost([&] { host->StopHost(); });
    peers.Step(2);
    EXPECT_EQ(a.heard, (std::vector<int>{0, 1})) << "stopping on purpose loses no connection";
    // The guest's disconnect event adds the second 0; a listens for the host's disconnects, and
    // its list stays as it was.
    EXPECT_EQ(b.heard, (std::vector<int>{-1, -1, 0, 0}));
}

TEST_F(SessionTest, RegistPoolSkipsTheConnectionObjectMissingAndBrokenEntriesAndRepeats) {
    peers.RegisterTemplate("Plain", [](engine::GameObject&) {});
    peers.OnGuest([&] {
        const engine::Template* crate = peers.guest.FindTemplate("Crate");
        // One good entry among four to pass over: the connection object, a null template, a
        // template without a NetworkIdentity, and a second entry for the crate's template. Repeats
        // are found by template, not by name, since "Crate again" is a new name for the same one.
        guest->poolDatas = {
            {"ClientManager", peers.guest.FindTemplate("ClientManager"), SpawnType::Active},
            {"Gone", nullptr, SpawnType::Active},
            {"Plain", peers.guest.FindTemplate("Plain"), SpawnType::TakeOut},
            {"Crate", crate, SpawnType::Active},
            {"Crate again", crate, SpawnType::Instantiate},
        };
        engine::LogCapture log;
        guest->RegistPool();
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, "预制丢失：Gone"), 1);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, "NetworkIdentity丢失：Plain"), 1);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Crate again is listed twice"), 1);
        ASSERT_EQ(guest->prefabData.size(), 1u);
        // The first entry wins: the repeat asked for Instantiate, and the type kept is still
        // Active.
        EXPECT_EQ(guest->prefabData.begin()->second.spawnType, SpawnType::Active);
        auto& client = peers.guestClient();
        // Handlers are looked up by the template's asset id, so the skipped templates can be asked
        // about one by one although prefabData holds nothing of them.
        EXPECT_TRUE(client.HasSpawnHandler(engine::AssetId::Of(*crate)));
        EXPECT_FALSE(client.HasSpawnHandler(engine::AssetId::Of(*peers.guest.FindTemplate("ClientManager"))));
        EXPECT_FALSE(client.HasSpawnHandler(engine::AssetId::Of(*peers.guest.FindTemplate("Plain"))));
    });
}

TEST_F(SessionTest, AnActiveTemplateSpawnedTwiceThenOnceUnspawnedReusesThePooledCopy) {
    // The pool lives in the guest's world, and the pool data is filled in before Connect. The test
    // never calls RegistPool itself, so starting the session has to pick the entry up.
    PoolManager* pool = peers.OnGuest([&] {
        guest->poolDatas = {{"Crate", peers.guest.FindTemplate("Crate"), SpawnType::Active}};
        return peers.guest.CreateGameObject("Pool")->AddComponent<PoolManager>();
    });
    ASSERT_TRUE(peers.Connect());
    // Returns the netId, which is the same on both peers and so links the host's object to the
    // guest's copy.
    auto spawn = [&] {
        return peers.OnHost([&] {
            engine::GameObject* go = peers.host.Instantiate(*peers.host.FindTemplate("Crate"));
            host->Spawn(go, kNoConnection);
            return go->GetComponent<engine::NetworkIdentity>()->netId();
        });
    };
    // Null until the spawn has arrived and again after the unspawn, which is what the polls below
    // wait for.
    auto copyOf = [&](uint32_t netId) -> engine::GameObject* {
        engine::NetworkIdentity* id = peers.guestClient().FindSpawned(netId);
        return id ? &id->gameObject() : nullptr;
    };
    uint32_t first = spawn(), second = spawn();
    ASSERT_TRUE(peers.StepUntil([&] { return copyOf(first) && copyOf(second); }));
    // Kept as a pointer because the lookup by netId ends with the unspawn, while the object itself
    // lives on in the pool.
    engine::GameObject* firstCopy = copyOf(first);
    EXPECT_NE(firstCopy, copyOf(second));
    Pool* crates = pool->FindPool("Crate");
    ASSERT_NE(crates, nullptr);
    // Two objects shown at once need two copies. The count then stays at 2 through the unspawn and
    // the third spawn, which shows that no further copy was made.
    EXPECT_EQ(crates->objList.size(), 2u);

    peers.OnHost([&] { host->UnSpawn(&peers.server().FindSpawned(first)->gameObject()); });
    ASSERT_TRUE(peers.StepUntil([&] { return !copyOf(first); }));
    EXPECT_FALSE(firstCopy->activeSelf()) << "only deactivated";
    EXPECT_EQ(crates->objList.size(), 2u);

    uint32_t third = spawn();
    ASSERT_TRUE(peers.StepUntil([&] { return copyOf(third) != nullptr; }));
    EXPECT_EQ(copyOf(third), firstCopy) << "the free copy is handed out again";
    EXPECT_TRUE(firstCopy->activeSelf());
    EXPECT_EQ(crates->objList.size(), 2u);
}

TEST_F(SessionTest, TheGuestMakesAndRemovesItsCopyAsTheSpawnTypeSays) {
    struct Row {
        const char* name;
        SpawnType type;
        bool listedWhileShown;  // in its pool's list while the host has it spawned
    };
    const std::vector<Row> rows = {
        {"Active", SpawnType::Active, true},
        {"TakeOut", SpawnType::TakeOut, false},
        {"Instantiate", SpawnType::Instantiate, false},
    };
    // Three templates with the same content, since RegistPool accepts a template only once and
    // each row needs its own spawn type and pool.
    for (const Row& row : rows) peers.RegisterTemplate(row.name, BuildCrate);
    PoolManager* pool = peers.OnGuest([&] {
        for (const Row& row : rows)
            guest->poolDatas.push_back({row.name, peers.guest.FindTemplate(row.name), row.type});
        return peers.guest.CreateGameObject("Pool")->AddComponent<PoolManager>();
    });
    ASSERT_TRUE(peers.Connect());
    // A missing pool counts as not listed, so the Instantiate row can be checked the same way
    // whether or not a pool was made for it.
    auto listed = [&](const Row& row, engine::GameObject* go) {
        Pool* p = pool->FindPool(row.name);
        return p && std::any_of(p->objList.begin(), p->objList.end(), [&](const auto& r) { return r.get() == go; });
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        engine::GameObject* onHost = peers.OnHost([&] {
            engine::GameObject* go = peers.host.Instantiate(*peers.host.FindTemplate(row.name));
            host->Spawn(go, kNoConnection);
            return go;
        });
        uint32_t netId = onHost->GetComponent<engine::NetworkIdentity>()->netId();
        ASSERT_TRUE(peers.StepUntil([&] { return peers.guestClient().FindSpawned(netId) != nullptr; }));
        // A Ref turns false once its object is destroyed; a plain pointer could not tell a
        // destroyed copy from a deactivated one.
        engine::Ref<engine::GameObject> copy(&peers.guestClient().FindSpawned(netId)->gameObject());
        EXPECT_EQ(listed(row, copy.get()), row.listedWhileShown);

        peers.OnHost([&] { host->UnSpawn(onHost); });
        peers.Step(2);
        // Active stays listed throughout, TakeOut leaves the list while shown and returns to it on
        // the unspawn, and Instantiate is destroyed, so only the first two leave an object to
        // inspect.
        if (row.type == SpawnType::Instantiate) {
            EXPECT_FALSE(copy) << "destroyed";
        } else {
            ASSERT_TRUE(copy) << "kept for reuse";
            EXPECT_FALSE(copy->activeSelf());
            EXPECT_TRUE(listed(row, copy.get())) << "a free member of its pool";
        }
    }
}

// The message window as the session object opens it.
struct MessageUI : UIManager {
    struct Message {
        std::string mainTerm, subTerm;
        std::function<void()> action;
    };
    // Static because the factory in RunSessionTest's ui member makes the window manager and the
    // test holds no pointer to it. The list therefore outlives a test, and the fixture clears it
    // at the start.
    static inline std::vector<Message> messages;
    void OpenMessageWindow(const std::string& mainTerm, const std::string& subTerm,
                           std::function<void()> action) override {
        // The action is stored, not run, so the test can look at the state before and after the
        // player confirms.
        messages.push_back({mainTerm, subTerm, std::move(action)});
    }
};

// The host with its whole manager set, whose session object is the one the
// manager host made from the template.
struct RunSessionTest : ::testing::Test {
    RunSessionTest() {
        engine::BuildPaths::UseDefaultResourcePaths();
        fakes::RegisterClasses();
        MessageUI::messages.clear();
        peers.RegisterTemplate("ClientManager", BuildConnectionObject);
        peers.host.SetDataPath(dir.str());
        peers.OnHost([&] {
            // An empty Basement gives the way back to the hub a scene to load without real hub
            // objects.
            peers.host.scenes().Register("Basement", [](engine::World&, const engine::Scene&) {});
            // Comes before Instance() is read: nothing in this fixture creates the host's session
            // object by hand, so it has to exist by then through the manager host.
            logic = GameManager::GetManager<LogicManager>();
            host = KTNetworkManager::Instance();
        });
        // A missing session object is left for the test's first ASSERT to report; setting a
        // transport on a null pointer here would come first and hide that message.
        if (host) {
            host->SetTransport(std::make_shared<engine::MemoryTransport>(peers.network, "host"));
            peers.hostManager = host;
            peers.OnGuest([&] {
                auto* go = peers.guest.CreateGameObject("Session");
                guest = go->AddComponent<KTNetworkManager>();
                guest->SetTransport(std::make_shared<engine::MemoryTransport>(peers.network, "guest"));
                guest->playerPrefab = "ClientManager";
            });
            peers.guestManager = guest;
        }
    }
    // Declared before peers, so the fake window class is in place before the constructor body asks
    // for a manager and is released only after the worlds are gone. dir outlives them in the same
    // way.
    fakes::ScopedManagerClass<UIManager> ui{"UIManager", [] { return std::make_unique<MessageUI>(); }};
    testing_support::TempDir dir;
    testing_support::TwoPeers peers;
    LogicManager* logic = nullptr;
    KTNetworkManager* host = nullptr;
    KTNetworkManager* guest = nullptr;
};

TEST_F(RunSessionTest, AGuestLostDuringAPreparedRunShowsTheMessageWhoseConfirmationGoesBackToTheHub) {
    ASSERT_NE(host, nullptr) << "the manager host makes the session object from its template";
    ASSERT_NE(logic, nullptr);
    EXPECT_EQ(host->playerPrefab, "ClientManager");

    // In the hub: a lost guest shows nothing.
    ASSERT_TRUE(peers.Connect());
    peers.OnGuest([&] { guest->StopClient(); });
    // Going from 2 connections back to 1 means that the host has handled the loss; only then does
    // an empty message list prove anything.
    ASSERT_TRUE(peers.StepUntil([&] { return peers.server().connections().size() == 1; }));
    EXPECT_TRUE(MessageUI::messages.empty());

    ASSERT_TRUE(peers.OnGuest([&] { return guest->StartClient("tcp4://host:7777"); }));
    ASSERT_TRUE(peers.StepUntil([&] { return peers.server().connections().size() == 2; }));
    peers.OnHost([&] {
        // The prepared run is what sets this loss apart from the one in the hub. The intro flag is
        // cleared so that a later true can only come from the confirmation.
        logic->PrepairGame();
        BasementScene::SetWillShowIntro(false);
    });
    peers.OnGuest([&] { guest->StopClient(); });
    ASSERT_TRUE(peers.StepUntil([&] { return peers.server().connections().size() == 1; }));
    // Counted over the whole test: the loss in the hub added none, so index 0 belongs to the
    // second loss.
    ASSERT_EQ(MessageUI::messages.size(), 1u);
    EXPECT_EQ(MessageUI::messages[0].mainTerm, "menu_label_network_onDisconnect");
    EXPECT_EQ(MessageUI::messages[0].subTerm, "");
    EXPECT_FALSE(peers.OnHost([] { return BasementScene::WillShowIntro(); })) << "nothing before the player confirms";

    // Stands for the player's confirmation, run in the host's world because it changes the host's
    // run and hub state.
    peers.OnHost([&] { MessageUI::messages[0].action(); });
    EXPECT_FALSE(logic->IsGamePrepair());
    EXPECT_TRUE(peers.OnHost([] { return BasementScene::WillShowIntro(); }));
}

}  // namespace
}  // namespace game
