/*
 * Runs a host world and a guest world over one in-memory network and checks that what the host's
 * level flow does to the map, the current room and the stored rooms turns up on the guest. The
 * fixture prepares both worlds unconnected; Start joins them, HostMap gives the host its rooms,
 * and stepping the peers carries the messages across. Singletons differ per world, so lookups go
 * through OnHost, OnGuest or a WorldScope. A derived fixture runs the same flow with the game's
 * own room-state stores.
 */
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
#include "level/SceneStorageManager.h"
#include "net/ClientManager.h"
#include "net/KTNetworkManager.h"
#include "support/TestSupport.h"
#include "support/RoomRow.h"
#include "support/TwoPeers.h"

namespace game::flowtest {
namespace {

using engine::Vector3Int;
using Side = RoomExitLocation;

// Host and guest with the game's session objects and the real level flow;
// each peer has its own recording store and loot service.
class FlowPeers : public ::testing::Test {
protected:
    // With `realStore` each peer has the game's room-state store and fade.
    explicit FlowPeers(bool realStore = false) {
        engine::BuildPaths::UseDefaultResourcePaths();
        // The call list is static, so it outlives a test and is shared by both peers' loot
        // services.
        RecordingLoot::calls.clear();
        peers.host.SetDataPath(hostDir.str());
        peers.guest.SetDataPath(guestDir.str());
        for (engine::World* w : {&peers.host, &peers.guest}) {
            engine::WorldScope scope(*w);
            // The builders add nothing to the scene: the tests need names that can be loaded, not
            // contents.
            for (const char* name : {"RoomA", "RoomB", "RoomC"})
                w->scenes().Register(name, [](engine::World&, const engine::Scene&) {});
            GameManager::Managers();
            if (realStore) continue;
            engine::GameObject* go = w->CreateGameObject("SceneStorageManager");
            // The tests load scenes, and the slot filled below keeps pointing at this component,
            // so its object has to survive the change of scene.
            w->DontDestroyOnLoad(go);
            ServiceSlot<ISceneStorageManager>::Set(go->AddComponent<RecordingStore>());
        }
        peers.hostManager = peers.OnHost([] { return KTNetworkManager::Instance(); });
        peers.guestManager = peers.OnGuest([] { return KTNetworkManager::Instance(); });
        // Both transports hang on the same network object under different names. They are set here
        // because Start connects the peers and needs them in place.
        peers.hostManager->SetTransport(std::make_shared<engine::MemoryTransport>(peers.network, "host"));
        peers.guestManager->SetTransport(std::make_shared<engine::MemoryTransport>(peers.network, "guest"));
    }

    // Connecting is not enough: the client managers turn up some steps later, and the tests call
    // through them. False means that the connection failed or that one of the two did not appear
    // within StepUntil's limit.
    bool Start() {
        if (!peers.Connect()) return false;
        return peers.StepUntil([&] {
            return peers.OnHost([] { return ClientManager::Instance(); }) &&
                   peers.OnGuest([] { return ClientManager::Instance(); });
        });
    }
    LevelManager* HostLevel() {
        return peers.OnHost([] { return LevelManager::Get(); });
    }
    LevelManager* GuestLevel() {
        return peers.OnGuest([] { return LevelManager::Get(); });
    }
    // The cast is unchecked, so this fits only a fixture built without realStore.
    RecordingStore* HostStore() {
        return peers.OnHost([] { return static_cast<RecordingStore*>(ISceneStorageManager::SharedInstance()); });
    }

    // On the host: A(0,0) - B(1,0) - C(2,0) in a row, A current; C not visited.
    void HostMap() {
        peers.OnHost([] {
            std::unique_ptr<LevelMap> m = testing_support::RoomRow();
            // SetMap takes the ownership and leaves m empty, so the node is looked up through this
            // pointer. The map goes in before the current room, which a guest can find only in a
            // map it already has.
            LevelMap* raw = m.get();
            LevelManager* level = LevelManager::Get();
            level->SetMap(std::move(m));
            level->SetCurrentRoomNode(raw->GetNode({0, 0, 0}));
        });
    }

