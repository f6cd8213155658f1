// The maps on a host and its guest with the game's session objects and the
// real level flow: the guest draws its own copy of the map from the host's
// events, and its big map asks the host to travel; the host decides.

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
#include "frame/events/EventDispatcher.h"
#include "frame/ports/ServiceSlot.h"
#include "hud/UIMap.h"
#include "hud/UIMapBig.h"
#include "level/FlowFixture.h"
#include "net/ClientManager.h"
#include "net/KTNetworkManager.h"
#include "support/TestSupport.h"
#include "support/RoomRow.h"
#include "support/TwoPeers.h"
#include "ui/UITestSupport.h"

namespace game::flowtest {
namespace {

using engine::Vector3Int;
using ui_test::PopupProbe;

// A(0,0) - B(1,0) - C(2,0) on the host, A current; the window managers note each question.
class MapPeers : public ui_test::PopupSeam, public ::testing::Test {
protected:
    // The order matters: both worlds get their scenes, managers and store first, then the network
    // managers connect, and the map goes in last, once both peers have a ClientManager to carry
    // its events.
    MapPeers() {
        engine::BuildPaths::UseDefaultResourcePaths();
        // A static flag shared by both worlds and by the tests that follow, so it is cleared here
        // and again in the destructor.
        LevelMap::HadExplored = false;
        // Both peers live in one process. The WorldScope makes one world current, so that the
        // managers and the service slot below are set up for that peer.
        for (engine::World* w : {&peers.host, &peers.guest}) {
            engine::WorldScope scope(*w);
            for (const char* name : {"RoomA", "RoomB", "RoomC"})
                w->scenes().Register(name, [](engine::World&, const engine::Scene&) {});
            GameManager::Managers();
            engine::GameObject* go = w->CreateGameObject("SceneStorageManager");
            // Travel loads room scenes, and the store has to outlive those loads.
            w->DontDestroyOnLoad(go);
            ServiceSlot<ISceneStorageManager>::Set(go->AddComponent<RecordingStore>());
        }
        peers.hostManager = peers.OnHost([] { return KTNetworkManager::Instance(); });
        peers.guestManager = peers.OnGuest([] { return KTNetworkManager::Instance(); });
        peers.hostManager->SetTransport(std::make_shared<engine::MemoryTransport>(peers.network, "host"));
        peers.guestManager->SetTransport(std::make_shared<engine::MemoryTransport>(peers.network, "guest"));
        // EXPECT rather than ASSERT, because a fatal assertion returns from its function and
        // cannot be used in a constructor.
        EXPECT_TRUE(peers.Connect());
        EXPECT_TRUE(peers.StepUntil([&] {
            return peers.OnHost([] { return ClientManager::Instance(); }) &&
                   peers.OnGuest([] { return ClientManager::Instance(); });
        }));
        peers.OnHost([] {
            std::unique_ptr<LevelMap> m = testing_support::RoomRow();
            m->ExplorePos(*m->GetNode({0, 0, 0}));
            // The pointer is taken before the move: afterwards m is empty, while the node is still
            // needed for SetCurrentRoomNode.
            LevelMap* raw = m.get();
            LevelManager* level = LevelManager::Get();
            level->SetMap(std::move(m));
            level->SetCurrentRoomNode(raw->GetNode({0, 0, 0}));
            level->RepaintMap();
        });
        peers.Step(3);
    }
    ~MapPeers() override { LevelMap::HadExplored = false; }

    LevelManager* Level(engine::World& w) {
        engine::WorldScope s(w);
        return LevelManager::Get();
    }
    template <class T>
    T* Find(engine::World& w) {
        // The true lets the search find inactive objects too; the tests look up the big map after
        // its page has closed.
        return w.FindObjectOfType<T>(true);
    }
    PopupProbe* Popup(engine::World& w) {
        engine::WorldScope s(w);
        // The cast is unchecked, so it relies on the fixture's PopupSeam base having put a
        // PopupProbe in the place of the UIManager.
        return static_cast<PopupProbe*>(GameManager::GetManager<UIManager>());
    }
    // Each room's look on a peer's mini-map: "hidden", "ing", "passed" or "nopass".
    std::vector<std::string> Looks(engine::World& w) {
        std::vector<std::string> out;
        for (auto& ref : Find<UIMap>(w)->cells.roomItems) {
            UIMapRoomItem* c = ref.get();
            // The first match wins: an inactive cell reads as hidden whatever its frames say, and
            // the current room's frame goes before the passed one.
            out.push_back(!c->gameObject().activeSelf() ? "hidden"
                          : c->ingFrame->activeSelf()   ? "ing"
                          : c->passedFrame->activeSelf() ? "passed"
                                                         : "nopass");
        }
        return out;
    }
    void HostTravel(Vector3Int to, RoomExitLocation side) {
        peers.OnHost([&] { LevelManager::Get()->LoadRoom(to, side); });
        peers.Step(4);
    }
    // On the guest: the tab window on the map page, the cursor on `to`, submit.
    void GuestAsks(Vector3Int to) {
        // The window must be open and on its map page before the big map is used. Submitting only
        // records a question; the travel is asked for when a test calls its yes().
        peers.OnGuest([&] {
            IUIManager* ui = GameManager::GetManager<IUIManager>();
            ui->OpenUIWindow("UITab");
            EventDispatcher::Instance().Raise(UITabSelectEvent(0));
            UIMapBig* big = engine::World::Current()->FindObjectOfType<UIMapBig>(true);
            big->SelectNode(to);
            big->OnMouseDown(to);
        });
    }

