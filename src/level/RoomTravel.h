#pragma once
// The rules of travel on the map page, as the host checks a request to
// load a room (ILevelManager::CanTravelTo): the players may go to a room
// they have visited, other than the current one, reachable from it over
// visited rooms, while the map is not lost, no room task holds the current
// room and no cut-scene plays; they enter it on the side of the path's
// second-last room that faces it.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "frame/data/GameTypes.h"

namespace game {

struct RoomTravel {
    // What the rules read of the level flow.
    struct View {
        bool hasMap = false;
        bool isLost = false;      // LevelMap.IsLock
        bool roomLocked = false;  // a room task holds the current room
        bool cutscenePlaying = false;
        std::optional<engine::Vector3Int> current;
        std::function<bool(engine::Vector3Int)> isRoom;
        std::function<bool(engine::Vector3Int)> isVisited;  // RoomNode.HadLoad
        // The rooms from the current room to the cell, both included, over
        // visited rooms (LevelMap.GetShortestPath with a visited filter), or
        // none when it cannot be reached.
        std::function<std::optional<std::vector<engine::Vector3Int>>(engine::Vector3Int)> visitedPath;
    };

    // True when the travel is allowed; otherwise false with the reason.
    static bool Check(const View& view, engine::Vector3Int pos, RoomExitLocation location, std::string& refusal);
};

}  // namespace game
