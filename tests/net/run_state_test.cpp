// The guest's copies of the run state: the level map and its flags, the
// player slots, and the end of a run as the guest receives it.

#include <gtest/gtest.h>

#include "frame/DataManager.h"
#include "frame/StatisticManager.h"
#include "frame/events/EventDispatcher.h"
#include "net/ClientPeers.h"

namespace game::nettest {
namespace {

using engine::Vector3Int;

// A hard mode that notes its unloading in the journal of its world.
std::vector<std::string>* journalOf(engine::World& w) { return &w.Singleton<std::vector<std::string>>(); }
// Calls the base Unload first, so a journal entry means the base part has already returned. The
// entry goes to whichever world is current at that moment, so the same class serves host and guest
// without mixing their journals.
struct NotedMode : GameMode {
    void Unload() override {
        GameMode::Unload();
        journalOf(*engine::World::Current())->push_back("unload");
    }
};
// A namespace-scope object, so the name is registered during static initialization, before the
// tests ask GameModeClasses::Create for it.
const GameModeClasses::Registration notedMode("NotedMode", [] { return std::make_unique<NotedMode>(); });

// Notes the end events, with the cores held when the run ends.
struct EndListener {
    // Not owned: the journal belongs to a world and must outlive this listener.
    std::vector<std::string>* journal;
    std::vector<EventDispatcher::Subscription> subs;
    explicit EndListener(std::vector<std::string>* j) : journal(j) {
        auto& d = EventDispatcher::Instance();
        subs.emplace_back(d.AddListener(this, &EndListener::OnEnd));
        subs.emplace_back(d.AddListener(this, &EndListener::OnOver));
        subs.emplace_back(d.AddListener(this, &EndListener::OnFinish));
    }
    void OnEnd(GameEndEvent&) {
        // Reads the cores while the event is being handled, which records whether the run's coins
        // were already converted. A guest with 10 cores and 50 coins must show 11 here, not 10.
        journal->push_back("GameEnd cores " + std::to_string(GameManager::GetManager<DataManager>()->Core()));
    }
    void OnOver(GameOverEvent&) { journal->push_back("GameOver"); }
    void OnFinish(GameFinishEvent&) { journal->push_back("GameFinish"); }
};

struct RunState : ClientPeers {
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can rely on both
    // peers being connected.
    void SetUp() override { ASSERT_TRUE(Start()); }
    netfakes::Level& GuestLevel() { return *GuestManager<netfakes::Level>(); }
    // All calls in one send go out before the first step, so the guest gets them as a batch and
    // must apply them in the order they were sent.
    void HostSends(const std::function<void(ClientManager&)>& send) {
        Host([&] { send(*HostGateway()); });
        Step(3);
    }
};

TEST_F(RunState, TheMapArrivesWholeAndItsFlagsOneByOne) {
    // The number of rooms is the first argument. Position (2,0,0) exists in the first map, which
    // has 3 rooms, but not in the second, which has 2.
    const Json first = netfakes::Level::Record(3, 0), second = netfakes::Level::Record(2, 0);
    engine::LogCapture log;
    HostSends([&](ClientManager& c) {
        c.SyncMap(&first);
        c.RpcSetLoadCorridor({0.5f, 0, 0});
        c.RpcSetLoad({0, 0, 0});
        c.RpcExplorePos({1, 0, 0});
        c.RpcSyncCurrentRoom({1, 0, 0});
        c.RpcSetExplore({2, 0, 0});
        c.SyncMap(&second);
        c.RpcSyncCurrentRoom({2, 0, 0});  // not a room of the new map
    });
    // The list ends with the second Map: the call for (2,0,0) after it adds no Current entry and
    // shows up only in the log.
    EXPECT_EQ(GuestLevel().calls,
              (std::vector<std::string>{"Map", "SetLoadCorridor (0.5,0)", "SetLoad (0,0,0)", "Explore (1,0,0)",
                                        "Current (1,0,0)", "SetExplore (2,0,0)", "Map"}));
    EXPECT_TRUE(HostManager<netfakes::Level>()->calls.empty());  // host-skipping
    ASSERT_TRUE(GuestLevel().map);
    EXPECT_EQ(GuestLevel().map->size(), 2u);
    EXPECT_EQ(log.Count("RpcSyncCurrentRoom: the level map has no room at (2, 0, 0)"), 1);
}

TEST_F(RunState, FlagChangesWithoutAMapAreDropped) {
    const Json map = netfakes::Level::Record(3, 0);
    engine::LogCapture log;
    HostSends([&](ClientManager& c) {
        c.RpcExplorePos({0, 0, 0});  // before any map
        c.SyncMap(&map);
        // A null map is sent too and removes the guest's map, recorded as "Map none". From here
        // the guest is back in the state it had before the first map.
        c.SyncMap(nullptr);
        c.RpcExplorePos({0, 0, 0});
        c.RpcSetLoad({0, 0, 0});
        c.RpcLostCurrentMap();
    });
    EXPECT_EQ(GuestLevel().calls, (std::vector<std::string>{"Map", "Map none"}));
    // Two drops: one from before the first map and one from after the map was removed.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "RpcExplorePos: there is no level map; dropped"), 2);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "RpcSetLoad: there is no level map; dropped"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "RpcLostCurrentMap: there is no level map; dropped"), 1);
}

TEST_F(RunState, RemovingASlotRemovesEverySlotOfThatCreature) {
    engine::GameObject* a = &AddPlayer(0, 0)->gameObject();
    engine::GameObject* b = &AddPlayer(1, 1, Character::player_emy)->gameObject();
    // A repeated slot of the first creature, as a stale list could hold.
    Host([&] { HostGateway()->SendRpc("RpcAddHBPlayer", a, 1, Character::player_emy); });
    Step(3);
    auto guestSlots = [&] { return GuestManager<LogicManager>()->GetPlayers().size(); };
    // Two slots come from AddPlayer and one from the repeated call, so the removal below has two
    // slots of the same creature to find.
    ASSERT_EQ(guestSlots(), 3u);
    HostSends([&](ClientManager& c) { c.SendRpc("RpcRemoveHBPlayer", a); });
    // A reference to the guest's live list, so the size check after the refused call sees the
    // current state.
    auto& slots = GuestManager<LogicManager>()->GetPlayers();
    ASSERT_EQ(slots.size(), 1u);
    EXPECT_EQ(GameObjectOf(slots[0]->Creature()), OnGuest(b));
    EXPECT_EQ(slots[0]->Con(), kNoConnection);  // a guest's copies have no connection

    // A slot number that is no player of a run is refused.
    engine::LogCapture log;
    // The creature is a valid one that already has a slot, which leaves the number 7 as the reason
    // for the refusal.
    HostSends([&](ClientManager& c) { c.SendRpc("RpcAddHBPlayer", b, 7, Character::player_emy); });
    EXPECT_EQ(slots.size(), 1u);
    EXPECT_EQ(log.Count("RpcAddHBPlayer: player 7"), 1);
}

TEST_F(RunState, TheEndOfARunReachesTheGuestInOrderAndEachPeerCountsItsCoresOnce) {
    AddPlayer(0, 0);
    AddPlayer(1, 1, Character::player_emy);
    for (engine::World* w : {&peers.host, &peers.guest}) {
        // GetManager works on the current world, so each peer needs its own scope, and each gets
        // its own NotedMode instance.
        engine::WorldScope scope(*w);
        std::vector<std::shared_ptr<GameMode>> modes{GameModeClasses::Create("NotedMode")};
        GameManager::GetManager<LogicManager>()->SetHardModes(std::move(modes));
    }
    struct Case {
        const char* ending;
        std::function<void(LogicManager&)> end;
        std::vector<std::string> guestSees;
    };
    // Both endings unload the mode before GameEnd and raise their own event last. The loss also
    // opens the game-over screen, ahead of everything else.
    const Case cases[] = {
        {"a loss",
         [](LogicManager& l) { l.GameOver(); },
         {"open UIGameOver", "unload", "GameEnd cores 11", "GameOver"}},
        {"a finish", [](LogicManager& l) { l.GameFinish(false); }, {"unload", "GameEnd cores 11", "GameFinish"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ending);
        Host([] { GameManager::GetManager<LogicManager>()->StartGame(false); });
        Step(3);
        // The peers' own clocks drift apart; the game-over screen shows the host's.
        for (auto [w, gold, cores, time] :
             {std::tuple{&peers.host, 100, 20, 20.14f}, std::tuple{&peers.guest, 50, 10, 20.47f}}) {
            engine::WorldScope scope(*w);
            // The clocks start 0.33 apart, far more than the 0.02 allowed below, so the check can
            // pass only if the guest's clock was brought to the host's.
            GameManager::GetManager<StatisticManager>()->oncePlayTime = time;
            GameManager::GetManager<StatisticManager>()->onceGold = gold;
            // Gold and cores are set anew in each round, so the payout of the first ending doesn't
            // carry over and both rounds expect the same totals.
            GameManager::GetManager<DataManager>()->SetCore(cores);
            // Drops whatever the previous round or StartGame wrote, leaving only entries made by
            // the ending.
            journalOf(*w)->clear();
        }
        // The UI fake, the mode and the listener write into one journal, so the comparison checks
        // their order relative to each other as well as their presence.
        GuestManager<netfakes::UI>()->journal = Guest([&] { return journalOf(peers.guest); });
        // Lives for one round only; a listener kept from the previous round would write each event
        // twice.
        auto listener = Guest([&] { return std::make_unique<EndListener>(journalOf(peers.guest)); });
        // Only the host ends the run; what the guest's journal holds afterwards was triggered over
        // the connection.
        Host([&] { c.end(*GameManager::GetManager<LogicManager>()); });
        Step(4);
        EXPECT_EQ(*journalOf(peers.guest), c.guestSees);
        // Each peer converts its own gold once: 20 + 2 on the host, and 10 + 1 from 50 coins on
        // the guest. A second conversion would give 24 or 12.
        EXPECT_EQ(Host([] { return GameManager::GetManager<DataManager>()->Core(); }), 22);  // 100 coins: 2 cores
        EXPECT_EQ(Guest([] { return GameManager::GetManager<DataManager>()->Core(); }), 11);
        const auto clock = [] { return GameManager::GetManager<StatisticManager>()->oncePlayTime; };
        if (std::string(c.ending) == "a loss") {
            EXPECT_NEAR(Guest(clock), Host(clock), 0.02f);
        }
        GuestManager<netfakes::UI>()->journal = nullptr;
    }
}

}  // namespace
}  // namespace game::nettest
