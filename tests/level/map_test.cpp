// The level map: connections, exploring, paths, scene drawing and its saved form.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "frame/data/BinaryJson.h"
#include "level/LevelMap.h"
#include "support/TestSupport.h"

namespace {

using engine::Vector3;
using engine::Vector3Int;
using game::CorridorDirection;
using game::Json;
using game::LevelCategory;
using game::LevelMap;
using game::RoomCategory;
using game::RoomNode;

// Steps are offsets between neighbouring cells, with y growing upwards; adding one to a room's
// cell gives the cell it leads to.
constexpr Vector3Int kUp{0, 1, 0}, kLeft{-1, 0, 0}, kRight{1, 0, 0};

// Puts a room on a free cell and hands back a reference to it. AddRoomNode returns null for a
// taken cell and the result is dereferenced here, so callers must not repeat a cell. The map owns
// the node; the reference is good until that room is removed.
RoomNode& Add(LevelMap& map, Vector3Int pos, RoomCategory type = RoomCategory::Normal) {
    auto node = std::make_unique<RoomNode>(pos);
    node->type = type;
    return *map.AddRoomNode(std::move(node));
}

// A start room with the step to the bridge on its left, a room to its right
// and one above that; the last two are joined to each other.
struct SmallMap {
    // Members are initialised in the order they are declared, so the map has to come before the
    // rooms added to it. That order also makes start, right and top nodes 0, 1 and 2, which the
    // tests index directly.
    LevelMap map{LevelCategory::Forest};
    RoomNode& start = Add(map, {0, 0, 0});
    RoomNode& right = Add(map, {1, 0, 0});
    RoomNode& top = Add(map, {1, 1, 0}, RoomCategory::Boss);

    SmallMap() {
        start.MainIndex = 1;
        // A one-sided step: no room lies there and no corridor is made. Adding it before Connect
        // puts kLeft first in the start's list, an order that several tests and the fixed bytes
        // rely on.
        start.ConnectWithAnotherRoom(kLeft);
        start.lockDownDirs = {kLeft};
        map.Connect(start, right);
        map.Connect(right, top);
        start.sceneName = "F1";
        right.sceneName = "F2";
        top.sceneName = "FB";
    }
};

class LevelMapTest : public testing_support::WorldTest {
protected:
    // HadExplored is static, shared by every map and written into each saved form. Left true by
    // one test, it would change the saved bytes in the next.
    void TearDown() override { LevelMap::HadExplored = false; }
};

// The repeated calls, one with the rooms swapped, must add neither steps nor corridors. Order is
// checked too: steps and corridors are kept in the order they were joined.
TEST_F(LevelMapTest, ConnectingJoinsOnceWithAMidpointCorridor) {
    SmallMap m;
    m.map.Connect(m.start, m.right);  // a second time: nothing
    m.map.Connect(m.right, m.start);
    EXPECT_EQ(m.start.connectDirs, (std::vector<Vector3Int>{kLeft, kRight}));
    EXPECT_EQ(m.right.connectDirs, (std::vector<Vector3Int>{kLeft, kUp}));
    ASSERT_EQ(m.map.corridors().size(), 2u);
    // Halfway between (0,0,0) and (1,0,0). Halves are exact in floating point, so plain equality
    // is enough here and for finding corridors by their point.
    EXPECT_EQ(m.map.corridors()[0]->pos, Vector3(0.5f, 0, 0));
    EXPECT_EQ(m.map.corridors()[0]->dir, CorridorDirection::LeftRight);
    EXPECT_EQ(m.map.corridors()[1]->pos, Vector3(1, 0.5f, 0));
    EXPECT_EQ(m.map.corridors()[1]->dir, CorridorDirection::UpDown);
    // The midpoint is the same from either end, so the rooms may be given in any order.
    EXPECT_EQ(m.map.GetCorridor(m.right, m.start), m.map.corridors()[0].get());

    // Parting two rooms takes the step out of both and removes their corridor, while the step to
    // the bridge and the corridor to the top room stay.
    m.map.DisConnect(m.start, m.right);
    EXPECT_EQ(m.start.connectDirs, std::vector<Vector3Int>{kLeft});
    EXPECT_EQ(m.right.connectDirs, std::vector<Vector3Int>{kUp});
    EXPECT_EQ(m.map.GetCorridor(m.start, m.right), nullptr);
    EXPECT_EQ(m.map.corridors().size(), 1u);
}

TEST_F(LevelMapTest, RoomsKeepTheirOrderAndAnOccupiedCellKeepsTheFirstRoom) {
    SmallMap m;
    engine::LogCapture log;
    auto again = std::make_unique<RoomNode>(Vector3Int{1, 0, 0});
    again->sceneName = "other";
    // The map refuses the newcomer with null and one error, and the room already there keeps its
    // scene name.
    EXPECT_EQ(m.map.AddRoomNode(std::move(again)), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "RepeatNode"), 1);
    EXPECT_EQ(m.map.GetNode({1, 0, 0})->sceneName, "F2");

