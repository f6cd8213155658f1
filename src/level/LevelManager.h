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
    Json Serialize() const override;
    std::unique_ptr<ILevelManager> Deserialize(const Json& json) const override;
    void LoadData(ILevelManager& detached) override;
};

}  // namespace game
