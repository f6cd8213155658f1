// The random levels over many seeds, the fixed maps, and the draws they are made of.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

#include "engine/core/Log.h"
#include "frame/data/BinaryJson.h"
#include "level/MapChecker.h"
#include "level/RandomMapGenerator.h"
#include "support/TestSupport.h"

namespace {

using engine::Vector3Int;
using game::LevelCategory;
using game::LevelMap;
using game::RandomMapGenerator;
using game::RoomCategory;
using game::RoomNode;

// The sweep and the seed test loop over these five; GenerateBasementMap builds the Basement level
// instead, and Generate refuses it.
constexpr LevelCategory kLevels[] = {LevelCategory::Forest, LevelCategory::Desert, LevelCategory::SnowWorld,
                                     LevelCategory::Mushroom, LevelCategory::Final};

class GeneratorTest : public testing_support::WorldTest {
protected:
    // Reseeding right before the build makes the map depend on the level, the seed and the scene
    // table, whatever was drawn earlier in the test. The generator gets a pointer to the fixture's
    // table, so a test that wants other scenes must replace rows before calling this.
    std::unique_ptr<LevelMap> Generate(LevelCategory level, uint64_t seed) {
        world.random().Seed(seed);
        return RandomMapGenerator::Generate(level, &rows);
    }