    // Free neighbour cells come in the order up, left, down, right. Above and left of (1,0,0) are
    // rooms, which leaves down and right.
    EXPECT_EQ(m.map.GetSurroundSpace({1, 0, 0}), (std::vector<Vector3Int>{{1, -1, 0}, {2, 0, 0}}));
    // The cell on the left counts as free although the start has a step toward it: rooms decide
    // this, not steps.
    EXPECT_EQ(m.map.GetSurroundSpace({0, 0, 0}), (std::vector<Vector3Int>{{0, 1, 0}, {-1, 0, 0}, {0, -1, 0}}));

    // Removal closes the gap without reordering the rest, so the top room moves from index 2 to 1.
    m.map.RemoveRoomNode({1, 0, 0});
    m.map.RemoveRoomNode({5, 5, 0});  // no room there: nothing
    ASSERT_EQ(m.map.nodes().size(), 2u);
    EXPECT_EQ(m.map.nodes()[0]->sceneName, "F1");
    EXPECT_EQ(m.map.nodes()[1]->sceneName, "FB");
    EXPECT_EQ(m.map.corridors().size(), 2u);  // corridors toward it stay
    // The cell is free again, but the new room goes to the end and not back to its old place.
    Add(m.map, {1, 0, 0});
    EXPECT_EQ(m.map.nodes()[2]->pos, (Vector3Int{1, 0, 0}));
}

// Exploring reaches one step: the room itself, the corridors leaving it and the rooms behind them.
// The top room is two steps away and stays hidden. The start's left step has neither room nor
// corridor and has to be passed over.
TEST_F(LevelMapTest, ExploringShowsNeighboursOverTheirCorridorsAndSkipsTheBridgeStep) {
    SmallMap m;
    m.map.ExplorePos(m.start);
    EXPECT_TRUE(m.start.HadExplored);
    EXPECT_TRUE(m.right.HadExplored);
    EXPECT_FALSE(m.top.HadExplored);
    EXPECT_TRUE(m.map.corridors()[0]->HadExplored);
    EXPECT_FALSE(m.map.corridors()[1]->HadExplored);

    // Exploring has set only the HadExplored flags that were checked above, so HadLoad is turned
    // on by hand on one room and one corridor to show that the reset clears both kinds.
    m.right.HadLoad = m.map.corridors()[1]->HadLoad = true;
    m.map.ResetExploreStatus();
    for (const auto& n : m.map.nodes()) EXPECT_FALSE(n->HadExplored || n->HadLoad);
    for (const auto& c : m.map.corridors()) EXPECT_FALSE(c->HadExplored || c->HadLoad);
}