    // Declared before peers, so the recording class is registered when the constructor creates the
    // managers, and both it and the directories are still there when the worlds are destroyed.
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

    peers.OnHost([&] { HostLevel()->LoadRoom(HostLevel()->Map()->GetNode({1, 0, 0}), Side::Right); });
    peers.Step(3);
    LevelMap* map = guest->Map();
    ASSERT_NE(guest->CurrentRoom(), nullptr);
    EXPECT_EQ(guest->CurrentRoom()->pos, (Vector3Int{1, 0, 0}));
    EXPECT_TRUE(map->GetNode({0, 0, 0})->HadLoad);
    // HadLoad is set on the room being left, so the room just entered does not have it yet.
    EXPECT_FALSE(map->GetNode({1, 0, 0})->HadLoad);
    EXPECT_TRUE(map->GetCorridor(*map->GetNode({0, 0, 0}), *map->GetNode({1, 0, 0}))->HadLoad);
    EXPECT_TRUE(map->GetNode({2, 0, 0})->HadExplored) << "the new room's neighbours show";
    EXPECT_TRUE(map->GetCorridor(*map->GetNode({1, 0, 0}), *map->GetNode({2, 0, 0}))->HadExplored);
    EXPECT_EQ(peers.OnHost([&] { return HostLevel()->Map()->Serialize(); }), map->Serialize())
        << "both copies agree flag for flag";

    // Each peer's room set-up ends in OnInitRoom a frame later, the guest's too.
    std::vector<RoomCategory> guestInits;
    // Connected before the scene load so that the first raise is not missed.
    auto conn = guest->OnInitRoom.Connect([&](RoomCategory c) { guestInits.push_back(c); });
    peers.OnGuest([] { engine::World::Current()->scenes().LoadScene("RoomB"); });
    peers.Step(4);
    EXPECT_EQ(guestInits, std::vector<RoomCategory>{RoomCategory::Normal});
    // The handler writes to a local vector that dies before the fixture does, so it has to be off
    // the event by then.
    guest->OnInitRoom.Disconnect(conn);
}

TEST_F(FlowPeers, AMapTextTheGuestCannotReadLeavesItWithoutAMap) {
    ASSERT_TRUE(Start());
    HostMap();
    peers.Step(3);
    ASSERT_NE(GuestLevel()->Map(), nullptr);
    // Starts from a text that reads well and spoils one thing, so the refusal can have no other
    // cause.
    Json broken = peers.OnHost([&] { return HostLevel()->Map()->Serialize(); });
    broken["NodesValue"].erase(0);  // three keys, two rooms
    engine::LogCapture log;
    // Handed straight to the guest, which leaves the host's map as it was. The guest drops the map
    // and the room it had instead of going on with the old ones.
    peers.OnGuest([&] { GuestLevel()->SetMapRecord(&broken); });
    EXPECT_EQ(GuestLevel()->Map(), nullptr);
    EXPECT_EQ(GuestLevel()->CurrentRoom(), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "RpcSyncMap: the level map cannot be read"), 1);
}

TEST_F(FlowPeers, ARefusedTravelRequestChangesNothingOnEitherPeer) {
    ASSERT_TRUE(Start());
    HostMap();
    peers.Step(3);
    // Whole serialized maps are compared later, so a change to any flag they hold would show, not
    // just to those of the room asked for.
    const Json hostBefore = peers.OnHost([&] { return HostLevel()->Map()->Serialize(); });
    const Json guestBefore = GuestLevel()->Map()->Serialize();
    engine::LogCapture log;
    peers.OnGuest([] { ClientManager::Instance()->CmdLoadRoomNode({2, 0, 0}, Side::Right); });  // never visited
    peers.Step(4);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "refused: the room has not been visited"), 1);
    EXPECT_EQ(HostLevel()->CurrentRoom()->pos, (Vector3Int{0, 0, 0}));
    EXPECT_TRUE(HostStore()->loads.empty());
    EXPECT_EQ(peers.OnHost([&] { return HostLevel()->Map()->Serialize(); }), hostBefore);
    EXPECT_EQ(GuestLevel()->CurrentRoom()->pos, (Vector3Int{0, 0, 0}));
    EXPECT_EQ(GuestLevel()->Map()->Serialize(), guestBefore);

    // Honest travel to a visited room goes through.
    peers.OnHost([&] { HostLevel()->Map()->GetNode({1, 0, 0})->HadLoad = true; });
    // The flag was set on the host's copy, so the command refused for C above is accepted for B.
    peers.OnGuest([] { ClientManager::Instance()->CmdLoadRoomNode({1, 0, 0}, Side::Right); });
    peers.Step(4);
    EXPECT_EQ(HostLevel()->CurrentRoom()->pos, (Vector3Int{1, 0, 0}));
    EXPECT_EQ(GuestLevel()->CurrentRoom()->pos, (Vector3Int{1, 0, 0}));
}

