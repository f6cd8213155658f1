#include "loot/LootManager.h"

#include <memory>

namespace game {
namespace {
const ManagerClasses::Registration reg("LootManager", [] { return std::make_unique<LootManager>(); });
}

void LootManager::Init() {}
void LootManager::Release() {}
void LootManager::Update() {}

}  // namespace game
