#pragma once
// The eighth core manager: the platform's services (analytics, platform achievements).

#include "frame/IManager.h"

namespace game {

class PlatformManager : public IManager {
public:
    void Init() override;
    void Release() override;
    void Update() override;
};

}  // namespace game
