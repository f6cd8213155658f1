/*
 * Puts a health price before the chest's opening. Awake sets the price by run mode, the highlight
 * sends it along so that the peers' panels agree, and a use takes the health before StartOpening
 * hands over to the base chest.
 */
#include "loot/TreasureChestHurt.h"

#include "engine/core/ComponentFields.h"
#include "engine/net/RemoteCalls.h"
#include "frame/GameManager.h"
#include "frame/GlobalConstant.h"
#include "frame/LogicManager.h"
#include "frame/ports/IUIManager.h"
#include "player/PlayerObject.h"

namespace game {
namespace {

const bool registered = [] {
    engine::RegisterClientRpc("RpcUpdateHighlight", &TreasureChestHurt::RpcUpdateHighlightBody);
    return true;
}();

const auto fields = engine::ComponentFields<TreasureChestHurt>("TreasureChestHurt").Inherits<TreasureChest>();

}  // namespace

void TreasureChestHurt::Awake() {
    TreasureChest::Awake();
    auto* logic = GameManager::GetManager<LogicManager>();
    // Without a logic manager the price is 4, as outside heart mode.
    hpCost = logic && logic->IsHeartMode() ? 1 : 4;
}

void TreasureChestHurt::UpdateHighlight() {
    UpdateOutline();
    // The price travels with the call, so a guest shows the host's figure and not its own hpCost.
    Everyone("RpcUpdateHighlight", &TreasureChestHurt::RpcUpdateHighlightBody, !interactors.empty(), hpCost);
}

void TreasureChestHurt::RpcUpdateHighlightBody(bool isHighlight, int cost) {
    auto* ui = GameManager::GetManager<IUIManager>();
    if (!ui) return;
    const std::string key(GlobalConstant::KeyPanelPriceHp);
    if (isHighlight) ui->OpenUIPanel(key, this, InfoPosition(), UIPanelData(cost));
    else ui->CloseUIPanel(key, this);
}

void TreasureChestHurt::OnInteraction(IPlayerObject& target) {
    // Paid once: a second use in the same frame finds the chest opening.
    if (isOpening || hadOpen) return;
    auto* player = dynamic_cast<PlayerObject*>(&target);
    // UseHp stays last in the test because it takes the health: whatever else could stop the
    // opening has to be ruled out before it.
    if (!player || !player->UseHp(hpCost)) return;
    StartOpening();
}

}  // namespace game
