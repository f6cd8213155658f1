#include "ui/TipScene.h"

#include "frame/ports/ISceneStorageManager.h"
#include "frame/services/SceneTransition.h"

namespace game {

void TipScene::Load() {
    static const std::string kScene = "TipScene";
    if (ISceneStorageManager* storage = ISceneStorageManager::SharedInstance()) {
        storage->LoadNewScene(kScene, nullptr);
        return;
    }
    if (SceneTransition* fade = SceneTransition::Instance()) fade->LoadScene(kScene);
}

std::vector<TipType> TipsAfterWin(int degree, int passCount) {
    if (passCount != 1) return {};
    switch (degree) {
        case 0: return {TipType::HardModeOpen};
        case 3: return {TipType::HardModeMore, TipType::BossRushOpen};
        case 6: return {TipType::HardModeMore};
        default: return {};
    }
}

}  // namespace game
