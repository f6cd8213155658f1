#include "level/LevelManager.h"

#include <memory>

namespace game {
namespace {
const ManagerClasses::Registration reg("LevelManager", [] { return std::make_unique<LevelManager>(); });
}

void LevelManager::Init() {}
void LevelManager::Release() {}
void LevelManager::Update() {}

void LevelManager::GenerateBasementMap() {}
void LevelManager::WaitResetGame() {}

}  // namespace game
