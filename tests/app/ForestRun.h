#pragma once
// The binary's start as a test world: a single-player run on a local host,
// begun through the scene "RunStart", with a virtual controller for the
// player; the seed is the test's parameter. The Forest walk and the Forest
// fights build on it.

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/BuildPaths.h"
#include "engine/core/World.h"
#include "engine/input/InputManager.h"
#include "frame/GameManager.h"
#include "frame/LogicManager.h"
#include "frame/ports/ISceneStorageManager.h"
#include "frame/services/CutsceneManager.h"
#include "level/LevelManager.h"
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
    // Runs frames until the current room is in: its scene loaded, no fade,
    // no entry walk, its exits known and a player in it, and then until
    // `more` (if given) agrees. False after 60 s of game time.
    bool WaitForRoom(const std::function<bool()>& more = {}) {
        for (int i = 0; level && i < 3600; ++i) {
            Frames(1);
            auto* store = game::ISceneStorageManager::SharedInstance();
            const game::RoomNode* room = level->CurrentRoom();
            if (!room || (store && store->IsLoading())) continue;
            if (world.scenes().GetActiveScene().name != room->sceneName) continue;
            if (auto* cut = game::CutsceneManager::Instance(); cut && cut->IsCutSceneRunning()) continue;
            if (level->GetRoomExits().empty() || !Player()) continue;
            if (!more || more()) return true;
        }
        return false;
    }

    game::LevelManager* level = nullptr;
    engine::Controller* pad = nullptr;
};

}  // namespace forest_run
