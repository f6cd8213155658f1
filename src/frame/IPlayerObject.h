#pragma once
// What the frame asks of a player creature (PlayerObject, in the player
// folder), beyond what every creature offers.

#include <optional>

#include "frame/ICreature.h"

namespace game {

class IInteraction;

class IPlayerObject : public ICreature {
public:
    // Host set-up of the player creature; no id gives it a fresh one.
    virtual void Init(std::optional<int> id = std::nullopt) = 0;
    // Highlights the usable object (cancelling the current one); nothing
    // clears the highlight.
    virtual void UpdateInteraction(IInteraction* newItem) = 0;
};

}  // namespace game
