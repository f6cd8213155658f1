// The network lobby between a host and a guest in one process: the guest
// finds the host by discovery on 127.0.0.1 (a UDP port of the test's own),
// joins without reloading its lobby scene, both see two ready slots, both
// pick in the select window, and the host starts the run from the hub with
// both players and their connections.

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/net/MemoryTransport.h"
#include "engine/net/NetworkDiscovery.h"
#include "engine/net/NetworkServer.h"
#include "engine/ui/UIText.h"
#include "frame/services/BasementScene.h"
#include "net/ClientPeers.h"
#include "net/KTNetworkManager.h"
#include "net/UILANGameNetworkReceiver.h"
#include "ui/UILANGame.h"
#include "ui/UILANHost.h"
#include "ui/UILANJoin.h"
#include "ui/UIPlayerSelect.h"

namespace game::nettest {
namespace {

using C = Character;

// Scene loads through the session on the host, as the game's storage does.
struct SessionStorage : fakes::Storage {
    void LoadNewScene(const std::string& scene, std::function<void()> covered) override {
        loads.push_back(scene);
        if (covered) covered();
        if (INetworkManager* net = INetworkManager::Instance(); net && net->IsServerActive())
            net->ServerChangeScene(scene);
        else
            world().scenes().LoadScene(scene);
    }
};

struct LobbyPeersTest : ClientPeers {
    LobbyPeersTest() : ClientPeers(true) {
        peers.RegisterTemplate("Player/player_ponpon", BuildPlayer);
        // The host is reached as 127.0.0.1 on the in-memory network.
        peers.hostManager->SetTransport(std::make_shared<engine::MemoryTransport>(peers.network, "127.0.0.1"));
        LobbyNetwork::searchAddress = "127.0.0.1";
        LobbyNetwork::discoveryPort = 0;  // the host takes a free one
        for (engine::World* w : {&peers.host, &peers.guest}) {
            engine::WorldScope scope(*w);
            w->scenes().Register("Basement", [](engine::World& world, const engine::Scene&) {
                world.CreateGameObject("Basement")->AddComponent<BasementScene>();
            });
            engine::GameObject* go = w->CreateGameObject("SessionStorage");
            w->DontDestroyOnLoad(go);
            ServiceSlot<ISceneStorageManager>::Set(go->AddComponent<SessionStorage>());
            BasementScene::SetWillShowIntro(false);
        }
    }
    ~LobbyPeersTest() override { LobbyNetwork::discoveryPort = engine::NetworkDiscovery::kDefaultDiscoveryPort; }