    // The same table goes to the generator and to the checker, which judges a map against the
    // scenes that were on offer.
    std::vector<game::RoomSceneDefine> rows = testing_support::FixtureSceneRows();
};

// Builds 5 levels times 300 seeds, 1500 maps, and stops at the first one the checker faults. Facts
// that no single map can show, such as the variety of side rooms and the restarts, are gathered
// per level and judged after its seeds are done.
TEST_F(GeneratorTest, EveryLevelHoldsItsShapeOverManySeeds) {
    for (LevelCategory level : kLevels) {
        std::set<RoomCategory> sideKinds;
        int restarts = 0;
        for (uint64_t seed = 1; seed <= 300; ++seed) {
            std::unique_ptr<LevelMap> map = Generate(level, seed);
            ASSERT_NE(map, nullptr);
            // The count belongs to the latest Generate call, so it has to be read before the next
            // seed is built.
            restarts += RandomMapGenerator::LastRestartCount();
            // The message below calls front() on this list, which is fine because the streamed
            // part is evaluated only when the assertion fails, that is, when there is at least one
            // fault.
            const std::vector<std::string> faults = testing_support::CheckGeneratedMap(*map, rows);
            ASSERT_TRUE(faults.empty()) << game::EnumToString(level) << " seed " << seed << ": " << faults.front();
            EXPECT_EQ(map->levelType, level);
            // A side room is one with MainIndex 0 that is not virtual; a placeholder is no room to
            // enter and must not add its kind to the set.
            for (const auto& n : map->nodes())
                if (n->MainIndex == 0 && !n->IsVirtual) sideKinds.insert(n->type);
        }
        SCOPED_TRACE(game::EnumToString(level));
        // Every kind a side bucket can give turns up somewhere in the sweep.
        if (level != LevelCategory::Final) {
            std::set<RoomCategory> expected{RoomCategory::Shop,         RoomCategory::Pet,  RoomCategory::Unknown,
                                            RoomCategory::Chest,        RoomCategory::NPC,  RoomCategory::MonumentShop,
                                            RoomCategory::MonumentTime};
            // The sets are compared for equality, so this also works the other way: one Normal
            // side room in the Forest, over all 300 seeds, fails the test.
            if (level != LevelCategory::Forest) expected.insert(RoomCategory::Normal);
            EXPECT_EQ(sideKinds, expected);
        } else {
            EXPECT_TRUE(sideKinds.empty());
        }
        EXPECT_GT(restarts, 0);  // dead ends happen and are survived
    }
}

// The checker the sweep and the benchmark rely on sees a spoilt map.
TEST_F(GeneratorTest, TheCheckerSeesASpoiltMap) {
    // Picks the first side room and falls back to the first node, so that it has a room to return
    // on any map with nodes. The explicit reference return type lets the spoils change the map's
    // own room and not a copy.
    auto sideRoom = [](LevelMap& m) -> RoomNode& {
        for (const auto& n : m.nodes())
            if (n->MainIndex == 0 && !n->IsVirtual) return *n;
        return *m.nodes().front();
    };
    // Each entry breaks one rule of an otherwise good map. The placeholder is found one cell above
    // the boss, and the bridge cell is the one left of the origin, which must stay empty.
    const std::vector<std::pair<const char*, std::function<void(LevelMap&)>>> spoils{
        {"a second boss", [&](LevelMap& m) { sideRoom(m).type = RoomCategory::Boss; }},
        {"no placeholder", [](LevelMap& m) { m.RemoveRoomNode(m.BossNode()->pos + Vector3Int{0, 1, 0}); }},
        {"the bridge cell taken", [](LevelMap& m) { m.AddRoomNode(std::make_unique<RoomNode>(Vector3Int{-1, 0, 0})); }},
        {"a scene twice", [](LevelMap& m) { m.nodes()[1]->sceneName = m.nodes()[0]->sceneName; }},
        {"a side room cut off", [&](LevelMap& m) {
             // DisConnect takes the step out of both rooms, so the list shrinks with each pass and
             // the loop ends. Taking front() afresh each time avoids iterating over a list that is
             // being changed.
             RoomNode& r = sideRoom(m);
             while (!r.connectDirs.empty()) m.DisConnect(r, *m.GetNode(r.pos + r.connectDirs.front()));
         }},
        {"three waves", [](LevelMap& m) { m.nodes()[1]->EnemySpawnNumber = 3; }},
    };
    for (const auto& [name, spoil] : spoils) {
        SCOPED_TRACE(name);
        // A fresh map from the same seed for every entry keeps the spoils from adding up. It is
        // checked before the change, so faults found afterwards can only come from the spoil.
        std::unique_ptr<LevelMap> map = Generate(LevelCategory::Desert, 3);
        ASSERT_TRUE(testing_support::CheckGeneratedMap(*map, rows).empty());
        spoil(*map);
        EXPECT_FALSE(testing_support::CheckGeneratedMap(*map, rows).empty());
    }
}

TEST_F(GeneratorTest, TheSameSeedGivesTheSameMapByteForByte) {
    for (LevelCategory level : kLevels) {
        SCOPED_TRACE(game::EnumToString(level));
        // Comparing the encoded bytes covers the order of rooms, steps and corridors as well as
        // their values. The neighbouring seed 78 must differ, or a generator that ignored its seed
        // would pass.
        const std::string first = game::BinaryJson::Encode(Generate(level, 77)->Serialize());
        EXPECT_EQ(game::BinaryJson::Encode(Generate(level, 77)->Serialize()), first);
        EXPECT_NE(game::BinaryJson::Encode(Generate(level, 78)->Serialize()), first);
    }
}

TEST_F(GeneratorTest, AShortSceneTableLeavesTheLastRoomsWithoutScene) {
    // Two Normal scenes for four Normal rooms, and none for the other kinds. The table must be
    // replaced before Generate is called.
    rows = {{"N1", LevelCategory::Forest, RoomCategory::Normal}, {"N2", LevelCategory::Forest, RoomCategory::Normal}};
    engine::LogCapture log;
    std::unique_ptr<LevelMap> map = Generate(LevelCategory::Forest, 5);
    std::vector<std::string> normalScenes;
    for (const auto& n : map->nodes())
        if (n->type == RoomCategory::Normal && !n->IsVirtual) normalScenes.push_back(n->sceneName);
    // Start, main-path rooms 2, 4 and 5: the first two in map order take the two scenes.
    ASSERT_EQ(normalScenes.size(), 4u);
    // Which of the two rooms gets which scene is a random draw, so the names are compared as a
    // set; that the later rooms go without is fixed.
    EXPECT_EQ((std::set<std::string>{normalScenes[0], normalScenes[1]}), (std::set<std::string>{"N1", "N2"}));
    EXPECT_EQ(normalScenes[2], "");
    EXPECT_EQ(normalScenes[3], "");
    // One line for each Normal room left without a scene: 4 rooms less 2 scenes. The checker below
    // accepts the empty names because it is given the same short table.
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "没有Normal类型房间"), 2);
    EXPECT_TRUE(testing_support::CheckGeneratedMap(*map, rows).empty());
}

