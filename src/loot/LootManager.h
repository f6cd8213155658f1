#pragma once
// The fourth core manager: the loot service. It owns the run's weapon pool
// and loot level and makes every kind of loot on request of chests, bosses,
// shops, sellers and rooms: level weapons with their initial star, boss
// weapons, items, the weighted compose loot, weapon-buff items, pets,
// monument items and treasure chests. It turns drop requests and kills into
// coins and cores, keeps the loot generated in each room in that room's
// holder while the players are elsewhere, and writes and reads the loot
// member of the saved run.
//
// Every generator runs on the host, spawns what it makes on the network and
// returns it (nothing, logged, when it has nothing to make it from). The
// guest's service only follows the host's holder calls.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "frame/data/ConfigDefines.h"
#include "frame/events/EventDispatcher.h"
#include "frame/events/GameEvents.h"
#include "frame/ports/ILootManager.h"

namespace engine {
class GameObject;
struct Template;
class Transform;
}  // namespace engine

namespace game {

class Config;
class DataManager;
class RoomNode;
class TreasureChest;
class Weapon;

// The loot kinds of the save record, as written.
enum class LootType : int32_t { Unknown = 0, ID = 1, Pet = 2, Weapon = 3, WeaponBuff = 4, Chest = 5, HBBoy = 6 };
// The kinds a map room shows an icon for.
enum class LootTipType : int32_t { Chest = 0, Weapon = 1, WeaponBuff = 2, Monument = 3, Heal = 4, Pet = 5 };

class LootManager : public ILootManager {
public:
    // The ceiling of a product, taken in float so that 1.2f x 35 gives 42
    // (widened to double it would be 42.0000017, and 43).
    static int CeilProduct(float multiplier, int value);
    // A whole number of the record (the run file keeps every number as a
    // double), or nothing when the node is not one or is out of int range.
    static std::optional<int> WholeNumber(const Json& node);

    LootManager();
    ~LootManager() override;
    LootManager(const LootManager&) = delete;
    LootManager& operator=(const LootManager&) = delete;

    void Init() override;
    void Release() override;
    void Update() override;

    // Start and end of every run: level 1, the multipliers from the player
    // count, a fresh monument pool, no room loot. The weapon and pet pools
    // and lastIndex carry over.
    void Reset();
    int LootLevel() const override { return upgradeLoot; }
    void SetLootLevel(int value) override;
    float GetUpgradeCore() const override { return UpgradeCore; }
    void SetUpgradeCore(float value) override { UpgradeCore = value; }
    float GetUpgradeMoney() const override { return UpgradeMoney; }
    void SetUpgradeMoney(float value) override { UpgradeMoney = value; }

    // --- weapons -----------------------------------------------------------------------------
    using WeaponEntry = std::pair<int, int>;  // weapon id, rarity
    void ResetWeaponLoot();
    // The pool entries passing the filter; an empty answer refills the pool
    // once ("武器库重洗牌") and asks again.
    std::vector<WeaponEntry> GetWeapons(const std::function<bool(int id, int rarity)>& filter);
    // A weapon: the extra one (by its rules) or a pool pick in the loot
    // level's window, with its initial star, filed as room loot.
    Weapon* GenerateLevelWeapon(int minOffsetLevel, int maxOffsetLevel, int extraId);
    // The same, made floor loot.
    Weapon* GenerateWeaponLoot(int offsetLevelMin, int offsetLevelMax, int addID);
    // An unlocked boss-rush weapon of the level's band; the pool is untouched.
    Weapon* GenerateBossWeapon(LevelCategory level);
    // The window of rarities of a pool pick at the current loot level.
    std::pair<int, int> RarityWindow(int minOffsetLevel, int maxOffsetLevel) const;

    // --- items -------------------------------------------------------------------------------
    engine::GameObject* GenerateItem(int lootId) override;
    void EnableLoot(engine::GameObject* go) override { MakeFloorLoot(go); }
    engine::GameObject* GenerateItem(const std::string& prefabName, bool isLoot);
    engine::GameObject* GenerateCandyOrShield();
    // Weighted among the slot item, a weapon-buff item and a pet; the kind
    // drawn last time cannot come again unless it was the weapon-buff item.
    engine::GameObject* GenerateComposeLoot();
    engine::GameObject* GenerateChestWeaponBuffItem();
    engine::GameObject* GenerateChestWeaponBuffItem(const std::string& key);
    void ResetPets();
    engine::GameObject* GenerateChestPet(bool isLoot);
    engine::GameObject* GenerateChestPet(const std::string& key, bool isLoot);
    // The monument pool holds item template names ("Item/" + name) of the
    // asset "Item/MonumentItemData".
    void ResetMonumentItem();
    std::vector<std::string> GetNewMonumentItems() const;
    engine::GameObject* GenerateMonumentItem(const std::function<bool(const std::string&)>& filter, bool canLoot);

