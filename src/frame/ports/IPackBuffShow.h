#pragma once
// The weapon-buff card view of the HUD (UIPackBuffShow, in the hud folder):
// a card's picture, its level mark and its lock mark. Pooled panels that
// show a card (the level-up panel over a player) carry one below their root
// and are found with GetComponentInChildren<IPackBuffShow>().

#include <string>

namespace game {

class IPackBuffShow {
public:
    virtual ~IPackBuffShow() = default;
    // Shows the card picture of `className`, the mark of `level` and, with
    // `isLock`, the lock mark. A class with no picture leaves the picture empty.
    virtual void UpdateView(const std::string& className, int level, bool isLock) = 0;
};

}  // namespace game
