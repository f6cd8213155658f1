#pragma once
// The fifth core manager: turns game events into achievements, kept on this
// machine through OtherPlatform. The rules run on every peer on which the
// events are raised; each peer keeps its own achievements.

#include <cstdint>
#include <memory>

#include "frame/IManager.h"
#include "frame/data/AchievementType.h"
#include "frame/events/GameEvents.h"
#include "frame/services/OtherPlatform.h"

namespace game {

class AchievementManager : public IManager {
public:
    // Creates the store and subscribes the seven event rules.
    void Init() override;
    void Release() override;
    void Update() override {}

    // The hub calls it when it opens; this platform has nothing to read.
    void ReadAchievementFromPlatform() {}

    bool GetAchievement(AchievementType type) const;
    uint32_t GetAchievementProgress(AchievementType type) const;
    void MakeAchievement(AchievementType type);
    void MakeAchievementProgressAdd(AchievementType type, uint32_t increaseValue);
    void MakeAchievementProgressTo(AchievementType type, uint32_t targetValue);
    void ResetAllAchievement();

    // Every death sequence, killed or not: the fruit counters and the bosses.
    void OnCreatureDeadBefore(CreatureDeadBeforeEvent& e);
    void OnGameOver(GameOverEvent& e);
    // A normal run's finish (a boss rush makes nothing).
    void OnGameClear(GameFinishEvent& e);
    void OnRevivePartnerEvent(RevivePartnerEvent& e);
    void OnLootRandomChest(LootRandomChestEvent& e);
    // The codex counts of weapons and enemies.
    void OnUnloackItem(UnlockItemEvent& e);
    // Coins picked up; those handed over by a player do not count.
    void OnPlayerLootGold(PlayerLootGoldEvent& e);

    std::unique_ptr<OtherPlatform> otherPlatform;
};

}  // namespace game
