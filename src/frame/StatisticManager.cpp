#include "frame/StatisticManager.h"

#include <memory>

namespace game {
namespace {
const ManagerClasses::Registration reg("StatisticManager", [] { return std::make_unique<StatisticManager>(); });
}

void StatisticManager::Init() {}
void StatisticManager::Release() {}
void StatisticManager::Update() {}

}  // namespace game
