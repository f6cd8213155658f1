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
RoomNode* LevelManager::CurrentRoom() const { return nullptr; }
LevelCategory LevelManager::LevelType() const { return LevelCategory::Basement; }
std::optional<RoomCategory> LevelManager::CurrentRoomCategory() const { return std::nullopt; }
Json LevelManager::Serialize() const { return Json::object(); }
std::unique_ptr<ILevelManager> LevelManager::Deserialize(const Json&) const { return std::make_unique<LevelManager>(); }
void LevelManager::LoadData(ILevelManager&) {}

}  // namespace game
