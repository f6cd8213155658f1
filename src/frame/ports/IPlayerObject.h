#pragma once
// What the frame asks of a player creature (PlayerObject, in the player
// folder), beyond what every creature offers.

#include <optional>
#include <string>

#include "frame/ports/ICreature.h"

namespace game {

class IInteraction;

class IPlayerObject : public ICreature {
public:
    // Host set-up of the player creature; no id gives it a fresh one.
    virtual void Init(std::optional<int> id = std::nullopt) = 0;
    // Highlights the usable object (cancelling the current one); nothing
    // clears the highlight.
    virtual void UpdateInteraction(IInteraction* newItem) = 0;
    // The keyName of the current weapon (the first of the weapon list), or
    // the empty text when the player holds none.
    virtual std::string CurrentWeaponKeyName() const = 0;
    // Shows or hides the player's own interface on every peer.
    virtual void UIShow(bool isShow) = 0;
    // The game time of the player's last death; 0 if it has not died.
    virtual float DeadTime() const = 0;
    // The player cannot be hurt for that many seconds from now.
    virtual void CanNotBeHurtDuration(float duration) = 0;
};

}  // namespace game
