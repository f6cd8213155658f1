#pragma once
// A display slot that centres its goods sideways only, on the host: the
// look's pivot keeps the show point's height and its sorting order stays.

#include "loot/CenterShow.h"

namespace game {

class BottomCenterShow : public CenterShow {
public:
    void SetupShow(engine::GameObject* item) override;
};

}  // namespace game
