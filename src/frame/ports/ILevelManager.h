#pragma once
// What the frame asks of the level flow (LevelManager, in the level folder),
// which comes later in the build order than the frame. Fetch it with
// GameManager::GetManager<ILevelManager>().

#include <memory>
#include <optional>

#include "frame/IManager.h"
#include "frame/data/GameTypes.h"
#include "frame/data/Json.h"

namespace game {

class RoomNode;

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

    // The member "LevelManager" of the saved run.
    virtual Json Serialize() const = 0;
    // A new detached level manager built from that member (class-wide: the
    // live one is not touched); a record it cannot read throws.
    virtual std::unique_ptr<ILevelManager> Deserialize(const Json& json) const = 0;
    // The live manager takes over what a detached one holds.
    virtual void LoadData(ILevelManager& detached) = 0;
};

}  // namespace game
