#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/BuildPaths.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/net/MemoryTransport.h"
#include "frame/FrameFakes.h"
#include "frame/GameManager.h"
#include "frame/ports/ServiceSlot.h"
#include "level/FlowFixture.h"
#include "net/ClientManager.h"
#include "net/KTNetworkManager.h"
#include "support/TestSupport.h"
#include "support/TwoPeers.h"

namespace game::flowtest {
namespace {

using engine::Vector3Int;
using Side = RoomExitLocation;

// Host and guest with the game's session objects and the real level flow;
// each peer has its own recording store and loot service.
class FlowPeers : public ::testing::Test {
protected:
    FlowPeers() {
        engine::BuildPaths::UseDefaultResourcePaths();
        RecordingLoot::calls.clear();
        peers.host.SetDataPath(hostDir.str());
        peers.guest.SetDataPath(guestDir.str());
        for (engine::World* w : {&peers.host, &peers.guest}) {
            engine::WorldScope scope(*w);
            for (const char* name : {"RoomA", "RoomB", "RoomC"})
                w->scenes().Register(name, [](engine::World&, const engine::Scene&) {});
            GameManager::Managers();
            engine::GameObject* go = w->CreateGameObject("SceneStorageManager");
            w->DontDestroyOnLoad(go);
            ServiceSlot<ISceneStorageManager>::Set(go->AddComponent<RecordingStore>());
        }
        peers.hostManager = peers.OnHost([] { return KTNetworkManager::Instance(); });
        peers.guestManager = peers.OnGuest([] { return KTNetworkManager::Instance(); });
        peers.hostManager->SetTransport(std::make_shared<engine::MemoryTransport>(peers.network, "host"));
        peers.guestManager->SetTransport(std::make_shared<engine::MemoryTransport>(peers.network, "guest"));
    }

    bool Start() {
        if (!peers.Connect()) return false;
        return peers.StepUntil([&] {
            return peers.OnHost([] { return ClientManager::Instance(); }) &&
                   peers.OnGuest([] { return ClientManager::Instance(); });
        });
    }
    template <class F>
    decltype(auto) Host(F&& f) {
        return peers.OnHost(std::forward<F>(f));
    }
    template <class F>
    decltype(auto) Guest(F&& f) {
        return peers.OnGuest(std::forward<F>(f));
    }
    LevelManager* HostLevel() {
        return Host([] { return LevelManager::Get(); });
    }
    LevelManager* GuestLevel() {
        return Guest([] { return LevelManager::Get(); });
    }
    RecordingStore* HostStore() {
        return Host([] { return static_cast<RecordingStore*>(ISceneStorageManager::SharedInstance()); });
    }

    // On the host: A(0,0) - B(1,0) - C(2,0) in a row, A current; C not visited.
    void HostMap() {
        Host([] {
            auto m = std::make_unique<LevelMap>(LevelCategory::Forest);
            const char* scenes[] = {"RoomA", "RoomB", "RoomC"};
            for (int x = 0; x < 3; ++x) {
                auto node = std::make_unique<RoomNode>(Vector3Int{x, 0, 0});
                node->sceneName = scenes[x];
                m->AddRoomNode(std::move(node));
            }
            m->Connect(*m->GetNode({0, 0, 0}), *m->GetNode({1, 0, 0}));
            m->Connect(*m->GetNode({1, 0, 0}), *m->GetNode({2, 0, 0}));
            LevelMap* raw = m.get();
            LevelManager* level = LevelManager::Get();
            level->SetMap(std::move(m));
            level->SetCurrentRoomNode(raw->GetNode({0, 0, 0}));
        });
    }

    fakes::ScopedManagerClass<LootManager> loot{"LootManager", [] { return std::make_unique<RecordingLoot>(); }};
    testing_support::TempDir hostDir, guestDir;
    testing_support::TwoPeers peers;
};

TEST_F(FlowPeers, ARoomChangeReachesTheGuestInOrder) {
    ASSERT_TRUE(Start());
    HostMap();
    peers.Step(3);
    LevelManager* guest = GuestLevel();
    ASSERT_NE(guest->Map(), nullptr) << "the map arrives";
    ASSERT_NE(guest->CurrentRoom(), nullptr) << "the current room is found in the map sent before it";
    EXPECT_EQ(guest->CurrentRoom()->pos, (Vector3Int{0, 0, 0}));

    Host([&] { HostLevel()->LoadRoom(HostLevel()->Map()->GetNode({1, 0, 0}), Side::Right); });
    peers.Step(3);
    LevelMap* map = guest->Map();
    ASSERT_NE(guest->CurrentRoom(), nullptr);
    EXPECT_EQ(guest->CurrentRoom()->pos, (Vector3Int{1, 0, 0}));
    EXPECT_TRUE(map->GetNode({0, 0, 0})->HadLoad);
    EXPECT_FALSE(map->GetNode({1, 0, 0})->HadLoad);
    EXPECT_TRUE(map->GetCorridor(*map->GetNode({0, 0, 0}), *map->GetNode({1, 0, 0}))->HadLoad);
    EXPECT_TRUE(map->GetNode({2, 0, 0})->HadExplored) << "the new room's neighbours show";
    EXPECT_TRUE(map->GetCorridor(*map->GetNode({1, 0, 0}), *map->GetNode({2, 0, 0}))->HadExplored);
    EXPECT_EQ(Host([&] { return HostLevel()->Map()->Serialize(); }), map->Serialize())
        << "both copies agree flag for flag";

    // Each peer's room set-up ends in OnInitRoom a frame later, the guest's too.
    std::vector<RoomCategory> guestInits;
    auto conn = guest->OnInitRoom.Connect([&](RoomCategory c) { guestInits.push_back(c); });
    Guest([] { engine::World::Current()->scenes().LoadScene("RoomB"); });
    peers.Step(4);
    EXPECT_EQ(guestInits, std::vector<RoomCategory>{RoomCategory::Normal});
    guest->OnInitRoom.Disconnect(conn);
}

TEST_F(FlowPeers, ARefusedTravelRequestChangesNothingOnEitherPeer) {
    ASSERT_TRUE(Start());
    HostMap();
    peers.Step(3);
    const Json hostBefore = Host([&] { return HostLevel()->Map()->Serialize(); });
    const Json guestBefore = GuestLevel()->Map()->Serialize();
    engine::LogCapture log;
    Guest([] { ClientManager::Instance()->CmdLoadRoomNode({2, 0, 0}, Side::Right); });  // never visited
    peers.Step(4);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "refused: the room has not been visited"), 1);
    EXPECT_EQ(HostLevel()->CurrentRoom()->pos, (Vector3Int{0, 0, 0}));
    EXPECT_TRUE(HostStore()->loads.empty());
    EXPECT_EQ(Host([&] { return HostLevel()->Map()->Serialize(); }), hostBefore);
    EXPECT_EQ(GuestLevel()->CurrentRoom()->pos, (Vector3Int{0, 0, 0}));
    EXPECT_EQ(GuestLevel()->Map()->Serialize(), guestBefore);

    // Honest travel to a visited room goes through.
    Host([&] { HostLevel()->Map()->GetNode({1, 0, 0})->HadLoad = true; });
    Guest([] { ClientManager::Instance()->CmdLoadRoomNode({1, 0, 0}, Side::Right); });
    peers.Step(4);
    EXPECT_EQ(HostLevel()->CurrentRoom()->pos, (Vector3Int{1, 0, 0}));
    EXPECT_EQ(GuestLevel()->CurrentRoom()->pos, (Vector3Int{1, 0, 0}));
}

}  // namespace
}  // namespace game::flowtest
