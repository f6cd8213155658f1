/*
 * Drives the level manager in one world through exits, direct room loads, travel requests and
 * saved states, and checks the current room, the marks on the map and the calls made to the store,
 * the loot service and the client. A typical test registers room scenes, installs a map, then
 * takes an exit or loads a scene and runs frames, because room set-up and the players' walk-in
 * spread over several of them. The recorders add up over a test, so expected counts are running
 * totals unless a list is cleared first. EntryTest adds two players in a started run for the
 * walk-in cases.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "frame/GameMode.h"
#include "frame/services/CutsceneManager.h"
#include "level/FlowFixture.h"
#include "level/IBossObject.h"

namespace game::flowtest {
namespace {

using engine::LogLevel;
using engine::Vector3Int;
using Side = RoomExitLocation;

// The y axis points up the map: the room above (0, 0, 0) is at (0, 1, 0).
constexpr Vector3Int kLeft{-1, 0, 0}, kRight{1, 0, 0}, kUp{0, 1, 0}, kDown{0, -1, 0};

// --- level order and room changes ------------------------------------------------------------------

TEST_F(FlowTest, BossRoomsLeadToTheBridgeOrTheEndAndTheBridgeToTheNextLevel) {
    UseRoomTable();
    RoomScene("BossRoom", {{Side::Top}});
    UseMap({{{0, 0, 0}, RoomCategory::Boss, "BossRoom"}}, {}, LevelCategory::Forest);
    // The list holds the levels still to play. Leaving the boss room does not touch it; leaving
    // the bridge takes Desert from the front and keeps Final.
    level->levelTypeList = {LevelCategory::Desert, LevelCategory::Final};

    Exit(Side::Top);  // no room above the boss: the bridge of the level just finished
    ASSERT_NE(level->Map(), nullptr);
    EXPECT_EQ(level->LevelType(), LevelCategory::Forest);
    ASSERT_NE(level->CurrentRoom(), nullptr);
    EXPECT_EQ(level->CurrentRoom()->type, RoomCategory::Rest);
    EXPECT_EQ(level->LastExitLocation, Side::Right);
    ASSERT_EQ(store->loads.size(), 1u);
    EXPECT_EQ(store->loads.back().scene, level->CurrentRoom()->sceneName);
    EXPECT_TRUE(GameManager::GetManager<DataManager>()->isWaitSave) << "entering a bridge writes the files";
    // The frames let the requested scene change run before the next exit is taken.
    Frames(2);

    Exit(Side::Right);  // the bridge's way right: the next level, taken off the list
    EXPECT_EQ(level->LevelType(), LevelCategory::Desert);
    EXPECT_EQ(level->levelTypeList, (std::vector<LevelCategory>{LevelCategory::Final}));
    ASSERT_NE(level->CurrentRoom(), nullptr);
    EXPECT_EQ(level->CurrentRoom()->pos, (Vector3Int{0, 0, 0}));
    EXPECT_EQ(level->CurrentRoom()->MainIndex, 1);
    EXPECT_EQ(level->LastExitLocation, Side::Right);
    ASSERT_EQ(store->loads.size(), 2u);
    Frames(2);

    // After the last level's boss: the ending, entered from below.
    level->levelTypeList.clear();
    // The exit is the one that led to a bridge above; what differs is that the level is Final and
    // the list is empty.
    UseMap({{{0, 0, 0}, RoomCategory::Boss, "BossRoom"}}, {}, LevelCategory::Final);
    Exit(Side::Top);
    ASSERT_EQ(store->loads.size(), 3u);
    EXPECT_EQ(store->loads.back().scene, "EndingRoom");
    EXPECT_EQ(level->LastExitLocation, Side::Top);

    // The floor loot went at the bridge, the level and the ending.
    EXPECT_EQ(std::count(RecordingLoot::calls.begin(), RecordingLoot::calls.end(), "Clear"), 3);
}

// Goes from A to B and back to A. The first move must store A and load B fresh, the second must
// store B and load A with hadLoad set, which tells the store to restore.
TEST_F(FlowTest, WalkingBackIntoAVisitedRoomLoadsItsStoredState) {
    RoomScene("RoomA", {{Side::Right}});
    RoomScene("RoomB", {{Side::Left}, {Side::Top}});
    LevelMap* map = UseMap({{{0, 0, 0}, RoomCategory::Normal, "RoomA"}, {{1, 0, 0}, RoomCategory::Normal, "RoomB"}},
                           {{{0, 0, 0}, {1, 0, 0}}});
    RoomNode* a = map->GetNode({0, 0, 0});
    RoomNode* b = map->GetNode({1, 0, 0});
    // Drops what installing the map has sent, so the messages compared below come from the exit.
    session.client->sent.clear();

    Exit(Side::Right);
    EXPECT_EQ(level->CurrentRoom(), b);
    EXPECT_TRUE(a->HadLoad) << "the room left is marked visited";
    EXPECT_TRUE(map->GetCorridor(*a, *b)->HadLoad);
    EXPECT_TRUE(b->HadExplored);
    EXPECT_EQ(store->saved, std::vector<std::string>{"RoomA(0, 0, 0)"});
    ASSERT_EQ(store->loads.size(), 1u);
    EXPECT_FALSE(store->loads[0].hadLoad) << "a first visit loads the fresh scene";
    std::vector<std::string> flags;
    // rfind with position 0 is a test for a prefix, so RpcSetLoad and RpcSetLoadCorridor both
    // pass. Other messages are left out, and the test fixes just the order of these: the marks for
    // corridor and room left, then the exploring, then the new current room.
    for (const std::string& call : session.client->sent)
        if (call.rfind("RpcSet", 0) == 0 || call == "RpcExplorePos" || call == "RpcSyncCurrentRoom")
            flags.push_back(call);
    EXPECT_EQ(flags,
              (std::vector<std::string>{"RpcSetLoadCorridor", "RpcSetLoad", "RpcExplorePos", "RpcSyncCurrentRoom"}));
    Frames(2);

    // Through the top of B there is no room: nothing loads in a Normal room.
    Exit(Side::Top);
    EXPECT_EQ(level->CurrentRoom(), b);
    // The count stays at the one load from before, yet the side is recorded: an exit without a
    // room behind it still sets LastExitLocation.
    EXPECT_EQ(store->loads.size(), 1u);
    EXPECT_EQ(level->LastExitLocation, Side::Top);

    Exit(Side::Left);
    EXPECT_EQ(level->CurrentRoom(), a);
    ASSERT_EQ(store->loads.size(), 2u);
    EXPECT_EQ(store->loads[1].pos, (Vector3Int{0, 0, 0}));
    EXPECT_TRUE(store->loads[1].hadLoad) << "the revisit restores the stored state";
    EXPECT_EQ(store->saved.back(), "RoomB(1, 0, 0)");
    EXPECT_TRUE(RecordingLoot::calls.empty() ||
                std::count(RecordingLoot::calls.begin(), RecordingLoot::calls.end(), "Clear") == 0)
        << "walking within a level keeps the floor loot";
}

// Takes exits with one condition missing at a time. A refused exit must leave the level type and
// the store's list of loads as they were.
TEST_F(FlowTest, ExitsThatLeadNowhereLoadNothing) {
    RoomScene("Rest", {{Side::Right}});
    // One capture spans the whole test, so the same warning counts 1 after the first exit and 2
    // after the second.
    engine::LogCapture log;

    // No map at all, then a map without a current room.
    Exit(Side::Right);
    EXPECT_EQ(log.Count(LogLevel::Warning, "OnExitRoom: there is no level map or current room"), 1);
    UseMap({{{0, 0, 0}, RoomCategory::Rest, "Rest"}}, {});
    // UseMap makes a room current, so it has to be taken away again for this case.
    level->SetCurrentRoomNode(nullptr);
    Exit(Side::Right);
    EXPECT_EQ(log.Count(LogLevel::Warning, "OnExitRoom: there is no level map or current room"), 2);

    // A rest room with no level left to play.
    UseMap({{{0, 0, 0}, RoomCategory::Rest, "Rest"}}, {});
    level->levelTypeList.clear();
    Exit(Side::Right);
    EXPECT_EQ(log.Count(LogLevel::Warning, "no level is left to play"), 1);
    EXPECT_TRUE(store->loads.empty());
    EXPECT_EQ(level->LevelType(), LevelCategory::Forest);

    // While a scene loads, exits are ignored altogether.
    level->levelTypeList = {LevelCategory::Desert};
    // A level is back on the list, so the loading flag is what holds the exit up. The side is
    // Bottom because the last one recorded was Right; with Right again, an ignored exit would look
    // like a recorded one.
    store->loading = true;
    Exit(Side::Bottom);
    EXPECT_EQ(level->LastExitLocation, Side::Right) << "the ignored exit is not even recorded";
    EXPECT_EQ(level->levelTypeList.size(), 1u);
}

TEST_F(FlowTest, LoadRoomRefusesRoomsWhoseSceneCannotLoad) {
    RoomScene("RoomA", {{Side::Right}});
    // The last two values of a room are visited and placeholder, so "false, true" makes (1, 0, 0)
    // a placeholder that was not visited.
    LevelMap* map = UseMap({{{0, 0, 0}, RoomCategory::Normal, "RoomA"},
                            {{1, 0, 0}, RoomCategory::Normal, "", false, true},
                            {{0, 1, 0}, RoomCategory::Normal, ""},
                            {{0, -1, 0}, RoomCategory::Normal, "NoSuchScene"}},
                           {{{0, 0, 0}, {1, 0, 0}}, {{0, 0, 0}, {0, 1, 0}}, {{0, 0, 0}, {0, -1, 0}}});
    RoomNode* a = map->GetNode({0, 0, 0});
    // logged is a piece of the expected error. The quoted scene name in it tells the empty name
    // from the unknown one.
    struct Case {
        const char* what;
        RoomNode* node;
        const char* logged;
    };
    const Case cases[] = {
        {"no room", nullptr, "LoadRoom: there is no room to load"},
        {"a placeholder", map->GetNode({1, 0, 0}), "is a placeholder"},
        {"a room without a scene name", map->GetNode({0, 1, 0}), "has no scene that can be loaded ('')"},
        {"a scene no builder knows", map->GetNode({0, -1, 0}), "has no scene that can be loaded ('NoSuchScene')"},
    };
    // The cases share one map, which works because a refusal changes nothing; the checks after
    // each call hold that down.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A capture per round ties the count of 1 to this case.
        engine::LogCapture log;
        level->LoadRoom(c.node, Side::Left);
        EXPECT_EQ(log.Count(LogLevel::Error, c.logged), 1);
        EXPECT_EQ(level->CurrentRoom(), a);
        EXPECT_FALSE(a->HadLoad);
        // The call was given Left, so None shows that a refused room is turned down before the
        // side is recorded.
        EXPECT_EQ(level->LastExitLocation, Side::None);
        EXPECT_TRUE(store->loads.empty());
        EXPECT_TRUE(store->saved.empty());
    }
    engine::LogCapture log;
    // This overload takes a cell instead of a node and reports a cell without a room itself.
    level->LoadRoom(Vector3Int{5, 5, 0}, Side::Left);
    EXPECT_EQ(log.Count(LogLevel::Error, "LoadRoom: the level map has no room at (5, 5, 0)"), 1);
}

// Loading by kind searches the map and returns the room it loaded, or null if there is no map or
// no room of that kind. It takes no side, so LastExitLocation stays None and the entry has to
// choose an exit by other means.
TEST_F(FlowTest, LoadRoomByKindTakesTheLastSuchRoom) {
    RoomScene("RoomA", {{Side::Right}});
    engine::LogCapture log;
    EXPECT_EQ(level->LoadRoom(RoomCategory::Boss), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning, "没有地图"), 1);

    // Two boss rooms fit, at (1, 0, 0) and (2, 0, 0). The second is the later one on the map and
    // is the one loaded, although it does not touch the current room.
    LevelMap* map = UseMap({{{0, 0, 0}, RoomCategory::Normal, "RoomA"},
                            {{1, 0, 0}, RoomCategory::Boss, "RoomA"},
                            {{2, 0, 0}, RoomCategory::Boss, "RoomA"}},
                           {{{0, 0, 0}, {1, 0, 0}}, {{1, 0, 0}, {2, 0, 0}}});
    EXPECT_EQ(level->LoadRoom(RoomCategory::Shop), nullptr);
    EXPECT_TRUE(store->loads.empty());
    EXPECT_EQ(level->LoadRoom(RoomCategory::Boss), map->GetNode({2, 0, 0}));
    EXPECT_EQ(level->CurrentRoom(), map->GetNode({2, 0, 0}));
    EXPECT_EQ(level->LastExitLocation, Side::None);
}

// --- room tasks and room set-up ------------------------------------------------------------------

TEST_F(FlowTest, TasksLockTheRoomOnceAndUnlockItWithTheLast) {
    // The counters show that the lock belongs to the set of tasks, not to a single one: it closes
    // when the first task comes and opens when the last one goes.
    RoomEvents events;
    Task first, second;
    level->RegisterTask(&first);
    level->RegisterTask(&second);
    EXPECT_EQ(events.locks, 1) << "a second task neither closes again nor raises again";
    {
        engine::LogCapture log;
        // The repeat is turned down with a warning. If it were stored a second time, the room
        // would stay locked after the task's one removal.
        level->RegisterTask(&first);
        EXPECT_EQ(log.Count(LogLevel::Warning, "RegisterTask: the task is already registered"), 1);
    }
    EXPECT_TRUE(level->UnregisterTask(&first));
    EXPECT_FALSE(level->UnregisterTask(&first)) << "a duplicate would have stayed registered";
    EXPECT_EQ(events.unlocks, 0);
    EXPECT_TRUE(level->ContainTask(&second));
    EXPECT_TRUE(level->UnregisterTask(&second));
    EXPECT_EQ(events.unlocks, 1);
    // Removing from an empty set returns false and must not raise the unlock event again.
    EXPECT_FALSE(level->UnregisterTask(&second));
    EXPECT_EQ(events.unlocks, 1);
}

// Covers the change to a new room while a task of the old one is open. The exit is not held back
// by the task, whereas CanTravelTo refuses in that state.
TEST_F(FlowTest, RoomSetUpDropsTasksSilentlyAndRaisesOnInitRoomAFrameLater) {
    RoomScene("RoomA", {{Side::Right}});
    RoomScene("RoomB", {{Side::Left}});
    UseMap({{{0, 0, 0}, RoomCategory::Normal, "RoomA"}, {{1, 0, 0}, RoomCategory::Elite, "RoomB"}},
           {{{0, 0, 0}, {1, 0, 0}}});
    RoomEvents events;
    Task task;
    level->RegisterTask(&task);
    std::vector<RoomCategory> inits;
    auto conn = level->OnInitRoom.Connect([&](RoomCategory c) { inits.push_back(c); });

    Exit(Side::Right);
    // Runs a single frame per round and stops in the one whose set-up drops the task; running
    // several at once could pass the moment at which inits is still empty. The limit of 10 ends
    // the loop if the set-up does not come.
    for (int i = 0; i < 10 && level->ContainTask(&task); ++i) world.RunFrames(1);  // the scene loads, the set-up runs
    EXPECT_FALSE(level->ContainTask(&task));
    EXPECT_EQ(events.unlocks, 0);
    EXPECT_TRUE(inits.empty()) << "not in the frame of the set-up";
    world.RunFrames(2);
    EXPECT_EQ(inits, std::vector<RoomCategory>{RoomCategory::Elite});
    EXPECT_EQ(session.client->Count("RpcOpenLootObject"), 1) << "the room's floor loot is shown";
    // The handler refers to the local inits, so it is removed before that goes out of scope.
    level->OnInitRoom.Disconnect(conn);
}

// --- the entry sequence --------------------------------------------------------------------------

// The boss of a room: notes what it is told and whether the players had arrived.
struct FakeBoss : engine::Component, IBossObject {
    // Keeps the calls in order, so a test can compare the whole sequence and notice a second
    // activation.
    std::vector<std::string> journal;
    // Optional: it is asked at the moment of activation, so the journal holds how things stood
    // then. Without it the entry is "Active " with the blank at its end.
    std::function<std::string()> state;
    void Pause() override { journal.push_back("Pause"); }
    void Active() override { journal.push_back("Active " + (state ? state() : std::string())); }
};

// The players are created before the run starts, and the run is needed because a room plays no
// entry by itself without one.
struct EntryTest : FlowTest {
    EntryTest() {
        logic->CreatePlayer(0, Character::player_alpha);
        logic->CreatePlayer(1, Character::player_emy);
        logic->StartGame(false);
    }
    // The cast relies on the players' creatures being the fakes; at() throws for an index without
    // a player.
    fakes::Creature* Player(size_t i) {
        return static_cast<fakes::Creature*>(logic->GetPlayers().at(i)->Creature());
    }
    // The exit a player walked in through: the one 0.5 from whose inside point it stands.
    std::string EntryOf(fakes::Creature* p) {
        // The names of all fitting exits are joined. A player off by (0.3, 0.4) from an inside
        // point is at distance 0.5 and matches that exit. No match gives an empty string and two
        // matches a longer one, so both fail against a single name.
        std::string found;
        for (RoomExit* e : level->GetRoomExits()) {
            const engine::Vector3 d = p->transform().position() - e->TowardPos();
            if (std::abs(std::sqrt(d.x * d.x + d.y * d.y) - 0.5f) < 1e-3f) found += EnumToString(e->exitLocation);
        }
        return found;
    }
};

TEST_F(EntryTest, PlayersComeInThroughTheFittingExitOrTheFallbacks) {
    struct Case {
        const char* what;
        Side lastExit;
        RoomCategory kind;  // Rest keeps the exits as the scene has them
        std::vector<ExitSpec> exits;
        std::vector<Vector3Int> connectDirs;
        const char* entry;
    };
    // The rows follow the order of choice: the exit opposite the last one, then the first
    // connection that has an exit, then the first active exit, then the first registered. In the
    // second row kDown stands before kUp, so Bottom wins although Top is registered first.
    const Case cases[] = {
        {"left the last room to the right", Side::Right, RoomCategory::Rest,
         {{Side::Right}, {Side::Left}, {Side::Top}}, {}, "Left"},
        {"no left exit: toward the first connection", Side::Right, RoomCategory::Rest,
         {{Side::Top}, {Side::Bottom}}, {kDown, kUp}, "Bottom"},
        {"loaded by kind: toward the first connection", Side::None, RoomCategory::Normal,
         {{Side::Left}, {Side::Top}}, {kUp, kLeft}, "Top"},
        {"no connection fits: the first active exit", Side::Right, RoomCategory::Rest,
         {{Side::Top, false}, {Side::Bottom}}, {kRight}, "Bottom"},
        {"every exit covered: the first registered", Side::Right, RoomCategory::Rest,
         {{Side::Top, false}, {Side::Bottom, false}}, {}, "Top"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new name per round, Entry0, Entry1 and so on, gives each case a scene with its own
        // exits.
        const std::string scene = "Entry" + std::to_string(n++);
        RoomScene(scene, c.exits);
        LevelMap* map = UseMap({{{0, 0, 0}, c.kind, scene}}, {});
        RoomNode* room = map->GetNode({0, 0, 0});
        room->connectDirs = c.connectDirs;
        // Set again in each round because the walk-in revives the player. Finding it at the entry
        // shows that the fallen are brought along as well.
        Player(1)->alive = false;
        // Has to be in place before the scene loads, since the entry sequence reads it to choose
        // the exit.
        level->LastExitLocation = c.lastExit;
        world.scenes().LoadScene(scene);
        // Enough frames for the walk to finish; the checks below look at the state after it.
        Frames(60);
        EXPECT_EQ(EntryOf(Player(0)), c.entry);
        EXPECT_EQ(EntryOf(Player(1)), c.entry);
        EXPECT_FALSE(Player(0)->canNotHurt.Value()) << "hurtable again after the walk";
        EXPECT_FALSE(CutsceneManager::Instance()->IsCutSceneRunning());
    }
}

// The dead are revived on the way in.
struct RevivingCreature : fakes::Creature {
    // The count tells one revive from several, which the alive flag alone could not.
    int revives = 0;
    void Revive() override {
        ++revives;
        alive = true;
    }
};

// Follows a boss entry step by step: the boss is paused, the fallen player is revived, both walk
// in unhurtable, and the boss is activated once they have arrived.
TEST_F(FlowTest, TheDeadAreRevivedAndTheBossWaitsForTheFocus) {
    // Has to be registered before the player is created. It covers player_alpha alone, so the
    // second player keeps the ordinary fake creature.
    world.templates().Register("Player/player_alpha", [](engine::GameObject& go) {
        go.AddComponent<RevivingCreature>()->faction = Faction::Player;
    });
    logic->CreatePlayer(0, Character::player_alpha);
    logic->CreatePlayer(1, Character::player_emy);
    logic->StartGame(false);
    auto* fallen = static_cast<RevivingCreature*>(logic->GetPlayers().at(0)->Creature());
    auto* standing = static_cast<fakes::Creature*>(logic->GetPlayers().at(1)->Creature());

    FakeBoss* boss = nullptr;
    // The builder runs when the scene is loaded, not here, and then fills boss through the
    // reference. Until that point boss is null, which the waiting loop below allows for.
    RoomScene("BossRoom", {{Side::Bottom}, {Side::Top}}, [&](engine::World& w) {
        engine::GameObject* go = w.CreateGameObject("Boss");
        go->SetTag("BOSS");
        boss = go->AddComponent<FakeBoss>();
        boss->state = [fallen, standing] {
            // Entering at the bottom exit at y = -6 and ending at most 3.5 above it puts a player
            // at -2.5 or lower, which is under the limit of -2.4. A player who has not yet come in
            // leaves "outside" in the journal.
            const engine::Vector3 a = fallen->transform().position(), b = standing->transform().position();
            return std::string(fallen->IsAlive() && a.y < -2.4f && b.y < -2.4f ? "in" : "outside");
        };
    });
    UseMap({{{0, 0, 0}, RoomCategory::Boss, "BossRoom"}}, {});
    level->LastExitLocation = Side::Top;
    session.client->sent.clear();
    fallen->alive = false;  // fell in the room before
    world.scenes().LoadScene("BossRoom");
    // Stops in the frame in which the boss is paused, so the checks that follow see the players
    // still walking.
    for (int i = 0; i < 10 && (!boss || boss->journal.empty()); ++i) Frames(1);
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->journal, std::vector<std::string>{"Pause"});
    EXPECT_EQ(fallen->revives, 1);
    EXPECT_TRUE(fallen->canNotHurt.Value()) << "unhurtable while walking in";
    Frames(60);
    // The walk ends 3.5 units or less above the bottom exit at -6.
    EXPECT_EQ(boss->journal, (std::vector<std::string>{"Pause", "Active in"})) << "activated once, after the walk";
    EXPECT_EQ(session.client->Count("RpcFocusBoss"), 1);
    // One move for each of the two players, the revived one included.
    EXPECT_EQ(session.client->Count("RpcDOMove"), 2);
    EXPECT_FALSE(standing->canNotHurt.Value());
    EXPECT_FALSE(fallen->canNotHurt.Value());
}

// Destroys the one player during the walk. The sequence must still activate the boss and end, or
// the cut-scene would go on without anyone to wait for.
TEST_F(FlowTest, TheEntryEndsWhenNobodyIsLeftWalking) {
    FakeBoss* boss = nullptr;
    RoomScene("BossRoom", {{Side::Bottom}}, [&](engine::World& w) {
        engine::GameObject* go = w.CreateGameObject("Boss");
        go->SetTag("BOSS");
        boss = go->AddComponent<FakeBoss>();
    });
    logic->CreatePlayer(0, Character::player_alpha);
    UseMap({{{0, 0, 0}, RoomCategory::Boss, "BossRoom"}}, {});
    world.scenes().LoadScene("BossRoom");  // no run: the room plays no entry by itself
    Frames(3);
    ASSERT_NE(boss, nullptr);
    ASSERT_EQ(level->GetRoomExits().size(), 1u);
    // Shows that neither Pause nor Active came from loading the room, so the later entries belong
    // to the coroutine started by hand.
    EXPECT_TRUE(boss->journal.empty());

    CutsceneManager::Instance()->AddTask(level->GuidePlayerCoroutine(level->GetRoomExits()[0]));
    // One frame starts the walk, so the creature is destroyed in the middle of it and not before.
    Frames(1);
    world.Destroy(&static_cast<fakes::Creature*>(logic->GetPlayers().at(0)->Creature())->gameObject());
    Frames(5);
    EXPECT_EQ(boss->journal, (std::vector<std::string>{"Pause", "Active "}));
    EXPECT_FALSE(CutsceneManager::Instance()->IsCutSceneRunning());
}

// --- travel asked from the map ---------------------------------------------------------------------

TEST_F(FlowTest, TravelFollowsTheMapPagesRules) {
    // Checks the rules by which CanTravelTo accepts a cell and a side, with one thing out of order
    // per refused case.
    RoomScene("Room", {{Side::Left}, {Side::Right}});
    // A(0,0) current - B(1,0) visited - C(2,0) visited; D(0,1) not visited;
    // E(2,1) visited but reached only through D; a placeholder at (-1,0).
    auto useMap = [&] {
        // The room at (1, 1, 0) lies directly above the visited one at (1, 0, 0), but no corridor
        // joins them. Its way leads through the unvisited (0, 1, 0), which shows that corridors
        // count and not neighbouring cells.
        LevelMap* map = UseMap({{{0, 0, 0}, RoomCategory::Normal, "Room"},
                                {{1, 0, 0}, RoomCategory::Normal, "Room", true},
                                {{2, 0, 0}, RoomCategory::Normal, "Room", true},
                                {{0, 1, 0}, RoomCategory::Normal, "Room", false},
                                {{1, 1, 0}, RoomCategory::Normal, "Room", true},
                                {{-1, 0, 0}, RoomCategory::Normal, "", true, true}},
                               {{{0, 0, 0}, {1, 0, 0}},
                                {{1, 0, 0}, {2, 0, 0}},
                                {{0, 0, 0}, {0, 1, 0}},
                                {{0, 1, 0}, {1, 1, 0}},
                                {{0, 0, 0}, {-1, 0, 0}}});
        return map;
    };
    Task task;
    struct Case {
        const char* what;
        Vector3Int to;
        Side side;
        // Runs after the reset of its round and puts a single obstacle in place; it may be empty.
        std::function<void()> prepare;
        const char* refusal;  // empty: accepted
    };
    // The way to (2, 0, 0) runs over (1, 0, 0) and goes right throughout, so Right is accepted for
    // it and Left is refused.
    const Case cases[] = {
        {"a visited neighbour", {1, 0, 0}, Side::Right, {}, ""},
        {"two rooms away over a visited room", {2, 0, 0}, Side::Right, {}, ""},
        {"the side the host's path does not give", {2, 0, 0}, Side::Left, {}, "the players would enter on side"},
        {"the current room", {0, 0, 0}, Side::Right, {}, "it is the current room"},
        {"a cell without a room", {5, 0, 0}, Side::Right, {}, "the cell is no room of the map"},
        {"a placeholder", {-1, 0, 0}, Side::Left, {}, "the cell is no room of the map"},
        {"a room not visited", {0, 1, 0}, Side::Top, {}, "the room has not been visited"},
        {"a visited room behind an unvisited one", {1, 1, 0}, Side::Right, {},
         "the room cannot be reached over visited rooms"},
        {"a lost map", {1, 0, 0}, Side::Right, [&] { level->Map()->IsLock = true; }, "the level map is lost"},
        {"a room task", {1, 0, 0}, Side::Right, [&] { level->RegisterTask(&task); },
         "a room task holds the current room"},
        {"a scene loading", {1, 0, 0}, Side::Right, [&] { store->loading = true; }, "a scene is loading"},
        {"a cut-scene", {1, 0, 0}, Side::Right,
         [&] {
             // The wait of 100 seconds keeps the cut-scene running while the case is checked. The
             // lambda is a temporary that is gone after this statement; it captures nothing, so
             // the coroutine does not depend on it.
             CutsceneManager::Instance()->AddTask([]() -> engine::Routine {
                 co_await engine::WaitForSeconds(100);
             }());
         },
         "a cut-scene is playing"},
        {"no map", {1, 0, 0}, Side::Right, [&] { level->SetMap(nullptr); }, "there is no level map"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new map also undoes a lock or a removed map from the round before. With the task, the
        // loading flag and the cut-scene cleared too, each case starts from a state in which
        // travel is possible.
        useMap();
        level->UnregisterTask(&task);
        store->loading = false;
        CutsceneManager::Instance()->ClearTask();
        Frames(1);
        if (c.prepare) c.prepare();
        std::string refusal;
        const bool ok = level->CanTravelTo(c.to, c.side, refusal);
        // An empty refusal text starts with the terminating zero, so !*c.refusal is true for the
        // accepted cases.
        EXPECT_EQ(ok, !*c.refusal) << refusal;
        if (*c.refusal) {
            EXPECT_NE(refusal.find(c.refusal), std::string::npos) << refusal;
        }
    }
}

// --- the saved level state -----------------------------------------------------------------------

TEST_F(FlowTest, SavedStateWritesItsMembersInOrderAndReadsBackInABridgeRoom) {
    // Gives the written members values of their own where it can, so that a member lost or mixed
    // up on the way back shows.
    UseRoomTable();
    level->levelTypeList = {LevelCategory::SnowWorld, LevelCategory::Mushroom, LevelCategory::Final};
    level->GenerateBridgeMap(LevelCategory::Desert);
    level->AddGameMode(std::make_shared<fakes::FastMode>());
    level->IsShopFree = true;
    level->cageTasks = {2, 0};
    level->LastExitLocation = Side::Right;

    const Json saved = level->Serialize();
    std::vector<std::string> members;
    for (auto it = saved.begin(); it != saved.end(); ++it) members.push_back(it.key());
    // Comparing a vector fixes the order as well as the names, which works because the Json object
    // keeps its members in the order they were written.
    EXPECT_EQ(members, (std::vector<std::string>{"GameModes", "IsShopFree", "IsWeaponIncreaseDiscount", "LevelMap",
                                                 "CurrentRoomPos", "MonumentTimeTask", "LevelTypes",
                                                 "LastExitLocation", "CageTasks"}));
    EXPECT_EQ(saved["GameModes"], Json::array({"FastMode"}));
    // Levels and sides are written as numbers: SnowWorld, Mushroom and Final come out as 2, 3 and
    // 4, and the side Right as 4.
    EXPECT_EQ(saved["LevelTypes"], Json::array({2, 3, 4}));
    EXPECT_EQ(saved["LastExitLocation"], 4);
    EXPECT_EQ(saved["MonumentTimeTask"], Json::object());

    // The run ends; a later start reads it back.
    level->ResetLevel();
    // Clears what was set above, so the values checked later can only come from the saved text.
    level->SetMap(nullptr);
    level->levelTypeList.clear();
    level->cageTasks.clear();
    // Reading builds a separate manager and returns null on failure. The level in play takes the
    // values over in LoadData, which therefore needs the null check before it.
    std::unique_ptr<ILevelManager> detached = level->Deserialize(saved);
    ASSERT_NE(detached, nullptr);
    level->LoadData(*detached);
    ASSERT_NE(level->Map(), nullptr);
    EXPECT_EQ(level->LevelType(), LevelCategory::Desert);
    ASSERT_NE(level->CurrentRoom(), nullptr);
    EXPECT_EQ(level->CurrentRoom()->type, RoomCategory::Rest);
    EXPECT_EQ(level->CurrentRoom(), level->Map()->GetNode({0, 0, 0}));
    EXPECT_TRUE(level->IsShopFree);
    EXPECT_FALSE(level->IsWeaponIncreaseDiscount);
    ASSERT_EQ(level->gamemodes.size(), 1u);
    // A mode that comes from a saved state is marked as loaded.
    EXPECT_TRUE(level->gamemodes[0]->isLoad);
    EXPECT_EQ(level->levelTypeList,
              (std::vector<LevelCategory>{LevelCategory::SnowWorld, LevelCategory::Mushroom, LevelCategory::Final}));
    EXPECT_EQ(level->cageTasks, (std::vector<int>{2, 0}));
    EXPECT_EQ(level->LastExitLocation, Side::Right);
    // Writing the state again must give the same text, which covers the members not checked one by
    // one.
    EXPECT_EQ(level->Serialize(), saved);
}

// Writing without a map still gives a complete object, with an empty LevelMap and a warning.
// Reading is stricter and returns null.
TEST_F(FlowTest, AMemberWithoutAMapCannotBeRead) {
    engine::LogCapture log;
    const Json saved = level->Serialize();
    EXPECT_EQ(log.Count(LogLevel::Warning, "地图为空"), 1);
    EXPECT_EQ(saved["LevelMap"], Json::object());
    EXPECT_EQ(level->Deserialize(saved), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "there is no level map"), 1);

    // Nor one whose current room is not on its map, nor one with a level that is none.
    UseMap({{{0, 0, 0}, RoomCategory::Rest, "Rest"}}, {});
    // Each broken text is a valid one with a member changed, so the map itself is readable and the
    // refusal comes from that member.
    Json moved = level->Serialize();
    moved["CurrentRoomPos"] = Json::array({3, 0, 0});
    EXPECT_EQ(level->Deserialize(moved), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "the level map has no room at (3, 0, 0)"), 1);
    Json badLevel = level->Serialize();
    badLevel["LevelTypes"] = Json::array({7});
    // The mode is a valid one next to the level number 7, which is none. The empty list afterwards
    // shows that a failed read leaves no mode behind on the level in play.
    badLevel["GameModes"] = Json::array({"FastMode"});
    EXPECT_EQ(level->Deserialize(badLevel), nullptr);
    EXPECT_TRUE(level->gamemodes.empty());
}

// HadExplored is a static member of LevelMap, so it belongs to no single map and would not come
// back with one unless it were written into the saved text.
TEST_F(FlowTest, TheWholeMapFlagTravelsWithTheSavedMap) {
    UseMap({{{0, 0, 0}, RoomCategory::Rest, "Rest"}}, {});
    level->ShowAllMap();
    EXPECT_TRUE(LevelMap::HadExplored);
    const Json saved = level->Serialize();
    // Cleared after saving, so a true value below must have been set by the reading.
    LevelMap::HadExplored = false;
    ASSERT_NE(level->Deserialize(saved), nullptr);
    EXPECT_TRUE(LevelMap::HadExplored);
    // The static flag would otherwise stay set for the tests that follow.
    LevelMap::HadExplored = false;
}

TEST_F(FlowTest, CageRewardsSurviveLevelsAndEndWithTheRun) {
    UseRoomTable();
    logic->StartGame(false);
    level->cageTasks = {1};
    level->LoadLevel(LevelCategory::Forest);
    EXPECT_EQ(level->cageTasks, std::vector<int>{1});
    ASSERT_NE(level->Deserialize(level->Serialize()), nullptr);
    // The manager read back is a temporary that lives to the end of this statement, long enough
    // for the comparison. The cast to a reference throws if it is of another type.
    EXPECT_EQ(dynamic_cast<LevelManager&>(*level->Deserialize(level->Serialize())).cageTasks, std::vector<int>{1});
    // The end of the run clears what the change of level left alone: the cage tasks go, and with
    // them the map and the current room.
    logic->GameEnd();
    EXPECT_TRUE(level->cageTasks.empty());
    EXPECT_EQ(level->Map(), nullptr);
    EXPECT_EQ(level->CurrentRoom(), nullptr);
}

TEST_F(FlowTest, MapEffectsChangeTheMapAndTellTheScreens) {
    RoomScene("Room", {{Side::Right}});
    LevelMap* map = UseMap({{{0, 0, 0}, RoomCategory::Normal, "Room", true},
                            {{1, 0, 0}, RoomCategory::Normal, "Room", true},
                            {{2, 0, 0}, RoomCategory::Normal, "Room", true}},
                           {{{0, 0, 0}, {1, 0, 0}}, {{1, 0, 0}, {2, 0, 0}}});
    RoomEvents events;
    // The three rooms start as visited and (0, 0, 0) is current. The reset takes its visited mark
    // and shows it and (1, 0, 0), one step away; (2, 0, 0) is two steps away and stays hidden.
    level->ResetCurrentLevel();
    EXPECT_FALSE(map->GetNode({0, 0, 0})->HadLoad);
    EXPECT_TRUE(map->GetNode({0, 0, 0})->HadExplored);
    EXPECT_TRUE(map->GetNode({1, 0, 0})->HadExplored);
    EXPECT_FALSE(map->GetNode({2, 0, 0})->HadExplored) << "only the room and its neighbours show";
    EXPECT_EQ(RecordingLoot::calls, std::vector<std::string>{"Clear"});
    level->LostCurrentMap();
    EXPECT_TRUE(map->IsLock);
    // Counts over both effects, the reset and the loss of the map.
    EXPECT_EQ(events.updates, 2);
}

}  // namespace
}  // namespace game::flowtest
