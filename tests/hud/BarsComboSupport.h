#pragma once
// Player slots of a run for the glyph and combo tests: bare player
// creatures (no session, so the host's rules and broadcasts run at once)
// filed in the run's slot list.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/BuildPaths.h"
#include "engine/render/Renderer.h"
#include "frame/GameManager.h"
#include "frame/LogicManager.h"
#include "net/HBPlayer.h"
#include "player/PlayerObject.h"
#include "support/TestSupport.h"

namespace game::bars_test {

class SlotsTest : public testing_support::WorldTest {
protected:
    SlotsTest() {
        engine::BuildPaths::UseDefaultResourcePaths();
        logic = GameManager::GetManager<LogicManager>();
    }
    // A player creature in slot `index` of the run.
    PlayerObject* AddPlayer(int index) {
        engine::GameObject* go = world.CreateGameObject("Player" + std::to_string(index));
        go->AddComponent<engine::LookRenderer>();
        auto* p = go->AddComponent<PlayerObject>();
        logic->GetPlayers().push_back(std::make_shared<HBPlayer>(index, Character::player_alpha, p));
        return p;
    }

    LogicManager* logic = nullptr;
};

}  // namespace game::bars_test
