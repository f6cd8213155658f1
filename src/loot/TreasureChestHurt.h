#pragma once
// The chest that costs health to open: 4 hit points, or 1 in heart mode.
// Highlighting shows the health price; a player who cannot pay leaves it
// closed and usable, and a chest once paid for takes no second payment.

#include "loot/TreasureChest.h"

namespace game {

class TreasureChestHurt : public TreasureChest {
public:
    int hpCost = 4;

    void Awake() override;
    void UpdateHighlight() override;
    void OnInteraction(IPlayerObject& target) override;

    void RpcUpdateHighlightBody(bool isHighlight, int hpCost);
};

}  // namespace game
