/*
 * Shows and hides the hint straight from the trigger callbacks, keeping no state of its own.
 */
#include "frame/services/TutorialStep.h"

#include "engine/core/ComponentFields.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "frame/ports/INetworkManager.h"

namespace game {
namespace {
const auto fields = engine::ComponentFields<TutorialStep>("TutorialStep").Ref("tipUI", &TutorialStep::tipUI);
}  // namespace

void TutorialStep::OnTriggerEnter2D(engine::Collider2D& other) {
    if (other.isTrigger() || IsNetworkGuest()) return;
    if (engine::GameObject* tip = tipUI.get()) tip->SetActive(true);
}

void TutorialStep::OnTriggerExit2D(engine::Collider2D& other) {
    // No guest check here: hiding a hint that was never shown on this peer changes nothing
    // visible.
    if (other.isTrigger()) return;
    if (engine::GameObject* tip = tipUI.get()) tip->SetActive(false);
}

}  // namespace game
