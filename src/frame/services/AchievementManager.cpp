#include "frame/services/AchievementManager.h"

#include <memory>

namespace game {
namespace {
const ManagerClasses::Registration reg("AchievementManager", [] { return std::make_unique<AchievementManager>(); });
}

void AchievementManager::Init() {}
void AchievementManager::Release() {}
void AchievementManager::Update() {}

}  // namespace game