    // Declared before peers, so the recording loot class is in place when the constructor body
    // makes the managers, and it is removed only after both worlds are gone.
    fakes::ScopedManagerClass<LootManager> loot{"LootManager", [] { return std::make_unique<RecordingLoot>(); }};
    testing_support::TwoPeers peers;
};

TEST_F(MapPeers, TheGuestsMiniMapFollowsTheHostsMapEvents) {
    using L = std::vector<std::string>;
    ASSERT_NE(Find<UIMap>(peers.guest), nullptr);
    // A is the current room, its neighbour B is known but not entered, and C, two rooms away, does
    // not show yet.
    EXPECT_EQ(Looks(peers.host), (L{"ing", "nopass", "hidden"}));
    EXPECT_EQ(Looks(peers.guest), Looks(peers.host));
    HostTravel({1, 0, 0}, RoomExitLocation::Right);
    EXPECT_EQ(Looks(peers.host), (L{"passed", "ing", "nopass"}));
    EXPECT_EQ(Looks(peers.guest), Looks(peers.host));
}

TEST_F(MapPeers, AGuestsTravelLoadsTheRoomOnTheHostAndBothMapsUpdate) {
    HostTravel({1, 0, 0}, RoomExitLocation::Right);
    GuestAsks({0, 0, 0});
    PopupProbe* popup = Popup(peers.guest);
    ASSERT_EQ(popup->asked.size(), 1u);
    peers.OnGuest([&] { popup->asked[0].yes(); });
    EXPECT_FALSE(Find<UIMapBig>(peers.guest)->gameObject().activeSelf()) << "the guest's page closes at once";
    peers.Step(4);
    EXPECT_EQ(Level(peers.host)->CurrentRoom()->pos, (Vector3Int{0, 0, 0}));
    EXPECT_EQ(Level(peers.guest)->CurrentRoom()->pos, (Vector3Int{0, 0, 0}));
    using L = std::vector<std::string>;
    // C stays visible after the return to A: a room once revealed is not hidden again.
    EXPECT_EQ(Looks(peers.host), (L{"ing", "passed", "nopass"}));
    EXPECT_EQ(Looks(peers.guest), Looks(peers.host));
    EXPECT_EQ(Find<UIMapBig>(peers.guest)->currentRoom->pos, (Vector3Int{0, 0, 0}));
    EXPECT_EQ(Find<UIMapBig>(peers.host)->currentRoom->pos, (Vector3Int{0, 0, 0}));
}

TEST_F(MapPeers, ATravelFromALockedRoomIsRefusedByTheHostAndTheGuestsPageHasClosed) {
    HostTravel({1, 0, 0}, RoomExitLocation::Right);
    GuestAsks({0, 0, 0});
    // The lock comes after the question was put, so the guest can still say yes and the refusal
    // has to come from the host.
    Task task;
    peers.OnHost([&] { LevelManager::Get()->RegisterTask(&task); });
    peers.Step(3);
    EXPECT_TRUE(Find<UIMapBig>(peers.guest)->gameObject().activeSelf()) << "a lock leaves the open page open";
    // Capturing starts just before the answer, so the single warning counted below belongs to this
    // request.
    engine::LogCapture log;
    PopupProbe* popup = Popup(peers.guest);
    ASSERT_EQ(popup->asked.size(), 1u);
    peers.OnGuest([&] { popup->asked[0].yes(); });
    peers.Step(4);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "a room task holds the current room"), 1);
    EXPECT_FALSE(Find<UIMapBig>(peers.guest)->gameObject().activeSelf());
    EXPECT_EQ(Level(peers.host)->CurrentRoom()->pos, (Vector3Int{1, 0, 0}));
    EXPECT_EQ(Level(peers.guest)->CurrentRoom()->pos, (Vector3Int{1, 0, 0}));
    // The level was given a pointer to a local, so the task is unregistered before it goes out of
    // scope.
    peers.OnHost([&] { LevelManager::Get()->UnregisterTask(&task); });
}

}  // namespace
}  // namespace game::flowtest
