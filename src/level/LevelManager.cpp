#include "level/LevelManager.h"

#include <memory>

#include "frame/GameManager.h"

namespace game {
namespace {
const ManagerClasses::Registration reg("LevelManager", [] { return std::make_unique<LevelManager>(); });
}

LevelManager::LevelManager() = default;
LevelManager::~LevelManager() = default;
LevelManager* LevelManager::Get() { return GameManager::GetManager<LevelManager>(); }

void LevelManager::Init() {}
void LevelManager::Release() {}
void LevelManager::Update() {}

LevelCategory LevelManager::LevelType() const { return map ? map->levelType : LevelCategory::Basement; }
std::optional<RoomCategory> LevelManager::CurrentRoomCategory() const {
    if (!currentRoom) return std::nullopt;
    return currentRoom->type;
}
std::vector<RoomExit*> LevelManager::GetRoomExits() const { return exitList; }
void LevelManager::SetMap(std::unique_ptr<LevelMap> m) { map = std::move(m); }
void LevelManager::SetCurrentRoomNode(RoomNode* r) { currentRoom = r; }
void LevelManager::SetMonumentTimeTaskRecord(std::optional<Json> task) { monumentTimeTask = std::move(task); }
void LevelManager::LoadRoom(RoomNode*, RoomExitLocation) {}
void LevelManager::LoadRoom(engine::Vector3Int, RoomExitLocation) {}
RoomNode* LevelManager::LoadRoom(RoomCategory) { return nullptr; }
void LevelManager::LoadLevel(LevelCategory) {}
void LevelManager::LoadBridgeRoom() {}
void LevelManager::LoadEndRoom() {}
void LevelManager::LoadBossRush(std::function<void()>) {}
void LevelManager::GenerateMap(LevelCategory) {}
void LevelManager::GenerateBridgeMap(LevelCategory) {}
void LevelManager::GenerateEndMap() {}
void LevelManager::GenerateBossRushMap() {}
void LevelManager::GenerateBasementMap() {}
bool LevelManager::CanTravelTo(engine::Vector3Int, RoomExitLocation, std::string& refusal) const {
    refusal = "there is no level map";
    return false;
}
void LevelManager::ResetLevel() {}
void LevelManager::AddGameMode(std::shared_ptr<GameMode>) {}
void LevelManager::ResetGameMode() {}
void LevelManager::RepaintMap() {}
void LevelManager::UpdateMap() {}
void LevelManager::AddRoomExit(RoomExit*) {}
void LevelManager::RemoveRoomExit(RoomExit*) {}
void LevelManager::RegisterTask(ITask*) {}
bool LevelManager::UnregisterTask(ITask*) { return false; }
bool LevelManager::ContainTask(const ITask*) const { return false; }
void LevelManager::LockRoom() {}
void LevelManager::UnlockRoom() {}
void LevelManager::PlayerEnterRoom() {}
engine::Routine LevelManager::GuidePlayerCoroutine(RoomExit*) { co_return; }
void LevelManager::ShowAllMap() {}
void LevelManager::LostCurrentMap() {}
void LevelManager::ResetCurrentLevel() {}
void LevelManager::TryStartGame() {}
void LevelManager::JumpForestLevel() {}
void LevelManager::JumpDesertLevel() {}
void LevelManager::JumpSnowWorldLevel() {}
void LevelManager::JumpMushroomLevel() {}
void LevelManager::JumpFinalLevel() {}
Json LevelManager::Serialize() const { return Json::object(); }
std::unique_ptr<ILevelManager> LevelManager::Deserialize(const Json&) const { return std::make_unique<LevelManager>(); }
void LevelManager::LoadData(ILevelManager&) {}
void LevelManager::SetMapRecord(const Json*) {}
bool LevelManager::SetCurrentRoom(engine::Vector3Int) { return false; }
void LevelManager::ClearCurrentRoom() {}
void LevelManager::SetMonumentTimeTask(const Json*) {}
void LevelManager::ResetExploreStatus() {}
bool LevelManager::ExplorePos(engine::Vector3Int) { return false; }
bool LevelManager::SetExplore(engine::Vector3Int) { return false; }
bool LevelManager::SetLoad(engine::Vector3Int) { return false; }
bool LevelManager::SetLoadCorridor(engine::Vector3) { return false; }
void LevelManager::OnExitRoom(const ExitRoomEvent&) {}
void LevelManager::OnGamePrepair(const GamePrepairEvent&) {}
void LevelManager::OnGameEnd(const GameEndEvent&) {}
void LevelManager::InitRoom(const engine::Scene&, engine::LoadSceneMode) {}

}  // namespace game
