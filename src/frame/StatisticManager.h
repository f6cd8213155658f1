#pragma once
// The seventh core manager: counts of the current run.

#include <string>
#include <vector>

#include "frame/IManager.h"

namespace game {

class StatisticManager : public IManager {
public:
    void Init() override;
    void Release() override;
    void Update() override;

    float oncePlayTime = 0;
    int onceKill = 0;
    int onceGold = 0;  // coins picked up in this run (not those thrown by players)
    int onceCore = 0;  // cores picked up in this run
    std::vector<std::string> bossKeyList;
};

}  // namespace game
