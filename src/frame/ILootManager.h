#pragma once
// What the frame asks of the loot service (LootManager, in the loot folder),
// which comes later in the build order than the frame. Fetch it with
// GameManager::GetManager<ILootManager>().

#include "frame/IManager.h"

namespace game {

class ILootManager : public IManager {
public:
    // The multiplier on dropped cores: 1 outside hard modes.
    virtual float GetUpgradeCore() const = 0;
    virtual void SetUpgradeCore(float value) = 0;
};

}  // namespace game
