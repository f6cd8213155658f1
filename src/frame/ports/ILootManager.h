#pragma once
// What the frame asks of the loot service (LootManager, in the loot folder),
// which comes later in the build order than the frame. Fetch it with
// GameManager::GetManager<ILootManager>().

#include <memory>
#include <optional>

#include "engine/core/Math.h"
#include "frame/IManager.h"
#include "frame/data/GameTypes.h"
#include "frame/data/Json.h"

namespace engine {
class GameObject;
}

namespace game {

class ILootManager : public IManager {
public:
    // The multiplier on dropped cores: 1 outside hard modes.
    virtual float GetUpgradeCore() const = 0;
    virtual void SetUpgradeCore(float value) = 0;

    // The loot holders, one object per room cell under which that room's
    // loot objects hang. Puts the object under the holder of the cell
    // (making the holder when missing) at local scale 1.
    virtual void AddLootObject(engine::GameObject* lootObject, engine::Vector3Int pos) = 0;
    // Activates the holder of the cell, if there is one.
    virtual void OpenLootObject(engine::Vector3Int pos) = 0;
    // Deactivates every holder.
    virtual void CloseAllLootObject() = 0;
    // Destroys every holder and forgets them (on the host it tells the guest first).
    virtual void ClearLootObject() = 0;

    // A chest of the type from the pool, spawned, filled by its type, filed
    // as the room's loot and hidden on every peer; nothing while chests do
    // not exist yet.
    virtual engine::GameObject* GenerateChest(ChestType chestType, int offsetLevelMin, int offsetLevelMax, int coreCount,
                                              int addID) = 0;
    // Shows a chest made by GenerateChest on every peer with its sound, at
    // `position` or near a random living player; nothing without a chest.
    virtual void ShowChest(engine::GameObject* chest, std::optional<engine::Vector3> position) = 0;

    // The member "LootManager" of the saved run: loot upgrades and the loot list.
    virtual Json Serialize() const = 0;
    // A new detached loot manager built from that member (class-wide); a
    // record it cannot read throws.
    virtual std::unique_ptr<ILootManager> Deserialize(const Json& json) const = 0;
    // The live manager takes over what a detached one holds.
    virtual void LoadData(ILootManager& detached) = 0;
};

}  // namespace game
