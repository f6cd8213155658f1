#pragma once
// The fifth core manager: achievement goals and their progress.

#include "frame/IManager.h"

namespace game {

class AchievementManager : public IManager {
public:
    void Init() override;
    void Release() override;
    void Update() override;
};

}  // namespace game
