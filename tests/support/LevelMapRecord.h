#pragma once
// A level map's saved record in the level map's JSON form (members in their
// order: rooms with cell, kind, indices, connections, scene and flags;
// corridors with midpoint, direction and flags), as RpcSyncMap carries it.
// For tests and benchmarks while the level map itself does not exist.

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "frame/data/Json.h"

namespace testing_support {

struct MapRoom {
    engine::Vector3Int pos;
    int type = 0;  // RoomCategory
    int mainIndex = 0;
    std::vector<engine::Vector3Int> connectDirs;
    std::string sceneName;
    bool visited = false, explored = false;
};

struct MapCorridor {
    engine::Vector3 pos;  // the midpoint of the two rooms
    int direction = 0;    // 0 left-right, 1 up-down
    bool visited = false, explored = false;
};

inline game::Json CellRecord(engine::Vector3Int c) { return game::Json::array({c.x, c.y, c.z}); }

inline game::Json LevelMapRecord(const std::vector<MapRoom>& rooms, const std::vector<MapCorridor>& corridors,
                                 int levelType = 0) {
    using game::Json;
    Json keys = Json::array(), values = Json::array(), corridorKeys = Json::array(), corridorValues = Json::array();
    for (const MapRoom& r : rooms) {
        Json dirs = Json::array();
        for (engine::Vector3Int d : r.connectDirs) dirs.push_back(CellRecord(d));
        keys.push_back(CellRecord(r.pos));
        Json room = Json::object();
        room["Pos"] = CellRecord(r.pos);
        room["RoomType"] = r.type;
        room["MainIndex"] = r.mainIndex;
        room["EnemySpawnNumber"] = 2;
        room["IsVirtual"] = false;
        room["ConnectDirs"] = std::move(dirs);
        room["LockDownDirs"] = Json::array();
        room["SceneName"] = r.sceneName;
        room["HadLoad"] = r.visited;
        room["HadExplored"] = r.explored;
        values.push_back(std::move(room));
    }
    for (const MapCorridor& c : corridors) {
        const Json at = Json::array({c.pos.x, c.pos.y, c.pos.z});
        corridorKeys.push_back(at);
        Json corridor = Json::object();
        corridor["Pos"] = at;
        corridor["CorridorDirection"] = c.direction;
        corridor["HadLoad"] = c.visited;
        corridor["HadExplored"] = c.explored;
        corridorValues.push_back(std::move(corridor));
    }
    Json map = Json::object();
    map["HadExplored"] = false;
    map["LevelType"] = levelType;
    map["IsLock"] = false;
    map["NodesKey"] = std::move(keys);
    map["NodesValue"] = std::move(values);
    map["CorridorsKey"] = std::move(corridorKeys);
    map["CorridorsValue"] = std::move(corridorValues);
    return map;
}

}  // namespace testing_support