    // --- chests ------------------------------------------------------------------------------
    engine::GameObject* GenerateChest(ChestType chestType, int offsetLevelMin, int offsetLevelMax, int coreCount,
                                      int addID) override;
    void ShowChest(engine::GameObject* chest, std::optional<engine::Vector3> pos) override;

    // --- coins and cores (host) -------------------------------------------------------------------
    void DropCoin(int value, engine::Vector2 pos, std::optional<engine::Vector2> direction = std::nullopt,
                  bool isDropFromPlayer = false, bool isDropAlone = false, bool isDropFixed = false);
    void DropCore(int value, engine::Vector2 pos, std::optional<engine::Vector2> direction = std::nullopt);
    void OnCoinDrop(CoinDropEvent& e);
    void OnCoreDrop(CoreDropEvent& e);
    void OnMonsterDeadBefore(CreatureDeadBeforeEvent& e);
    void OnGamePrepair(GamePrepairEvent& e);
    void OnGameEnd(GameEndEvent& e);

    // --- room holders ------------------------------------------------------------------------
    void AddLootObject(engine::GameObject* lootObject) override;
    void AddLootObject(engine::GameObject* lootObject, engine::Vector3Int pos) override;
    // Out of the holders' keeping: kept across scene loads as a root object
    // (isDontDestroy), or bound to the current scene again.
    void RemoveLootObject(engine::GameObject* lootObject, bool isDontDestroy);
    void ClearLootObject() override;
    void OpenLootObject(engine::Vector3Int pos) override;
    void CloseAllLootObject() override;
    // The kinds of loot lying in a room, in tip order.
    std::vector<LootTipType> GetLootTipTypes(const RoomNode* node) const;
    std::vector<LootTipType> GetLootTipTypes(engine::Vector3Int pos) const;
    // The holder of a room cell, or nothing.
    engine::Transform* Holder(engine::Vector3Int pos) const;
    engine::Transform* lootParentTransform() const;

    // --- save record -------------------------------------------------------------------------
    Json Serialize() const override;
    std::unique_ptr<ILootManager> Deserialize(const Json& json) const override;
    // Class-wide Deserialize.
    static std::unique_ptr<LootManager> Read(const Json& json);
    void LoadData(ILootManager& detached) override;
    Json SerializeLootList(engine::Vector3Int key, engine::Transform& holder) const;
    static Json SerializeLoot(engine::GameObject& object);
    engine::Transform* DeserializeLootList(const Json& json);
    // One stored loot object rebuilt (and moved to its position), or nothing,
    // logged, when it cannot be.
    engine::GameObject* DeserializeLoot(const Json& json);

    // --- fields ------------------------------------------------------------------------------
    int upgradeLoot = 1;
    float UpgradeMoney = 1;
    float UpgradeCore = 1;
    bool IsMoneyFlashOut = false;
    engine::Ref<engine::GameObject> lootParent;
    // Room cell to holder, in the order the holders were made.
    std::vector<std::pair<engine::Vector3Int, engine::Ref<engine::GameObject>>> lootList;
    // The weapon pool in table order.
    std::vector<WeaponEntry> weaponList;
    int lastIndex = 0;
    float addBuffCountRateAdd = 2;
    std::vector<PetDefine> pets;
    std::vector<std::string> monumentItemList;

private:
    // Spawned on the network when this peer hosts.
    static void Spawn(engine::GameObject* go);
    static const DataManager* Data();
    // The static tables, or nothing before they are read.
    static const Config* Tables();
    // An object of the template, spawned and filed as room loot.
    engine::GameObject* MakeRoomLoot(const engine::Template& prefab);
    // Made floor loot: its LootObject switched on.
    static void MakeFloorLoot(engine::GameObject* go);
    engine::Transform* MakeLootParent();
    // ClearLootObject's work; Reset uses it too.
    void ClearHolders();
    void RemoveLootParent();

    EventDispatcher::Subscription onMonsterDeadBefore_, onCoinDrop_, onCoreDrop_, onGamePrepair_, onGameEnd_;
    // While a saved record is being read, generators file nothing under the
    // live room and send nothing: what they make belongs to the holder read.
    bool isReading_ = false;
    // Made by Read and not yet taken over: its holders go with it.
    bool isDetached_ = false;
    // Read found a loot record at all; without one LoadData changes nothing.
    bool hasRecord_ = true;
};

// The boss award mascot (made later in the build) marks itself with this, so
// that room loot saves it as type 6 and restores it from the pool "HBboy".
class IHBboyLoot {
public:
    virtual ~IHBboyLoot() = default;
};

}  // namespace game
