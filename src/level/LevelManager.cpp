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

// The level map comes with the level issue; until then there is no map, so
// travel is refused and every map flag finds no room.
bool LevelManager::CanTravelTo(engine::Vector3Int, RoomExitLocation, std::string& refusal) const {
    refusal = "there is no level map";
    return false;
}
void LevelManager::LoadRoom(engine::Vector3Int, RoomExitLocation) {}
bool LevelManager::HasMap() const { return false; }
void LevelManager::SetMapRecord(const Json*) {}
bool LevelManager::SetCurrentRoom(engine::Vector3Int) { return false; }
void LevelManager::ClearCurrentRoom() {}
void LevelManager::SetMonumentTimeTask(const Json*) {}
void LevelManager::ResetExploreStatus() {}
bool LevelManager::ExplorePos(engine::Vector3Int) { return false; }
bool LevelManager::SetExplore(engine::Vector3Int) { return false; }
bool LevelManager::SetLoad(engine::Vector3Int) { return false; }
bool LevelManager::SetLoadCorridor(engine::Vector3) { return false; }
void LevelManager::RaiseRepaintEvent() {}
void LevelManager::RaiseUpdateEvent() {}
void LevelManager::ShowAllMap() {}
void LevelManager::LostCurrentMap() {}
void LevelManager::ResetLevel() {}
void LevelManager::AddGameMode(std::shared_ptr<GameMode>) {}
Json LevelManager::Serialize() const { return Json::object(); }
std::unique_ptr<ILevelManager> LevelManager::Deserialize(const Json&) const { return std::make_unique<LevelManager>(); }
void LevelManager::LoadData(ILevelManager&) {}

}  // namespace game
