#include "loot/LootManager.h"

#include <memory>

namespace game {
namespace {
const ManagerClasses::Registration reg("LootManager", [] { return std::make_unique<LootManager>(); });
}

void LootManager::Init() {}
void LootManager::Release() {}
void LootManager::Update() {}

// The loot holders come with the loot issue.
void LootManager::AddLootObject(engine::GameObject*, engine::Vector3Int) {}
void LootManager::OpenLootObject(engine::Vector3Int) {}
void LootManager::CloseAllLootObject() {}
void LootManager::ClearLootObject() {}

Json LootManager::Serialize() const { return Json::object(); }
std::unique_ptr<ILootManager> LootManager::Deserialize(const Json&) const { return std::make_unique<LootManager>(); }
void LootManager::LoadData(ILootManager&) {}

}  // namespace game