// A refused level gives a null map and one error line, so the two calls log two.
TEST_F(GeneratorTest, OnlyTheFiveLevelsAreGenerated) {
    engine::LogCapture log;
    EXPECT_EQ(RandomMapGenerator::Generate(LevelCategory::Basement, &rows), nullptr);
    EXPECT_EQ(RandomMapGenerator::Generate(static_cast<LevelCategory>(7), &rows), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);
}

// What one room of a fixed map must look like. The cases fill it by position, so the order of
// these fields matters: lock comes before connect.
struct FixedRoom {
    Vector3Int pos;
    RoomCategory type;
    std::string scene;
    bool isVirtual;
    std::vector<Vector3Int> lock, connect;
    bool explored;
};

TEST_F(GeneratorTest, TheFixedMaps) {
    constexpr Vector3Int up{0, 1, 0}, left{-1, 0, 0}, down{0, -1, 0}, right{1, 0, 0};
    // The Desert row stands second, so a bridge map that took the first Rest scene without looking
    // at the level would fail.
    rows = {{"Bridge_F", LevelCategory::Forest, RoomCategory::Rest},
            {"Bridge_D", LevelCategory::Desert, RoomCategory::Rest}};
    struct Case {
        const char* name;
        // The map is built inside the loop, under its trace name; the bridge case reads rows by
        // reference at that moment.
        std::function<std::unique_ptr<LevelMap>()> build;
        LevelCategory level;
        std::vector<FixedRoom> rooms;
    };
    const std::vector<Case> cases{
        {"hub", [] { return RandomMapGenerator::GenerateBasementMap(); }, LevelCategory::Basement,
         {{{0, 0, 0}, RoomCategory::Rest, "Basement", false, {}, {left, down}, true},
          {{-1, 0, 0}, RoomCategory::Train, "Guide", false, {}, {right}, true},
          {{0, -1, 0}, RoomCategory::Normal, "", true, {}, {up}, true}}},
        {"bridge", [&] { return RandomMapGenerator::GenerateBridgeMap(LevelCategory::Desert, &rows); },
         LevelCategory::Desert,
         {{{0, 0, 0}, RoomCategory::Rest, "Bridge_D", false, {left}, {right}, true},
          {{1, 0, 0}, RoomCategory::Normal, "", true, {}, {left}, true}}},
        {"ending", [] { return RandomMapGenerator::GenerateEndMap(); }, LevelCategory::Mushroom,
         {{{0, 0, 0}, RoomCategory::Rest, "EndingRoom", false, {down}, {}, true}}},
        {"boss rush", [] { return RandomMapGenerator::GenerateBossRushMap(); }, LevelCategory::Mushroom,
         {{{0, 0, 0}, RoomCategory::Rest, "ToBossRushRoom", false, {down}, {up}, true},
          {{0, 1, 0}, RoomCategory::Boss, "BossRushRoom", false, {down}, {down}, true}}},
        {"hard ending", [] { return RandomMapGenerator::GenerateEndMapHardMode(); }, LevelCategory::Mushroom,
         {{{0, 0, 0}, RoomCategory::Rest, "ToFinalBoss", false, {down}, {up}, true},
          {{0, 1, 0}, RoomCategory::Boss, "FinalBossRoom1", false, {down}, {down, up}, true},
          {{0, 2, 0}, RoomCategory::Rest, "EndingRoom", false, {down}, {down}, false}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        std::unique_ptr<LevelMap> map = k.build();
        EXPECT_EQ(map->levelType, k.level);
        ASSERT_EQ(map->nodes().size(), k.rooms.size());
        // A corridor shows up as one step in each of the two rooms it joins. The hub has 2 + 1 + 1
        // = 4 steps and so 2 corridors; the ending has neither. Locked directions are not counted,
        // since they need no corridor.
        size_t steps = 0;
        for (size_t i = 0; i < k.rooms.size(); ++i) {
            // Rooms are matched by index, so the order in which a fixed map adds them is part of
            // what is checked.
            const RoomNode& n = *map->nodes()[i];
            const FixedRoom& want = k.rooms[i];
            EXPECT_EQ(n.pos, want.pos);
            EXPECT_EQ(n.type, want.type);
            EXPECT_EQ(n.sceneName, want.scene);
            EXPECT_EQ(n.IsVirtual, want.isVirtual);
            EXPECT_EQ(n.lockDownDirs, want.lock);
            EXPECT_EQ(n.connectDirs, want.connect);
            EXPECT_EQ(n.HadExplored, want.explored);
            EXPECT_EQ(n.MainIndex, 0);
            steps += want.connect.size();
        }
        EXPECT_EQ(map->corridors().size() * 2, steps);
    }
}

TEST_F(GeneratorTest, BucketsHandOutTheirCountsAndThenRunDry) {
    // The four counts are for Shop or Pet, Unknown, the strengthen kinds and Normal. Here they add
    // up to 1 + 1 + 0 + 2 = 4 draws, in random order, hence the multiset.
    game::BranchDistribution branches(1, 1, 0, 2);
    std::multiset<RoomCategory> kinds;
    for (int i = 0; i < 4; ++i) kinds.insert(branches.GetNextRoomType());
    EXPECT_TRUE(branches.isEmpty());
    EXPECT_EQ(kinds.count(RoomCategory::Shop) + kinds.count(RoomCategory::Pet), 1u);
    EXPECT_EQ(kinds.count(RoomCategory::Unknown), 1u);
    EXPECT_EQ(kinds.count(RoomCategory::Normal), 2u);
    // A dry branch bucket still answers, with Normal, whereas the dry wave bucket below gives 0
    // and logs an error.
    EXPECT_EQ(branches.GetNextRoomType(), RoomCategory::Normal);

    // The count at index i is for i + 1 waves: two draws of 1, two of 2 and none of 3.
    game::EnemyGroupNumberDistribution waves({2, 2, 0});
    std::multiset<int> counts;
    for (int i = 0; i < 4; ++i) counts.insert(waves.GetNextNum());
    EXPECT_EQ(counts, (std::multiset<int>{1, 1, 2, 2}));
    EXPECT_TRUE(waves.isEmpty());
    engine::LogCapture log;
    EXPECT_EQ(waves.GetNextNum(), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "已经没有可以分配的"), 1);
}

TEST_F(GeneratorTest, StrengthenRoomsFollowTheirWeights) {
    // Weights 0.4, 1.6, 1, 1 of 4: NPC rooms four times as often as chests.
    std::map<RoomCategory, int> seen;
    // Each draw needs a new distribution, because this one holds a single strengthen room and
    // would be dry afterwards.
    for (int i = 0; i < 4000; ++i) ++seen[game::BranchDistribution(0, 0, 1, 0).GetNextRoomType()];
    // 4000 draws times 0.4 / 4 gives 400. The four tolerances are roughly four standard deviations
    // wide, about 19 for this kind and 31 for NPC. The four expected counts add up to 4000, which
    // leaves no share for another kind.
    EXPECT_NEAR(seen[RoomCategory::Chest], 400, 80);
    EXPECT_NEAR(seen[RoomCategory::NPC], 1600, 120);
    EXPECT_NEAR(seen[RoomCategory::MonumentShop], 1000, 100);
    EXPECT_NEAR(seen[RoomCategory::MonumentTime], 1000, 100);
}

}  // namespace
