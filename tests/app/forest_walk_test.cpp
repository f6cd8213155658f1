// The binary's start played to the end of the Forest: a single-player run on
// a local host, walked through generated Forest maps from the start room
// through every room, back through rooms already seen, into the boss room and
// out of its top exit onto the bridge, always by walking into an exit.

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "app/ForestRun.h"
#include "level/LevelManager.h"
#include "level/LevelMap.h"
#include "level/RoomExit.h"

namespace {

using engine::Vector3Int;
using game::RoomNode;

class ForestWalkTest : public forest_run::ForestRunTest {
protected:
    void SetUp() override {
        StartRun();
        ASSERT_TRUE(level);
        ASSERT_TRUE(Settle()) << "the Forest's start room never came";
        ASSERT_TRUE(level->Map());
        ASSERT_EQ(level->Map()->levelType, game::LevelCategory::Forest);
        ASSERT_EQ(level->CurrentRoom()->pos, (Vector3Int{0, 0, 0}));
        TakeThePad();
    }
};

TEST_P(ForestWalkTest, EveryRoomIsWalkedByItsExitsAndTheBossRoomLeadsToTheBridge) {
    game::LevelMap& map = *level->Map();
    RoomNode* boss = map.BossNode();
    ASSERT_TRUE(boss);
    // Depth first over the rooms joined by corridors, the boss room last.
    std::set<const RoomNode*> seen;
    std::function<void(RoomNode&)> visit = [&](RoomNode& room) {
        seen.insert(&room);
        for (Vector3Int dir : room.connectDirs) {
            RoomNode* next = map.GetNode(room.pos + dir);
            if (!next || next->IsVirtual || next == boss || seen.count(next) || !map.GetCorridor(room, *next)) continue;
            ASSERT_NO_FATAL_FAILURE(Step(*next));
            EXPECT_EQ(world.scenes().GetActiveScene().name, next->sceneName);
            visit(*next);
            ASSERT_NO_FATAL_FAILURE(Step(room));  // back through a room seen before
        }
    };
    visit(*level->CurrentRoom());
    // Every real room but the boss's has been walked through.
    for (const auto& r : map.nodes()) {
        if (!r->IsVirtual && r.get() != boss) {
            EXPECT_TRUE(seen.count(r.get())) << r->sceneName;
        }
    }
    // To the room below the boss, into the boss room, and out of its top.
    ASSERT_TRUE(WalkBelowTheBoss());
    ASSERT_NO_FATAL_FAILURE(Step(*boss));
    EXPECT_EQ(level->CurrentRoom()->type, game::RoomCategory::Boss);
    ASSERT_NO_FATAL_FAILURE(Leave(game::RoomExitLocation::Top));
    ASSERT_TRUE(level->CurrentRoom());
    EXPECT_EQ(level->CurrentRoom()->type, game::RoomCategory::Rest) << "the bridge";
    EXPECT_EQ(level->LevelType(), game::LevelCategory::Forest);
    EXPECT_EQ(level->levelTypeList.front(), game::LevelCategory::Desert);
}

INSTANTIATE_TEST_SUITE_P(Seeds, ForestWalkTest, ::testing::Values(3u, 17u, 101u));

}  // namespace
