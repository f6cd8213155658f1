#pragma once
// The seventh core manager: counts of the current run (play time, monsters
// killed, coins and cores picked up, bosses defeated), reset when a run
// starts and carried by the saved run as its member "StatisticManager".

#include <memory>
#include <string>
#include <vector>

#include "frame/events/GameEvents.h"
#include "frame/IManager.h"
#include "frame/data/Json.h"

namespace game {

class StatisticManager : public IManager {
public:
    // Resets the counters and subscribes to the loot, death and run-start events.
    void Init() override;
    void Release() override;
    // Adds the frame's scaled time step (nothing while time is stopped); the
    // clock runs in the hub too, and the next run start resets it.
    void Update() override;

    void Reset();
    void GetOnceData(float& playTime, int& kill, int& gold, int& core) const;
    std::vector<std::string> GetBossKeys() const { return bossKeyList; }

    // The saved form: "OncePlayTime", "OnceKill", "OnceGold", "OnceCore", "BossKeyList".
    Json Serialize() const;
    // A detached manager filled from the saved form; missing members read as 0 or nothing.
    static std::unique_ptr<StatisticManager> Deserialize(const Json& json);
    // Takes over the counters and the boss list of a detached manager.
    void LoadData(StatisticManager& manager);

    void OnGameStart(GameStartEvent& e);
    // Coins handed over by a player are not counted.
    void OnPlayerLootGold(PlayerLootGoldEvent& e);
    void OnPlayerLootCore(PlayerLootCoreEvent& e);
    // Every monster that goes through the death sequence counts, killed or not.
    void OnCreatureDeadBefore(CreatureDeadBeforeEvent& e);

    float oncePlayTime = 0;
    int onceKill = 0;
    int onceGold = 0;  // coins picked up in this run (not those thrown by players)
    int onceCore = 0;  // cores picked up in this run
    std::vector<std::string> bossKeyList;  // a boss killed twice is listed twice
};

}  // namespace game