TEST_F(LevelMapTest, ShortestPaths) {
    // A ring of four rooms (0,0) (1,0) (1,1) (0,1) and a room (5,0) joined to nothing.
    LevelMap map(LevelCategory::Forest);
    RoomNode& a = Add(map, {0, 0, 0});
    RoomNode& b = Add(map, {1, 0, 0});
    RoomNode& c = Add(map, {1, 1, 0});
    RoomNode& d = Add(map, {0, 1, 0});
    RoomNode& lone = Add(map, {5, 0, 0});
    // This step comes first in a's list, so a search from a meets it at once and must go past it
    // rather than look for a room there.
    a.ConnectWithAnotherRoom(kLeft);  // a step to an empty cell
    // The order of these calls decides the tie between the two ways round: a is joined to b before
    // d, so b is tried first. Swapping the first and last call would turn the expected path to a,
    // d, c.
    map.Connect(a, b);
    map.Connect(b, c);
    map.Connect(c, d);
    map.Connect(d, a);
    auto all = [](const RoomNode&) { return true; };
    // The filters compare addresses, which works because the search passes the map's own rooms and
    // not copies.
    auto notB = [&](const RoomNode& n) { return &n != &b; };
    auto notA = [&](const RoomNode& n) { return &n != &a; };
    struct Case {
        const char* name;
        RoomNode* from;
        RoomNode* to;
        // An empty function means that no room is rejected.
        std::function<bool(const RoomNode&)> filter;
        // No path is nullopt, not an empty list; a path holds both ends, so from a room to itself
        // it has one entry.
        std::optional<std::vector<RoomNode*>> path;
    };
    // The filter applies to each room stepped into, the target included, but not to the room the
    // search starts from. So notB blocks b even right beside a, while notA changes nothing for a
    // path that begins at a.
    const std::vector<Case> cases{
        {"same room", &a, &a, {}, std::vector<RoomNode*>{&a}},
        {"same room, rejected by the filter", &a, &a, notA, std::vector<RoomNode*>{&a}},
        {"neighbour", &a, &b, all, std::vector<RoomNode*>{&a, &b}},
        {"two ways round: the first step wins", &a, &c, {}, std::vector<RoomNode*>{&a, &b, &c}},
        {"round the other way", &a, &c, notB, std::vector<RoomNode*>{&a, &d, &c}},
        {"target rejected next to the start", &a, &b, notB, std::nullopt},
        {"the start is never filtered", &a, &c, notA, std::vector<RoomNode*>{&a, &b, &c}},
        {"unreachable", &a, &lone, {}, std::nullopt},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(map.GetShortestPath(*k.from, *k.to, k.filter), k.path);
    }
}

// Neighbouring rooms that are not yet joined get a corridor unless one of them is the start or the
// boss. The shop at (0,1) touches only those two and so ends up with no connection at all.
TEST_F(LevelMapTest, AutoConnectionLeavesTheStartAndTheBossAlone) {
    // start (0,0) - n (1,0) - boss (1,1) - exit (1,2); side rooms (0,1) above the start
    // and (2,1) beside the boss, (2,0) below that.
    LevelMap map(LevelCategory::Forest);
    RoomNode& start = Add(map, {0, 0, 0});
    start.MainIndex = 1;
    RoomNode& n = Add(map, {1, 0, 0});
    RoomNode& boss = Add(map, {1, 1, 0}, RoomCategory::Boss);
    RoomNode& exit = Add(map, {1, 2, 0});
    exit.IsVirtual = true;
    RoomNode& overStart = Add(map, {0, 1, 0}, RoomCategory::Shop);
    RoomNode& byBoss = Add(map, {2, 1, 0}, RoomCategory::Unknown);
    RoomNode& corner = Add(map, {2, 0, 0}, RoomCategory::Chest);
    map.Connect(start, n);
    map.Connect(n, boss);
    map.Connect(boss, exit);
    map.AutoConnectRoom();
    EXPECT_EQ(start.connectDirs, std::vector<Vector3Int>{kRight});
    // Down comes first because n was joined to the boss before the exit was; nothing is added for
    // the rooms at its left and right.
    EXPECT_EQ(boss.connectDirs, (std::vector<Vector3Int>{{0, -1, 0}, kUp}));
    EXPECT_TRUE(overStart.connectDirs.empty());
    EXPECT_NE(map.GetCorridor(n, corner), nullptr);
    EXPECT_NE(map.GetCorridor(corner, byBoss), nullptr);
    EXPECT_EQ(map.GetCorridor(byBoss, boss), nullptr);
    // The three made by hand, plus n to corner and corner to byBoss.
    EXPECT_EQ(map.corridors().size(), 5u);
}