// Store enters the given world just for the lookup; the pointer it returns is then used outside
// that scope.
struct FlowPeersWithStore : FlowPeers {
    FlowPeersWithStore() : FlowPeers(true) {}
    SceneStorageManager* Store(engine::World& w) {
        engine::WorldScope s(w);
        return SceneStorageManager::SharedInstance();
    }
};

TEST_F(FlowPeersWithStore, BothStoresKeepTheRoomLeftAndRestoreItUnderItsKey) {
    ASSERT_TRUE(Start());
    HostMap();
    for (engine::World* w : {&peers.host, &peers.guest}) {  // the players stand in A
        // Both peers must really be in RoomA, because the key of a stored room starts with the
        // scene name: RoomA at (0, 0, 0) gives "RoomA(0, 0, 0)".
        engine::WorldScope s(*w);
        w->scenes().LoadScene("RoomA");
    }
    peers.Step(3);
    ASSERT_NE(Store(peers.host), nullptr);
    ASSERT_NE(Store(peers.guest), nullptr);
    // This watches the host alone, which is why five more steps follow each wait to let the guest
    // finish too.
    auto settled = [&] {
        return !peers.OnHost([] { return ISceneStorageManager::SharedInstance()->IsLoading(); });
    };

    peers.OnHost([&] { HostLevel()->LoadRoom(HostLevel()->Map()->GetNode({1, 0, 0}), Side::Right); });
    ASSERT_TRUE(peers.StepUntil(settled, 200));
    peers.Step(5);
    EXPECT_EQ(peers.OnHost([] { return engine::World::Current()->scenes().GetActiveScene().name; }), "RoomB");
    EXPECT_TRUE(Store(peers.guest)->data.contains("RoomA(0, 0, 0)")) << "the guest kept the room left";
    EXPECT_EQ(Store(peers.guest)->currentSceneKey, std::nullopt) << "a first visit is fresh";

    // On the way back the roles swap: B is stored under its own key, and A, stored on the first
    // move, is found again, so currentSceneKey is now set.
    peers.OnHost([&] { HostLevel()->LoadRoom(HostLevel()->Map()->GetNode({0, 0, 0}), Side::Left); });
    ASSERT_TRUE(peers.StepUntil(settled, 200));
    peers.Step(5);
    EXPECT_TRUE(Store(peers.guest)->data.contains("RoomB(1, 0, 0)"));
    EXPECT_EQ(Store(peers.guest)->currentSceneKey, std::optional<std::string>("RoomA(0, 0, 0)"))
        << "the revisit restores under the room's key on the guest too";
    EXPECT_EQ(Store(peers.host)->currentSceneKey, std::optional<std::string>("RoomA(0, 0, 0)"));
    EXPECT_EQ(GuestLevel()->CurrentRoom()->pos, (Vector3Int{0, 0, 0}));
}

}  // namespace
}  // namespace game::flowtest
