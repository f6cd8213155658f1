/*
 * Turns the first solid player collider found in the area on the host into a single WaitStartGame
 * call.
 */
#include "level/StartGameTrigger.h"

#include "engine/core/ComponentFields.h"
#include "engine/physics/Collider2D.h"
#include "frame/GameManager.h"
#include "frame/LogicManager.h"
#include "frame/ports/INetworkManager.h"
#include "player/PlayerController.h"

namespace game {
namespace {

const auto fields = engine::ComponentFields<StartGameTrigger>("StartGameTrigger")
    .Bool("isBossRush", &StartGameTrigger::isBossRush);

}  // namespace

void StartGameTrigger::OnTriggerStay2D(engine::Collider2D& other) {
    if (IsNetworkGuest() || hadTrigger || other.isTrigger()) return;
    if (!other.gameObject().GetComponentInChildren<PlayerController>(true)) return;
    // Set before the manager is looked up, because this hook runs again while the player stays;
    // the trigger is used up even if no LogicManager exists.
    hadTrigger = true;
    if (LogicManager* logic = GameManager::GetManager<LogicManager>()) logic->WaitStartGame(isBossRush);
}

}  // namespace game