TEST_F(LevelMapTest, ScenesAreDrawnWithoutRepeatsUntilAKindRunsOut) {
    LevelMap map(LevelCategory::Desert);
    // Four Normal rooms against two Desert scenes of that kind, so two must go without.
    for (int x = 0; x < 4; ++x) Add(map, {x, 0, 0});
    Add(map, {0, 1, 0}, RoomCategory::Boss);
    // A new room is Normal by default, so without the virtual mark this one would ask for a scene
    // as well and log a third missing Normal room.
    Add(map, {0, 2, 0}).IsVirtual = true;
    const std::vector<game::RoomSceneDefine> rows{
        {"D1", LevelCategory::Desert, RoomCategory::Normal},
        {"F1", LevelCategory::Forest, RoomCategory::Normal},  // another level's
        {"DE", LevelCategory::Desert, RoomCategory::Elite},  // no room of the kind
        {"D2", LevelCategory::Desert, RoomCategory::Normal},
    };
    // The capture has to exist before the draw, since the messages are written during AssignScene.
    engine::LogCapture log;
    map.AssignScene(rows);
    const auto& n = map.nodes();
    // Sorted copies, because chance decides which of the first two rooms gets D1.
    std::vector<std::string> firstTwo{n[0]->sceneName, n[1]->sceneName};
    std::sort(firstTwo.begin(), firstTwo.end());
    EXPECT_EQ(firstTwo, (std::vector<std::string>{"D1", "D2"}));
    EXPECT_EQ(n[2]->sceneName, "");
    EXPECT_EQ(n[3]->sceneName, "");
    // 4 rooms less 2 scenes leaves 2 messages. The Boss room has no scene in the table at all and
    // adds one more.
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "没有Normal类型房间"), 2);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "没有Boss类型房间"), 1);
    EXPECT_EQ(n[5]->sceneName, "");  // the placeholder draws nothing and logs nothing
    // 2 + 1 lines and nothing else: the unused Elite row and the Forest row cause no message.
    EXPECT_EQ(log.lines().size(), 3u);
}

TEST_F(LevelMapTest, SaveKeysAndFixedExits) {
    RoomNode room({2, 1, 0});
    room.sceneName = "F1";
    // The key joins the scene name and the cell, so two rooms sharing a scene, or both without
    // one, still get different keys.
    EXPECT_EQ(game::RoomSaveKey(room), "F1(2, 1, 0)");
    // The midpoint again: half of 0 + 0 and half of 0 - 1.
    EXPECT_EQ(game::CorridorKey({0, 0, 0}, {0, -1, 0}), Vector3(0, -0.5f, 0));
    for (auto [type, fixed] : std::vector<std::pair<RoomCategory, bool>>{{RoomCategory::Rest, true},
                                                                          {RoomCategory::Boss, true},
                                                                          {RoomCategory::Train, true},
                                                                          {RoomCategory::Normal, false},
                                                                          {RoomCategory::Elite, false},
                                                                          {RoomCategory::Shop, false}}) {
        // One room is reused and only its kind changes, which shows that the other fields do not
        // sway the answer.
        room.type = type;
        EXPECT_EQ(room.IsFixedExit(), fixed) << game::EnumToString(type);
    }
}

// --- the saved form ---------------------------------------------------------------------

std::vector<std::string> Keys(const Json& object) {
    // Collects the names in iteration order. The expected lists are not alphabetical, so they hold
    // only if the Json type keeps members in the order they were inserted.
    std::vector<std::string> keys;
    for (auto it = object.begin(); it != object.end(); ++it) keys.push_back(it.key());
    return keys;
}

