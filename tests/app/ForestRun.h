#pragma once
// The binary's start as a test world: a single-player run on a local host,
// begun through the scene "RunStart", with a virtual controller for the
// player; the seed is the test's parameter. The Forest walk, the Forest
// fights, the Forest chest and the Forest shop build on it.

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/BuildPaths.h"
#include "engine/core/World.h"
#include "engine/input/InputManager.h"
#include "frame/GameManager.h"
#include "frame/LogicManager.h"
#include "frame/ports/ISceneStorageManager.h"
#include "frame/services/CutsceneManager.h"
#include "engine/physics/Collider2D.h"
#include "level/LevelManager.h"
#include "level/RoomExit.h"
#include "loot/LootManager.h"
#include "loot/TreasureChest.h"
#include "net/KTNetworkManager.h"
#include "player/PlayerObject.h"
#include "support/TestSupport.h"

namespace forest_run {

class ForestRunTest : public testing_support::WorldTest, public ::testing::WithParamInterface<uint64_t> {
protected:
    // Starts the run; the level flow is then on its way to the Forest's start room.
    void StartRun() {
        engine::BuildPaths::UseDefaultResourcePaths();
        world.random().Seed(GetParam());
        pad = &world.Singleton<engine::InputManager>().AddVirtualController();
        world.scenes().LoadScene("RunStart");
        game::GameManager::Managers();
        if (game::KTNetworkManager* net = game::KTNetworkManager::Instance()) net->StartSession({});
        level = game::LevelManager::Get();
    }
    // The pad joins player 1's controllers (once the run has made its player).
    void TakeThePad() { world.Singleton<engine::InputManager>().GetPlayer(0)->AddController(*pad, true); }

    game::PlayerObject* Player() const {
        game::LogicManager* logic = game::GameManager::GetManager<game::LogicManager>();
        if (!logic || logic->GetPlayers().empty()) return nullptr;
        return dynamic_cast<game::PlayerObject*>(logic->GetPlayers().front()->Creature());
    }
    // The current room is in: its scene loaded, no fade, no entry walk or
    // cut-scene holding the player, its exits known and a player in it.
    bool RoomIn() {
        auto* store = game::ISceneStorageManager::SharedInstance();
        const game::RoomNode* room = level ? level->CurrentRoom() : nullptr;
        if (!room || (store && store->IsLoading())) return false;
        if (world.scenes().GetActiveScene().name != room->sceneName) return false;
        if (auto* cut = game::CutsceneManager::Instance(); cut && cut->IsCutSceneRunning()) return false;
        return !level->GetRoomExits().empty() && Player();
    }
    // Runs frames until the current room is in, and then until `more` (if
    // given) agrees. False after 60 s of game time.
    bool WaitForRoom(const std::function<bool()>& more = {}) {
        return RunUntil([&] { return RoomIn() && (!more || more()); }, 3600, true);
    }
    // Runs frames until `done` agrees (asked after each frame, and before the
    // first unless `frameFirst`); false once `frames` have run without it.
    bool RunUntil(const std::function<bool()>& done, int frames = 3600, bool frameFirst = false) {
        if (!frameFirst && done()) return true;
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            if (done()) return true;
        }
        return false;
    }
    // Puts the player on the floor 1.5 units inside the doorway on `side` and
    // walks it out with the stick, until the current room changes (at most 4 s).
    void WalkOut(game::RoomExitLocation side) {
        game::RoomExit* exit = nullptr;
        for (game::RoomExit* e : level->GetRoomExits())
            if (e->exitLocation == side) exit = e;
        ASSERT_TRUE(exit) << "no exit on side " << int(side) << " of " << level->CurrentRoom()->sceneName;
        ASSERT_TRUE(exit->exitCollider);
        const game::RoomNode* before = level->CurrentRoom();
        const engine::Vector3Int in = game::RoomExit::GetInDirection(side);
        const engine::Vector2 doorway = exit->exitCollider->bounds().center();
        Player()->transform().SetPosition(engine::Vector3{doorway.x + in.x * 1.5f, doorway.y + in.y * 1.5f, 0});
        namespace Pad = engine::JoystickElement;
        pad->SetAxis(Pad::LeftStickX, float(-in.x));
        pad->SetAxis(Pad::LeftStickY, float(-in.y));
        RunUntil([&] { return level->CurrentRoom() != before; }, 240);
        pad->SetAxis(Pad::LeftStickX, 0);
        pad->SetAxis(Pad::LeftStickY, 0);
        ASSERT_NE(level->CurrentRoom(), before)
            << "walking out on side " << int(side) << " of " << before->sceneName << " at (" << before->pos.x << ", "
            << before->pos.y << ") led nowhere; the player stands at " << Player()->transform().position().x << ", "
            << Player()->transform().position().y;
    }
    // Walks out toward the neighbouring room `to`; it is then the current room.
    void WalkToward(const game::RoomNode& to) {
        ASSERT_NO_FATAL_FAILURE(WalkOut(game::RoomExit::GetLocationByDirection(to.pos - level->CurrentRoom()->pos)));
        ASSERT_EQ(level->CurrentRoom(), &to);
    }
    // The chest shown in the current room's loot holder, or none.
    game::TreasureChest* ShownChest() const {
        auto* loot = game::GameManager::GetManager<game::LootManager>();
        engine::Transform* holder = loot && level->CurrentRoom() ? loot->Holder(level->CurrentRoom()->pos) : nullptr;
        if (!holder || !holder->gameObject().activeInHierarchy()) return nullptr;
        for (engine::Transform* t : holder->children())
            if (auto* c = t->gameObject().GetComponent<game::TreasureChest>(); c && t->gameObject().activeSelf()) return c;
        return nullptr;
    }
    // Presses the use button for two frames and lets it go: a tap.
    void TapUse() {
        namespace Pad = engine::JoystickElement;
        pad->SetButton(Pad::X, true);
        Frames(2);
        pad->SetButton(Pad::X, false);
        Frames(1);
    }

    game::LevelManager* level = nullptr;
    engine::Controller* pad = nullptr;
};

}  // namespace forest_run
