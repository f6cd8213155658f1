#pragma once
// The third core manager: the level flow (maps, rooms, travel, run modes).

#include "frame/ports/ILevelManager.h"

namespace game {

class LevelManager : public ILevelManager {
public:
    void Init() override;
    void Release() override;
    void Update() override;

    void GenerateBasementMap() override;
    void WaitResetGame() override;
    RoomNode* CurrentRoom() const override;
    LevelCategory LevelType() const override;
    std::optional<RoomCategory> CurrentRoomCategory() const override;

    bool CanTravelTo(engine::Vector3Int pos, RoomExitLocation location, std::string& refusal) const override;
    void LoadRoom(engine::Vector3Int pos, RoomExitLocation location) override;
    bool HasMap() const override;
    void SetMapRecord(const Json* record) override;
    bool SetCurrentRoom(engine::Vector3Int pos) override;
    void ClearCurrentRoom() override;
    void SetMonumentTimeTask(const Json* record) override;
    void ResetExploreStatus() override;
    bool ExplorePos(engine::Vector3Int pos) override;
    bool SetExplore(engine::Vector3Int pos) override;
    bool SetLoad(engine::Vector3Int pos) override;
    bool SetLoadCorridor(engine::Vector3 midpoint) override;
    void RaiseRepaintEvent() override;
    void RaiseUpdateEvent() override;
    void ShowAllMap() override;
    void LostCurrentMap() override;
    void ResetLevel() override;
    void AddGameMode(std::shared_ptr<GameMode> mode) override;
    Json Serialize() const override;
    std::unique_ptr<ILevelManager> Deserialize(const Json& json) const override;
    void LoadData(ILevelManager& detached) override;
};

}  // namespace game