// The saved form is checked for its member order, then sent through the binary form and compared
// whole.
TEST_F(LevelMapTest, TheSavedFormKeepsItsMemberOrderAndReadsBackUnchanged) {
    SmallMap m;
    // These values differ from the defaults, so a member that got lost on the way would show up in
    // the comparison and not be hidden by its default.
    m.map.IsLock = true;
    m.start.EnemySpawnNumber = 2;
    m.right.HadLoad = true;
    m.map.ExplorePos(m.start);
    LevelMap::HadExplored = true;
    const Json saved = m.map.Serialize();
    EXPECT_EQ(Keys(saved), (std::vector<std::string>{"HadExplored", "LevelType", "IsLock", "NodesKey", "NodesValue",
                                                      "CorridorsKey", "CorridorsValue"}));
    EXPECT_EQ(Keys(saved["NodesValue"][0]),
              (std::vector<std::string>{"Pos", "RoomType", "MainIndex", "EnemySpawnNumber", "IsVirtual", "ConnectDirs",
                                        "LockDownDirs", "SceneName", "HadLoad", "HadExplored"}));
    EXPECT_EQ(Keys(saved["CorridorsValue"][0]),
              (std::vector<std::string>{"Pos", "CorridorDirection", "HadLoad", "HadExplored"}));
    // A corridor is keyed by its midpoint, the same point its value holds under "Pos".
    EXPECT_EQ(saved["CorridorsKey"][0], Json::parse("[0.5, 0, 0]"));

    // Through the binary form and back, with the flag cleared in between.
    LevelMap::HadExplored = false;
    const auto bytes = game::BinaryJson::Encode(saved);
    std::unique_ptr<LevelMap> read = LevelMap::Deserialize(*game::BinaryJson::Decode(bytes));
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(LevelMap::HadExplored);
    EXPECT_EQ(read->Serialize(), saved);
    // The step to the bridge survives although no room lies at its end, so reading must not drop
    // or reject such steps.
    EXPECT_EQ(read->nodes()[0]->connectDirs, (std::vector<Vector3Int>{kLeft, kRight}));
    // Finding the corridor by its point shows that the lookup is rebuilt on reading, and that it
    // leads to the very object in the list.
    EXPECT_EQ(read->GetCorridorAt({0.5f, 0, 0}), read->corridors()[0].get());
    EXPECT_EQ(read->levelType, LevelCategory::Forest);
    EXPECT_TRUE(read->IsLock);

    // A map written with the flag off turns it off again.
    LevelMap::HadExplored = false;
    const Json off = m.map.Serialize();
    // Set against the saved value, so that only the reader can bring it back to false.
    LevelMap::HadExplored = true;
    ASSERT_NE(LevelMap::Deserialize(off), nullptr);
    EXPECT_FALSE(LevelMap::HadExplored);
}

TEST_F(LevelMapTest, CellsAreRoundedAndMissingMembersKeepTheirDefaults) {
    // The first room's key (1.6, -0.4) and its "Pos" (2.4, 0.2) both round to (2, 0), so they
    // agree only after rounding. Cutting off the fraction would turn the key into (1, 0). The
    // second room has no "Pos" and falls back to the origin, which is why its key must be the
    // origin.
    const Json text = Json::parse(R"({
        "LevelType": 2,
        "NodesKey": [[1.6, -0.4, 0], [0, 0, 0]],
        "NodesValue": [
            {"Pos": [2.4, 0.2, 0], "ConnectDirs": [[-1.2, 0, 0]], "SceneName": "S1"},
            {"RoomType": 1}
        ],
        "CorridorsKey": [[0.5, 0, 0]],
        "CorridorsValue": [{"Pos": [0.5, 0, 0], "CorridorDirection": 0}]
    })");
    std::unique_ptr<LevelMap> map = LevelMap::Deserialize(text);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->levelType, LevelCategory::SnowWorld);
    EXPECT_FALSE(map->IsLock);
    ASSERT_EQ(map->nodes().size(), 2u);
    const RoomNode& first = *map->nodes()[0];
    EXPECT_EQ(first.pos, (Vector3Int{2, 0, 0}));
    EXPECT_EQ(first.connectDirs, std::vector<Vector3Int>{kLeft});
    EXPECT_EQ(first.type, RoomCategory::Normal);
    // The default is one wave, not zero, so a saved room without the member still has enemies to
    // spawn.
    EXPECT_EQ(first.EnemySpawnNumber, 1);
    const RoomNode& second = *map->nodes()[1];
    EXPECT_EQ(second.pos, (Vector3Int{0, 0, 0}));  // no "Pos": the origin
    EXPECT_EQ(second.type, RoomCategory::Boss);
    EXPECT_EQ(map->GetCorridorAt({0.5f, 0, 0})->dir, CorridorDirection::LeftRight);
}

