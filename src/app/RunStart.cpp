#include "app/RunStart.h"

#include <string>

#include "engine/core/ComponentFields.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/core/GameObject.h"
#include "engine/l10n/Localization.h"
#include "engine/ui/UIText.h"
#include "app/LocalInput.h"
#include "app/Session.h"
#include "engine/input/InputManager.h"
#include "frame/GameManager.h"
#include "frame/LogicManager.h"
#include "frame/ports/INetworkManager.h"
#include "level/LevelManager.h"

namespace app {
namespace {
const auto fields = engine::ComponentFields<RunStart>("RunStart");
}  // namespace

int& RunStart::LocalPlayers() {
    static int players = 1;
    return players;
}

void RunStart::Start() {
    GiveKeyboardAndMouseToPlayerOne(world().Singleton<engine::InputManager>());
}

void RunStart::Update() {
    if (started_ || game::IsNetworkGuest()) return;
    // The player is spawned on the session the game always starts; wait for it.
    engine::NetworkServer* server = LiveServer();
    if (!server || !game::IsClientsReady()) return;
    // A host that listens waits for its guest, whose player is made with the run's.
    const int guest = ReadyGuest();
    if (WaitsForGuest() && guest < 0) {
        if (!waitSaid_) {
            engine::Log::Info("RunStart: waiting for a guest to join on port {} before the run starts",
                              server->listenPort());
            ShowWaiting(server->listenPort());
        }
        waitSaid_ = true;
        readyFrames_ = 0;
        return;
    }
    if (waitSaid_) ShowWaiting(0);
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
    // Ponpon is the guest's, or player 2 on this machine.
    const bool second = guest >= 0 || LocalPlayers() > 1;
    if (!WaitsForGuest()) logic->localTeamSize = second ? 2 : 1;
    if (second && !logic->CreatePlayer(1, game::Character::player_ponpon, guest >= 0 ? guest : game::kNoConnection,
                                       engine::Vector3{1, 0, 0}))
        engine::Log::Error("RunStart: the second player could not be made");
    // Starts the run and loads the Forest with the later levels still to play.
    level->JumpForestLevel();
}

void RunStart::ShowWaiting(uint16_t port) {
    engine::GameObject* canvas = world().Find("Waiting");
    engine::Transform* text = canvas ? canvas->transform().Find("Text") : nullptr;
    if (!text) return;
    text->gameObject().SetActive(port != 0);
    auto* label = text->gameObject().GetComponent<engine::UIText>();
    if (!label || port == 0) return;
    std::string line = engine::L10n::Term("runstart_label_waitGuest");
    if (const auto at = line.find("{0}"); at != std::string::npos) line.replace(at, 3, std::to_string(port));
    label->SetText(line);
}

}  // namespace app
