#include "frame/LogicManager.h"

#include <memory>

namespace game {
namespace {
const ManagerClasses::Registration reg("LogicManager", [] { return std::make_unique<LogicManager>(); });
}

void LogicManager::Init() {
    isPrepair = false;
    isPlaying = false;
    isGameOver = true;
}
void LogicManager::Release() {}
void LogicManager::Update() {}

}  // namespace game