// Reading is all or nothing: one bad member anywhere gives null, one error line and an untouched
// static flag, rather than a map with parts left out.
TEST_F(LevelMapTest, AMalformedMapIsRefusedWhole) {
    const Json good = SmallMap().map.Serialize();
    struct Case {
        const char* name;
        std::function<void(Json&)> spoil;
    };
    // Each entry spoils one thing in a map of three rooms and two corridors. The room beyond int's
    // range gets the same numbers in its key and its "Pos", so that a mismatch between the two
    // cannot be the reason it is refused. An int ends at 2147483647, just short of the 2.2e9 used
    // for the step.
    const std::vector<Case> cases{
        {"not an object", [](Json& j) { j = Json::array(); }},
        {"a room key too many", [](Json& j) { j["NodesKey"].push_back(Json::parse("[3, 3, 0]")); }},
        {"a room without key", [](Json& j) { j["NodesValue"].push_back(j["NodesValue"][0]); }},
        {"a corridor key short", [](Json& j) { j["CorridorsKey"].erase(1); }},
        {"rooms not a list", [](Json& j) { j["NodesValue"] = Json::object(); }},
        {"corridor keys not a list", [](Json& j) { j["CorridorsKey"] = 3; }},
        {"the flag a number", [](Json& j) { j["HadExplored"] = 1; }},
        {"an unknown level", [](Json& j) { j["LevelType"] = 99; }},
        {"a room kind as text", [](Json& j) { j["NodesValue"][1]["RoomType"] = "Normal"; }},
        {"an unknown room kind", [](Json& j) { j["NodesValue"][1]["RoomType"] = 42; }},
        {"a step not a cell", [](Json& j) { j["NodesValue"][0]["ConnectDirs"][0] = 1; }},
        {"a cell of two numbers", [](Json& j) { j["NodesKey"][2] = Json::parse("[1, 1]"); }},
        {"a scene name as number", [](Json& j) { j["NodesValue"][2]["SceneName"] = 7; }},
        {"a room flag as text", [](Json& j) { j["NodesValue"][0]["HadLoad"] = "yes"; }},
        {"a key that is not the room's cell", [](Json& j) { j["NodesKey"][1] = Json::parse("[4, 0, 0]"); }},
        {"a corridor direction of 2", [](Json& j) { j["CorridorsValue"][0]["CorridorDirection"] = 2; }},
        {"a corridor point of text", [](Json& j) { j["CorridorsValue"][0]["Pos"] = Json::parse(R"(["a", 0, 0])"); }},
        {"a corridor key elsewhere", [](Json& j) { j["CorridorsKey"][0] = Json::parse("[9.5, 0, 0]"); }},
        {"a room far beyond int's range",
         [](Json& j) { j["NodesKey"][0] = j["NodesValue"][0]["Pos"] = Json::parse("[1e300, -3e9, 0]"); }},
        {"a step far beyond int's range", [](Json& j) { j["NodesValue"][0]["ConnectDirs"][0] = Json::parse("[0, 2.2e9, 0]"); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Json spoilt = good;
        // Set before the spoil, so that the entries that replace the flag or the whole object have
        // the last word. With a true flag in the text and a false one in memory, a reader that
        // took the flag over before checking the rest would be caught below.
        spoilt["HadExplored"] = true;
        k.spoil(spoilt);
        LevelMap::HadExplored = false;
        // A new capture for each entry, so the count of one holds for each refused map and not for
        // the whole list.
        engine::LogCapture log;
        EXPECT_EQ(LevelMap::Deserialize(spoilt), nullptr);
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "The level map cannot be read"), 1);
        EXPECT_FALSE(LevelMap::HadExplored);  // a refused map changes nothing
    }
}

