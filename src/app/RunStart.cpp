#include "app/RunStart.h"

#include "engine/core/ComponentFields.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "app/LocalInput.h"
#include "engine/input/InputManager.h"
#include "engine/net/NetworkServer.h"
#include "frame/GameManager.h"
#include "frame/LogicManager.h"
#include "frame/ports/INetworkManager.h"
#include "level/LevelManager.h"

namespace app {
namespace {
const auto fields = engine::ComponentFields<RunStart>("RunStart");
}  // namespace

void RunStart::Start() {
    GiveKeyboardAndMouseToPlayerOne(world().Singleton<engine::InputManager>());
}

void RunStart::Update() {
    if (started_ || game::IsNetworkGuest()) return;
    // The player is spawned on the session the game always starts; wait for it.
    engine::NetworkServer* server = engine::NetworkServer::Current();
    if (!server || !server->active() || !game::IsClientsReady()) return;
    game::LogicManager* logic = game::GameManager::GetManager<game::LogicManager>();
    game::LevelManager* level = game::LevelManager::Get();
    if (!logic || !level) return;
    // The level flow's set-up of this scene runs once the session is ready and
    // clears the cut-scene queue, which would drop the Forest's fade: start after it.
    if (++readyFrames_ < 3) return;
    started_ = true;
    logic->PrepairGame();
    if (!logic->CreatePlayer(0, game::Character::player_alpha, game::kNoConnection, engine::Vector3{}))
        engine::Log::Error("RunStart: the player could not be made");
    // Starts the run and loads the Forest with the later levels still to play.
    level->JumpForestLevel();
}

}  // namespace app
