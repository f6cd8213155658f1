#pragma once
// What the frame and the session ask of the level flow (LevelManager, in the
// level folder), which comes later in the build order than both. Fetch it
// with GameManager::GetManager<ILevelManager>().
//
// The level map travels whole as its JSON record (LevelMap.Serialize) and
// its flags change one by one; on the host the setters below send their
// broadcast, on the guest (where the session's bodies call them) they only
// store.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "frame/GameMode.h"
#include "frame/IManager.h"
#include "frame/data/GameTypes.h"
#include "frame/data/Json.h"

namespace game {

class RoomNode;
class ITask;

class ILevelManager : public IManager {
public:
    // Makes the hub's one-room map current and tells the map screens.
    virtual void GenerateBasementMap() = 0;
    // At the next room set-up on the host, the players are rebuilt
    // (LogicManager::ResetPlayer) and every peer resets its card store.
    virtual void WaitResetGame() = 0;
    // The room the players are in, or nothing.
    virtual RoomNode* CurrentRoom() const = 0;
    // The theme of the current level map; Basement when there is no map (the hub).
    virtual LevelCategory LevelType() const = 0;
    // The category of the room the players are in; nothing without a room.
    virtual std::optional<RoomCategory> CurrentRoomCategory() const = 0;

    // --- travel on the map (host) ------------------------------------------
    // Whether the players may travel to the room at `pos`, entering it on
    // `location`, by the rules of the map page: a map that is not lost, no
    // room task holding the current room and no cut-scene, a room other than
    // the current one, reachable over visited rooms, and `location` the side
    // of the path's second-last room that faces it. False, with the reason in
    // `refusal`, otherwise (and always while there is no map).
    virtual bool CanTravelTo(engine::Vector3Int pos, RoomExitLocation location, std::string& refusal) const = 0;
    // Travels to the room at `pos`, entering on `location`; nothing while a
    // scene is loading or for a cell that is no room.
    virtual void LoadRoom(engine::Vector3Int pos, RoomExitLocation location) = 0;
    // Loads the map's last room of that kind; nothing (logged) without a map,
    // nullptr when the map has none.
    virtual RoomNode* LoadRoom(RoomCategory type) = 0;
    // A developer jump: starts the run if needed, queues `rest`, loads `level`.
    virtual void JumpLevel(std::vector<LevelCategory> rest, LevelCategory level) = 0;

    // --- the map and its flags -----------------------------------------------
    virtual bool HasMap() const = 0;
    // Replaces the map with the one the record describes (LevelMap.Deserialize),
    // or with none.
    virtual void SetMapRecord(const Json* record) = 0;
    // The current room becomes the map's room at `pos`; false (nothing
    // changes) when the map has no room there.
    virtual bool SetCurrentRoom(engine::Vector3Int pos) = 0;
    virtual void ClearCurrentRoom() = 0;
    // The running monument time task from its record, or none.
    virtual void SetMonumentTimeTask(const Json* record) = 0;
    // Every room and corridor unexplored and not loaded.
    virtual void ResetExploreStatus() = 0;
    // The room and its connected neighbours and the corridors between them
    // become explored; false when the map has no room at `pos`.
    virtual bool ExplorePos(engine::Vector3Int pos) = 0;
    // One room's explored flag, one room's and one corridor's loaded flag;
    // false when the map has no such room or corridor.
    virtual bool SetExplore(engine::Vector3Int pos) = 0;
    virtual bool SetLoad(engine::Vector3Int pos) = 0;
    virtual bool SetLoadCorridor(engine::Vector3 midpoint) = 0;
    // Raises the map repaint event (map and monument time task) and the map
    // update event (map and current room).
    virtual void RaiseRepaintEvent() = 0;
    virtual void RaiseUpdateEvent() = 0;
    // Every room and corridor counts as explored (the maps' shared flag).
    virtual void ShowAllMap() = 0;
    // The map is lost: it no longer offers travel.
    virtual void LostCurrentMap() = 0;
    // Free-shop and weapon-discount flags off, game modes reset.
    virtual void ResetLevel() = 0;
    // Adds the mode to the level's list and loads every listed mode not loaded.
    virtual void AddGameMode(std::shared_ptr<GameMode> mode) = 0;

    // --- room tasks (host) ---------------------------------------------------------
    // Registers a task of the loaded room; the first one closes the exits and
    // raises LockRoomEvent. A task already registered is refused (logged).
    virtual void RegisterTask(ITask* task) = 0;
    // Removes the task; false when it was not registered. Removing the last
    // one opens the exits that are not locked down and raises UnlockRoomEvent.
    virtual bool UnregisterTask(ITask* task) = 0;
    virtual bool ContainTask(const ITask* task) const = 0;

    // --- saved run ---------------------------------------------------------------
    // The member "LevelManager" of the saved run.
    virtual Json Serialize() const = 0;
    // A new detached level manager built from that member (class-wide: the
    // live one is not touched); a record it cannot read throws.
    virtual std::unique_ptr<ILevelManager> Deserialize(const Json& json) const = 0;
    // The live manager takes over what a detached one holds.
    virtual void LoadData(ILevelManager& detached) = 0;
};

}  // namespace game
