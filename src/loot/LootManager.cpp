#include "loot/LootManager.h"

#include <memory>

namespace game {
namespace {
const ManagerClasses::Registration reg("LootManager", [] { return std::make_unique<LootManager>(); });
}

void LootManager::Init() {}
void LootManager::Release() {}
void LootManager::Update() {}

Json LootManager::Serialize() const { return Json::object(); }
std::unique_ptr<ILootManager> LootManager::Deserialize(const Json&) const { return std::make_unique<LootManager>(); }
void LootManager::LoadData(ILootManager&) {}

}  // namespace game