// The bytes a guest receives for a three-room map (members in order, the
// corridor keys of .5, cells as numbers), as Base64.
TEST_F(LevelMapTest, TheBinaryFormOfASmallMapIsFixed) {
    SmallMap m;
    // Exploring from the start gives a mix of flags: the start, the right room and their corridor
    // are set, the top room and its corridor are not.
    m.map.ExplorePos(m.start);
    // The pieces join into one string. It depends on member names, their order, the defaults and
    // the rooms' order, so a change to any of these alters the form that others have to read. The
    // static HadExplored is part of it too and must be false here, which TearDown takes care of.
    const std::string golden =
        "AgcAAAALSGFkRXhwbG9yZWQGAAlMZXZlbFR5cGUEAAAAAAAAAAAGSXNMb2NrBgAITm9kZXNLZXkBAwAAAAEDAAAABAAAAAAAAAAA"
        "BAAAAAAAAAAABAAAAAAAAAAAAQMAAAAEAAAAAAAA8D8EAAAAAAAAAAAEAAAAAAAAAAABAwAAAAQAAAAAAADwPwQAAAAAAADwPwQA"
        "AAAAAAAAAApOb2Rlc1ZhbHVlAQMAAAACCgAAAANQb3MBAwAAAAQAAAAAAAAAAAQAAAAAAAAAAAQAAAAAAAAAAAhSb29tVHlwZQQA"
        "AAAAAAAAAAlNYWluSW5kZXgEAAAAAAAA8D8QRW5lbXlTcGF3bk51bWJlcgQAAAAAAADwPwlJc1ZpcnR1YWwGAAtDb25uZWN0RGly"
        "cwECAAAAAQMAAAAEAAAAAAAA8L8EAAAAAAAAAAAEAAAAAAAAAAABAwAAAAQAAAAAAADwPwQAAAAAAAAAAAQAAAAAAAAAAAxMb2Nr"
        "RG93bkRpcnMBAQAAAAEDAAAABAAAAAAAAPC/BAAAAAAAAAAABAAAAAAAAAAACVNjZW5lTmFtZQMCRjEHSGFkTG9hZAYAC0hhZEV4"
        "cGxvcmVkBgECCgAAAANQb3MBAwAAAAQAAAAAAADwPwQAAAAAAAAAAAQAAAAAAAAAAAhSb29tVHlwZQQAAAAAAAAAAAlNYWluSW5k"
        "ZXgEAAAAAAAAAAAQRW5lbXlTcGF3bk51bWJlcgQAAAAAAADwPwlJc1ZpcnR1YWwGAAtDb25uZWN0RGlycwECAAAAAQMAAAAEAAAA"
        "AAAA8L8EAAAAAAAAAAAEAAAAAAAAAAABAwAAAAQAAAAAAAAAAAQAAAAAAADwPwQAAAAAAAAAAAxMb2NrRG93bkRpcnMBAAAAAAlT"
        "Y2VuZU5hbWUDAkYyB0hhZExvYWQGAAtIYWRFeHBsb3JlZAYBAgoAAAADUG9zAQMAAAAEAAAAAAAA8D8EAAAAAAAA8D8EAAAAAAAA"
        "AAAIUm9vbVR5cGUEAAAAAAAA8D8JTWFpbkluZGV4BAAAAAAAAAAAEEVuZW15U3Bhd25OdW1iZXIEAAAAAAAA8D8JSXNWaXJ0dWFs"
        "BgALQ29ubmVjdERpcnMBAQAAAAEDAAAABAAAAAAAAAAABAAAAAAAAPC/BAAAAAAAAAAADExvY2tEb3duRGlycwEAAAAACVNjZW5l"
        "TmFtZQMCRkIHSGFkTG9hZAYAC0hhZEV4cGxvcmVkBgAMQ29ycmlkb3JzS2V5AQIAAAABAwAAAAQAAAAAAADgPwQAAAAAAAAAAAQA"
        "AAAAAAAAAAEDAAAABAAAAAAAAPA/BAAAAAAAAOA/BAAAAAAAAAAADkNvcnJpZG9yc1ZhbHVlAQIAAAACBAAAAANQb3MBAwAAAAQA"
        "AAAAAADgPwQAAAAAAAAAAAQAAAAAAAAAABFDb3JyaWRvckRpcmVjdGlvbgQAAAAAAAAAAAdIYWRMb2FkBgALSGFkRXhwbG9yZWQG"
        "AQIEAAAAA1BvcwEDAAAABAAAAAAAAPA/BAAAAAAAAOA/BAAAAAAAAAAAEUNvcnJpZG9yRGlyZWN0aW9uBAAAAAAAAPA/B0hhZExv"
        "YWQGAAtIYWRFeHBsb3JlZAYA";
    // Writing and reading are checked against the fixed text separately; a mere round trip would
    // still pass if both sides changed together.
    EXPECT_EQ(game::BinaryJson::ToBase64(m.map.Serialize()), golden);
    auto decoded = game::BinaryJson::FromBase64(golden);
    ASSERT_TRUE(decoded);
    std::unique_ptr<LevelMap> read = LevelMap::Deserialize(*decoded);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->Serialize(), m.map.Serialize());
}

}  // namespace
