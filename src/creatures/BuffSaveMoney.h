#pragma once
// Coins a weapon's hit effect stores in the creature it hits: every such hit
// adds its coins to the one held buff, and the creature spills them all in
// one drop as it dies. Text form "BuffSaveMoney(1)" is read; nothing is
// written back.

#include "creatures/Buff.h"

namespace game {

class BuffSaveMoney : public Buff {
public:
    // A drop of fewer coins than this is paid in single coins.
    static constexpr int kDropAloneBelow = 100;

    explicit BuffSaveMoney(int coins);
    int coin = 0;

    void Merge(Buff& sameBuff) override;
    void BeforeKilled() override;
};

}  // namespace game