    template <class T>
    T* HostFind() {
        return Host([] { return engine::World::Current()->FindObjectOfType<T>(true); });
    }
    template <class T>
    T* GuestFind() {
        return Guest([] { return engine::World::Current()->FindObjectOfType<T>(true); });
    }
    bool Delivered(const std::function<bool()>& done) { return peers.StepUntilDelivered(done, 600); }
};

TEST_F(LobbyPeersTest, TheGuestFindsTheHostJoinsAndBothStartTheRunTogether) {
    engine::LogCapture log;
    // Both open the lobby (the host's solo session first, as the hub leaves it).
    Host([&] { peers.hostManager->StartHost(); });
    for (engine::World* w : {&peers.host, &peers.guest}) {
        engine::WorldScope scope(*w);
        w->scenes().LoadScene("LANGame");
    }
    Step(3);
    UILANGame* hostMenu = HostFind<UILANGame>();
    UILANGame* guestMenu = GuestFind<UILANGame>();
    ASSERT_TRUE(hostMenu && guestMenu);
    EXPECT_FALSE(Host([&] { return peers.server().active(); }));  // the menu stopped the solo host

    // Host: the host button.
    Step(15);
    Host([&] {
        hostMenu->Select(UILANGame::Host);
        hostMenu->OnUISubmit();
    });
    Step(2);
    UILANHost* hostPanel = HostFind<UILANHost>();
    ASSERT_TRUE(hostPanel && hostPanel->networkDiscovery && hostPanel->networkDiscovery->isAdvertising());
    LobbyNetwork::discoveryPort = hostPanel->networkDiscovery->boundPort();
    EXPECT_TRUE(log.Contains("Lobby: room code"));

    // Guest: the join button; the search finds the host on 127.0.0.1.
    int guestSceneLoads = 0;
    engine::ScopedConnection<const engine::Scene&, engine::LoadSceneMode> counting(
        peers.guest.scenes().sceneLoaded, [&](const engine::Scene&, engine::LoadSceneMode) { ++guestSceneLoads; });
    Guest([&] {
        guestMenu->Select(UILANGame::Join);
        guestMenu->OnUISubmit();
    });
    UILANJoin* join = GuestFind<UILANJoin>();
    ASSERT_NE(join, nullptr);
    EXPECT_TRUE(log.Contains(fmt::format("Lobby: searching on 127.0.0.1:{}", LobbyNetwork::discoveryPort)));
    EXPECT_FALSE(log.Contains("255.255.255.255"));
    ASSERT_TRUE(Delivered([&] { return !join->discoveredServers.empty(); }));
    EXPECT_EQ(join->roomInfos[0]->infoText->text(), "127.0.0.1");
    EXPECT_EQ(join->roomIndex, 0);

    // Join: the welcome names "LANGame", which the guest has open already.
    Step(15);
    Guest([&] {
        join->Select(UILANJoin::kRoomButtons);  // the join button, after the rooms
        join->OnUISubmit();
    });
    ASSERT_TRUE(peers.StepUntil([&] { return peers.guestClient().ready() && Guest([] { return UILANGameNetworkReceiver::Instance() != nullptr; }); }, 300));
    EXPECT_EQ(guestSceneLoads, 0);
    EXPECT_EQ(GuestFind<UILANGame>(), guestMenu);
    UILANHost* guestPanel = GuestFind<UILANHost>();
    ASSERT_TRUE(guestPanel && guestPanel->gameObject().activeSelf());
    EXPECT_TRUE(guestPanel->waitStartText->activeSelf());

    // Two ready slots on both.
    auto* hostLobby = Host([] { return UILANGameNetworkReceiver::Instance(); });
    auto* guestLobby = Guest([] { return UILANGameNetworkReceiver::Instance(); });
    ASSERT_TRUE(peers.StepUntil([&] { return hostLobby->IsReady() && guestLobby->IsReady(); }));
    Step(2);
    for (UILANHost* panel : {hostPanel, guestPanel})
        for (auto& slot : panel->uiStatuses) EXPECT_TRUE(slot->ready->activeSelf());
    EXPECT_FALSE(hostPanel->startButton->isDisable);

    // The host starts: the select window on both; each picks its own.
    Host([&] { hostPanel->OnUISubmit(); });
    UIPlayerSelect* hostSelect = HostFind<UIPlayerSelect>();
    UIPlayerSelect* guestSelect = GuestFind<UIPlayerSelect>();
    ASSERT_TRUE(peers.StepUntil([&] {
        return hostSelect->gameObject().activeSelf() && guestSelect->gameObject().activeSelf();
    }));
    Step(30);
    Host([&] { hostSelect->TryPickCharacter(0, C::player_alpha); });
    Guest([&] { guestSelect->TryPickCharacter(0, C::player_ponpon); });

    // Both players with their connections; the hub restarts with the session kept.
    auto* logic = HostManager<LogicManager>();
    ASSERT_TRUE(peers.StepUntil([&] { return logic->GetPlayers().size() == 2; }));
    EXPECT_EQ(logic->GetPlayers()[0]->GetCharacter(), C::player_alpha);
    EXPECT_EQ(logic->GetPlayers()[1]->GetCharacter(), C::player_ponpon);
    EXPECT_EQ(logic->GetPlayers()[0]->Con(), 0);
    EXPECT_EQ(logic->GetPlayers()[1]->Con(), peers.guestConnection()->connectionId());
    ASSERT_TRUE(peers.StepUntil([&] {
        return Host([] { return engine::World::Current()->FindObjectOfType<BasementScene>() != nullptr; }) &&
               Guest([] { return engine::World::Current()->FindObjectOfType<BasementScene>() != nullptr; });
    }, 300));
    EXPECT_TRUE(Host([&] { return peers.server().active() && peers.server().connections().size() == 2; }));
    EXPECT_TRUE(peers.guestClient().isConnected());
    ASSERT_TRUE(peers.StepUntil([&] { return logic->IsGamePrepair() && !Host([] { return BasementScene::IsRestart(); }); }, 300));

    // They walk out of the tent, on both peers.
    Step(240);
    for (const auto& slot : logic->GetPlayers()) {
        engine::GameObject* go = &dynamic_cast<engine::Component*>(slot->Creature())->gameObject();
        const float y = Host([&] { return go->transform().position().y; });
        engine::GameObject* copy = OnGuest(go);
        ASSERT_NE(copy, nullptr);
        const float guestY = Guest([&] { return copy->transform().position().y; });
        EXPECT_LT(y, -1.f);
        EXPECT_NEAR(guestY, y, 0.3f);
    }

    // The run's end: each peer is its own solo host again, listening for nobody.
    Host([&] { logic->BackToBasement(); });
    auto soloHost = [](engine::World& w) {
        engine::WorldScope scope(w);
        auto& server = w.Singleton<engine::NetworkServer>();
        return server.active() && server.connections().size() == 1 && server.listenPort() == 0 &&
               IClientManager::Instance() != nullptr;
    };
    EXPECT_TRUE(peers.StepUntil([&] { return soloHost(peers.host) && soloHost(peers.guest); }, 600));
}

}  // namespace
}  // namespace game::nettest
