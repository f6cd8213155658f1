#pragma once
// What the frame asks of the level flow (LevelManager, in the level folder),
// which comes later in the build order than the frame. Fetch it with
// GameManager::GetManager<ILevelManager>().

#include "frame/IManager.h"

namespace game {

class ILevelManager : public IManager {
public:
    // Makes the hub's one-room map current and tells the map screens.
    virtual void GenerateBasementMap() = 0;
    // At the next room set-up on the host, the players are rebuilt
    // (LogicManager::ResetPlayer) and every peer resets its card store.
    virtual void WaitResetGame() = 0;
};

}  // namespace game
