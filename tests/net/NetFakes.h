#pragma once
// Stand-ins for what the session's calls reach in subsystems not built yet:
// the level flow with a small map, the window manager, the loot holders, weapon-buff cards with their
// reader and store, hub stations, a warning line, and screens bound to a player.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "frame/ports/IInventory.h"
#include "frame/ports/IWeaponBuffCard.h"
#include "level/LevelManager.h"
#include "loot/LootManager.h"
#include "net/SessionPorts.h"
#include "ui/UIManager.h"

namespace game::netfakes {

// A room of the little map: its cell, visited and explored flags and the
// steps to the rooms it is joined to.
struct Room {
    engine::Vector3Int pos;
    bool visited = false, explored = false;
    std::vector<engine::Vector3Int> connectDirs;
};

// The level flow: a map read from the map's record ("NodesValue" rooms with
// "Pos", "ConnectDirs", "HadLoad", "HadExplored"), the flags the session's
// calls change, and the travel rule over it.
struct Level : LevelManager {
    std::vector<std::string> calls;  // what the session asked, in order
    std::optional<std::vector<Room>> map;
    std::optional<engine::Vector3Int> current;
    bool isLost = false, roomLocked = false, cutscene = false;
    std::vector<std::pair<engine::Vector3Int, RoomExitLocation>> loaded;  // LoadRoom
    std::optional<Json> task;
    std::vector<std::string> modes;

    Room* Find(engine::Vector3Int pos);
    // A map as its record, for RpcSyncMap: rooms in a row along x, the
    // first `visited` of them visited.
    static Json Record(int rooms, int visited);

    bool CanTravelTo(engine::Vector3Int pos, RoomExitLocation location, std::string& refusal) const override;
    void LoadRoom(engine::Vector3Int pos, RoomExitLocation location) override;
    bool HasMap() const override { return map.has_value(); }
    void SetMapRecord(const Json* record) override;
    bool SetCurrentRoom(engine::Vector3Int pos) override;
    void ClearCurrentRoom() override;
    void SetMonumentTimeTask(const Json* record) override;
    void ResetExploreStatus() override;
    bool ExplorePos(engine::Vector3Int pos) override;
    bool SetExplore(engine::Vector3Int pos) override;
    bool SetLoad(engine::Vector3Int pos) override;
    bool SetLoadCorridor(engine::Vector3 midpoint) override;
    void RaiseRepaintEvent() override { calls.push_back("Repaint"); }
    void RaiseUpdateEvent() override { calls.push_back("Update"); }
    void ShowAllMap() override { calls.push_back("ShowAllMap"); }
    void LostCurrentMap() override;
    void ResetLevel() override { calls.push_back("ResetLevel"); }
    void AddGameMode(std::shared_ptr<GameMode> mode) override;
    // Any saved level state reads back as a fresh stand-in.
    std::unique_ptr<ILevelManager> Deserialize(const Json&) const override { return std::make_unique<Level>(); }
    void LoadData(ILevelManager&) override { calls.push_back("LoadData"); }
};

// The window manager: windows opened, charge bars shown.
struct UI : UIManager {
    std::vector<std::string> opened;
    std::vector<std::string> bars;
    std::vector<std::string>* journal = nullptr;  // also notes "open KEY" here when set
    void OpenUIWindow(const std::string& key) override {
        opened.push_back(key);
        if (journal) journal->push_back("open " + key);
    }
    void ShowAccumulatorBar(int id, ICreature*, float duration, int level, bool isDisplay) override;
    int EndAccumulatorBar(int id) override {
        bars.push_back("end " + std::to_string(id));
        return 0;
    }
};

// The loot holders.
struct Loot : LootManager {
    std::vector<std::string> calls;
    void AddLootObject(engine::GameObject* go, engine::Vector3Int pos) override;
    void OpenLootObject(engine::Vector3Int pos) override;
    void CloseAllLootObject() override { calls.push_back("CloseAll"); }
    void ClearLootObject() override { calls.push_back("Clear"); }
};

// A weapon-buff card: "BuffAddWeaponBuff(key,level,index)".
struct Card : IWeaponBuffCard {
    Card(std::string key, int level, int index) : key(std::move(key)), level(level), index(index) {}
    std::string key;
    int level, index;
    Json Serialize() const override;
    const std::string& BuffKey() const override { return key; }
    int Level() const override { return level; }
    int Index() const override { return index; }
    void SetIndex(int i) override { index = i; }
};

// A buff that is no card: "BuffHpUp(2)".
struct HpUp : IBuff {
    Json Serialize() const override { return Json("BuffHpUp(2)"); }
};

// Sets the buff reader: "BuffAddWeaponBuff" and "BuffHpUp" are the
// registered classes, every other name builds nothing.
void UseBuffReader();
// The text a peer sends for a card's text form.
std::string CardText(const std::string& form);

// The run's card store with the store's rules (equal cards of level 2 or
// less merge; otherwise the asked slot if empty, else the first empty one).
struct Store : IInventory {
    std::shared_ptr<IWeaponBuffCard> slots[kSlots];
    void Init() override {}
    void Release() override {}
    void Reset() override;
    Json Serialize() const override;
    void PutInBuff(std::shared_ptr<IWeaponBuffCard> card, int index) override;
    void TakeOutBuff(const IWeaponBuffCard* card) override;
    std::shared_ptr<IWeaponBuffCard> GetBuff(int index) const override;
    // "slot:key:level" for every filled slot.
    std::vector<std::string> Contents() const;
};

// Hub stations and a sale item; each counts its uses by player object.
struct Station : engine::Component {
    std::vector<std::string> usedBy;
    void Use(engine::GameObject* playerGO) { usedBy.push_back(playerGO ? playerGO->name() : "nothing"); }
};
struct NPC : Station, INPCCharacter {
    void ChangeCharacterInvoke(IPlayerObject* player) override;
    Character NpcCharacter() const override { return character; }
    Character character = Character::unknown;
};
struct Trainer : Station, IBodyIncreaser {
    void Train(engine::GameObject* playerGO) override { Use(playerGO); }
};
struct Gate : Station, IBossRushEntrance {
    void Fly(engine::GameObject* playerGO) override { Use(playerGO); }
};
struct SaleItem : Station, ISaleItem {
    void Sell(engine::GameObject* playerGO) override { Use(playerGO); }
    // The real goods check the command against their payments; the fake takes it.
    void BuyCommand(engine::GameObject* playerGO, bool, int) override { Use(playerGO); }
};

// An attack warning's line.
struct WarningLine : engine::Component, ILaserLine {
    float maxDistance = 5, fixedDistance = 2;
    void SetMaxDistance(float d) override { maxDistance = d; }
    void SetFixedDistance(float d) override { fixedDistance = d; }
};

// A screen bound to a player (HUD, aim display).
struct Display : engine::Component, IPlayerDisplay {
    IPlayerObject* player = nullptr;
    void Setup(IPlayerObject* p) override { player = p; }
};

}  // namespace game::netfakes
