#pragma once
// The same-device join window: while it is shown every controller is the
// system player's, and each player claims one by pressing submit on it (a
// click claims the keyboard with the mouse). Claims fill the join widgets
// in order; once both players are in, a submit from either of them goes on
// to character select. Cancel pops the panel and gives every controller
// back to player 0. Controllers plugged in while it is shown stay unclaimed,
// so they can claim too.

#include <array>
#include <vector>

#include "engine/core/Object.h"
#include "ui/HBButton.h"
#include "ui/UIBase.h"
#include "ui/UIDeviceJoin.h"

namespace engine {
class Controller;
class InputPlayer;
class RectTransform;
}  // namespace engine

namespace game {

class UILocalMultiplay : public UIBase {
public:
    // One widget per player number.
    std::vector<engine::Ref<UIDeviceJoin>> joinList;
    // [0] while players are missing, [1] when all are in.
    std::array<engine::Ref<engine::GameObject>, 2> tipLabels;
    int maxPlayers = 2;
    // The panel that is animated.
    engine::Ref<engine::RectTransform> window;
    // For the pointer: cancels as the cancel action does.
    engine::Ref<HBButton> backButton;
    // The input players that joined, in join order.
    std::vector<engine::InputPlayer*> joinedPlayers;
    bool isCancel = false;

    void Init() override;
    // Nobody joined; the panel grows in; every controller to the system
    // player, whose claim bindings are switched on; new controllers stay unclaimed.
    void OnEnable() override;
    // Claim bindings off, new controllers placed as usual again, and what
    // the system player still holds goes to player 0.
    void OnDisable() override;
    void Update() override;
    void OnUICancel() override { CancelMultiplayer(); }

    // The next player number takes this controller (a game controller alone;
    // the keyboard or the mouse brings the other with it). Only logs once
    // every player has joined.
    void AssignNextPlayer(engine::Controller& controller);
    // Hides the window and starts character select for this device's players.
    void ConfirmPlayer();
    // No more input; the panel pops, then every controller goes to player 0
    // and the window hides.
    void CancelMultiplayer();
};

}  // namespace game
