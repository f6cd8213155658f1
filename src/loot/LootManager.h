#pragma once
// The fourth core manager: the loot service (weapon pool, drops, chests).

#include "frame/ports/ILootManager.h"

namespace game {

class LootManager : public ILootManager {
public:
    void Init() override;
    void Release() override;
    void Update() override;

    float GetUpgradeCore() const override { return UpgradeCore; }
    void SetUpgradeCore(float value) override { UpgradeCore = value; }
    void AddLootObject(engine::GameObject* lootObject, engine::Vector3Int pos) override;
    void OpenLootObject(engine::Vector3Int pos) override;
    void CloseAllLootObject() override;
    void ClearLootObject() override;
    engine::GameObject* GenerateChest(ChestType, int, int, int, int) override { return nullptr; }
    void ShowChest(engine::GameObject*, std::optional<engine::Vector3>) override {}
    Json Serialize() const override;
    std::unique_ptr<ILootManager> Deserialize(const Json& json) const override;
    void LoadData(ILootManager& detached) override;

    // The multiplier on dropped cores; written by the run state machine.
    float UpgradeCore = 1;
};

}  // namespace game
