#pragma once
// The developer test button of the player HUD: present only in test mode,
// it toggles the developer test window. It is made with each player's HUD,
// so it shows once test mode was switched on before the players were made;
// one made earlier stays hidden.

#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

namespace game {

class MoblieTestButton : public engine::Component, public engine::IPointerDownHandler {
public:
    // Hides its object unless test mode is on.
    void Awake() override;
    // Toggles the developer test window.
    void OnPointerDown(engine::PointerEventData& e) override;
};

}  // namespace game
