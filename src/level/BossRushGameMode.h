#pragma once
// The boss-rush modifier, owned by the run state machine and loaded while a
// boss rush is played.

#include "frame/GameMode.h"

namespace game {

class BossRushGameMode : public GameMode {
public:
    void Load() override;
    void Unload() override;
};

}  // namespace game
