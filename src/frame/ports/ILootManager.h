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

    // The multiplier on dropped coins (not on coins a player drops).
    virtual float GetUpgradeMoney() const = 0;
    virtual void SetUpgradeMoney(float value) = 0;

    // The loot level, 1 to 4: what rarities the generated weapons have.
    // Set values are clamped into that range; boss and arena rewards raise it.
    virtual int LootLevel() const = 0;
    virtual void SetLootLevel(int value) = 0;

    // The loot holders, one object per room cell under which that room's
    // loot objects hang. Host: files the object under the current room's
    // holder and tells every guest; nothing without a current room.
    virtual void AddLootObject(engine::GameObject* lootObject) = 0;
    // Puts the object under the holder of the cell (making the holder when
    // missing) at local scale 1.
    virtual void AddLootObject(engine::GameObject* lootObject, engine::Vector3Int pos) = 0;
    // Activates the holder of the cell, if there is one.
    virtual void OpenLootObject(engine::Vector3Int pos) = 0;
    // Deactivates every holder.
    virtual void CloseAllLootObject() = 0;
    // Destroys every holder and forgets them (on the host it tells the guest first).
    virtual void ClearLootObject() = 0;

    // A chest of the type from the pool, spawned, filled by its type, filed
    // as the room's loot and hidden on every peer (host). Its ITreasureChest
    // takes further loot (a boss's mascot).
    virtual engine::GameObject* GenerateChest(ChestType chestType, int offsetLevelMin, int offsetLevelMax, int coreCount,
                                              int addID) = 0;
    // Shows a chest made by GenerateChest on every peer with its sound, at
    // `position` or near a random living player; nothing without a chest.
    virtual void ShowChest(engine::GameObject* chest, std::optional<engine::Vector3> position) = 0;

    // The item, weapon or pet of a table ID, spawned and filed as room loot;
    // nullptr (logged) for an ID without a template.
    virtual engine::GameObject* GenerateItem(int lootId) = 0;
    // Makes a generated object floor loot (its loot component enabled).
    virtual void EnableLoot(engine::GameObject* go) = 0;

    // The member "LootManager" of the saved run: loot upgrades and the loot list.
    virtual Json Serialize() const = 0;
    // A new detached loot manager built from that member (class-wide). It
    // never throws and always gives a manager: an entry that cannot be
    // rebuilt is skipped and logged, bad numbers are replaced by their
    // defaults, and a missing member gives one with no room loot, so the
    // rest of the saved run still loads.
    virtual std::unique_ptr<ILootManager> Deserialize(const Json& json) const = 0;
    // The live manager takes over what a detached one holds.
    virtual void LoadData(ILootManager& detached) = 0;
};

}  // namespace game
