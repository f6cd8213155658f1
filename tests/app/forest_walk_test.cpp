// The binary's start played to the end of the Forest: a single-player run on
// a local host, walked through generated Forest maps from the start room
// through every room, back through rooms already seen, into the boss room and
// out of its top exit onto the bridge, always by walking into an exit.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <vector>

#include "engine/core/BuildPaths.h"
#include "engine/core/World.h"
#include "engine/input/InputManager.h"
#include "frame/GameManager.h"
#include "frame/LogicManager.h"
#include "frame/ports/ISceneStorageManager.h"
#include "frame/services/CutsceneManager.h"
#include "level/LevelManager.h"
#include "level/LevelMap.h"
#include "level/RoomExit.h"
#include "engine/physics/Collider2D.h"
#include "net/KTNetworkManager.h"
#include "player/PlayerObject.h"
#include "support/TestSupport.h"

namespace {

using engine::Vector3Int;
namespace Pad = engine::JoystickElement;
using game::LevelManager;
using game::RoomExit;
using game::RoomNode;

class ForestWalkTest : public testing_support::WorldTest, public ::testing::WithParamInterface<uint64_t> {
protected:
    void SetUp() override {
        engine::BuildPaths::UseDefaultResourcePaths();
        world.random().Seed(GetParam());
        auto& input = world.Singleton<engine::InputManager>();
        pad = &input.AddVirtualController();
        world.scenes().LoadScene("RunStart");
        game::GameManager::Managers();
        if (game::KTNetworkManager* net = game::KTNetworkManager::Instance()) net->StartSession({});
        level = LevelManager::Get();
        ASSERT_TRUE(level);
        ASSERT_TRUE(Settle()) << "the Forest's start room never came";
        ASSERT_TRUE(level->Map());
        ASSERT_EQ(level->Map()->levelType, game::LevelCategory::Forest);
        ASSERT_EQ(level->CurrentRoom()->pos, (Vector3Int{0, 0, 0}));
        world.Singleton<engine::InputManager>().GetPlayer(0)->AddController(*pad, true);
    }

    game::PlayerObject* Player() const {
        game::LogicManager* logic = game::GameManager::GetManager<game::LogicManager>();
        if (!logic || logic->GetPlayers().empty()) return nullptr;
        return dynamic_cast<game::PlayerObject*>(logic->GetPlayers().front()->Creature());
    }
    // Runs frames until the loaded room is usable: its scene is in, no fade,
    // no entry walk, no room task. This walk is about the way between rooms,
    // not the fights (those are played in the fight test), so every monster
    // that comes is put down at once and a fight room opens once its waves
    // have run. False after 60 s of game time.
    bool Settle() {
        for (int i = 0; i < 3600; ++i) {
            Frames(1);
            if (auto* logic = game::GameManager::GetManager<game::LogicManager>()) logic->KillAllMonsters();
            auto* store = game::ISceneStorageManager::SharedInstance();
            const RoomNode* room = level->CurrentRoom();
            if (!room || (store && store->IsLoading())) continue;
            if (world.scenes().GetActiveScene().name != room->sceneName) continue;
            if (auto* cut = game::CutsceneManager::Instance(); cut && cut->IsCutSceneRunning()) continue;
            if (level->GetRoomExits().empty() || !Player() || level->IsRoomLocked()) continue;
            return true;
        }
        return false;
    }
    // Puts the player on the floor 1.5 units inside the doorway on `side` and
    // walks it out with the stick; waits for the next room.
    void Leave(game::RoomExitLocation side) {
        RoomExit* exit = nullptr;
        for (RoomExit* e : level->GetRoomExits())
            if (e->exitLocation == side) exit = e;
        ASSERT_TRUE(exit) << "no exit on side " << int(side) << " of " << level->CurrentRoom()->sceneName;
        ASSERT_TRUE(exit->exitCollider);
        const RoomNode* before = level->CurrentRoom();
        const Vector3Int in = RoomExit::GetInDirection(side);
        const engine::Vector2 doorway = exit->exitCollider->bounds().center();
        Player()->transform().SetPosition(engine::Vector3{doorway.x + in.x * 1.5f, doorway.y + in.y * 1.5f, 0});
        pad->SetAxis(Pad::LeftStickX, float(-in.x));
        pad->SetAxis(Pad::LeftStickY, float(-in.y));
        for (int i = 0; i < 120 && level->CurrentRoom() == before; ++i) Frames(1);
        pad->SetAxis(Pad::LeftStickX, 0);
        pad->SetAxis(Pad::LeftStickY, 0);
        ASSERT_NE(level->CurrentRoom(), before)
            << "walking out on side " << int(side) << " of " << before->sceneName << " at (" << before->pos.x << ", "
            << before->pos.y << ") led nowhere; the player stands at " << Player()->transform().position().x << ", "
            << Player()->transform().position().y;
        ASSERT_TRUE(Settle());
    }
    // Walks to a neighbouring room.
    void Step(const RoomNode& to) {
        const Vector3Int d = to.pos - level->CurrentRoom()->pos;
        ASSERT_NO_FATAL_FAILURE(Leave(RoomExit::GetLocationByDirection(d)));
        ASSERT_EQ(level->CurrentRoom(), &to);
    }

    LevelManager* level = nullptr;
    engine::Controller* pad = nullptr;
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
    RoomNode* below = map.GetNode(boss->pos - Vector3Int{0, 1, 0});
    ASSERT_TRUE(below);
    auto path = map.GetShortestPath(*level->CurrentRoom(), *below,
                                    [&](const RoomNode& r) { return &r != boss && !r.IsVirtual; });
    ASSERT_TRUE(path);
    for (size_t i = 1; i < path->size(); ++i) ASSERT_NO_FATAL_FAILURE(Step(*(*path)[i]));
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
