#pragma once
// The graph of one level: rooms on integer cells (z always 0) and corridors
// joining rooms in neighbouring cells, keyed by the midpoint of the two cells
// (so one coordinate of a corridor key ends in .5). Rooms and corridors keep
// the order they were added in; removing one keeps the order of the rest.
// Every scan over neighbours goes up, left, down, right (`directions`).

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "frame/data/ConfigDefines.h"
#include "frame/data/GameTypes.h"
#include "frame/data/Json.h"

namespace game {

enum class CorridorDirection : int32_t { LeftRight = 0, UpDown = 1 };

class RoomNode {
public:
    explicit RoomNode(engine::Vector3Int pos) : pos(pos) {}

    engine::Vector3Int pos;
    RoomCategory type = RoomCategory::Normal;
    // 1 for the start room, 2, 3, ... along the main path up to the boss; 0 off it.
    int MainIndex = 0;
    // Waves a Normal room plays.
    int EnemySpawnNumber = 1;
    // A placeholder marking a way out of the level: never loaded, no scene.
    bool IsVirtual = false;
    // Unit steps toward connected rooms, in the order the connections were
    // made; a step may point at an empty cell (the start room's step left).
    std::vector<engine::Vector3Int> connectDirs;
    // Steps whose exits are locked for good when the room is entered.
    std::vector<engine::Vector3Int> lockDownDirs;
    std::string sceneName;
    bool HadLoad = false;      // visited and left: its state is stored
    bool HadExplored = false;  // shows on the map

    // Rest, Boss and Train rooms keep the exits their scene has.
    bool IsFixedExit() const;
    void ConnectWithAnotherRoom(engine::Vector3Int dir);
    // Removes the first equal step.
    void DisConnectWithAnotherRoom(engine::Vector3Int dir);

    Json Serialize() const;
    // Nothing (with the reason in `error`) when a member has the wrong JSON type.
    static std::unique_ptr<RoomNode> Deserialize(const Json& json, std::string* error = nullptr);
};

class Corridor {
public:
    Corridor(engine::Vector3 pos, CorridorDirection dir) : pos(pos), dir(dir) {}

    engine::Vector3 pos;  // midpoint of the two rooms' cells
    CorridorDirection dir;
    bool HadLoad = false;
    bool HadExplored = false;

    Json Serialize() const;
    static std::unique_ptr<Corridor> Deserialize(const Json& json, std::string* error = nullptr);
};

class LevelMap {
public:
    explicit LevelMap(LevelCategory levelType) : levelType(levelType) {}

    // While set, the map screens show every room and corridor as explored;
    // one flag for the whole process, overwritten by every map read.
    static inline bool HadExplored = false;
    static constexpr std::array<engine::Vector3Int, 4> directions{
        engine::Vector3Int{0, 1, 0}, engine::Vector3Int{-1, 0, 0}, engine::Vector3Int{0, -1, 0},
        engine::Vector3Int{1, 0, 0}};

    LevelCategory levelType;
    // The map is lost: the map screens hide it and it offers no travel.
    bool IsLock = false;

    RoomNode* GetNode(engine::Vector3Int pos) const;
    // Adds the room under its own cell and returns it; an occupied cell logs
    // "RepeatNode", keeps the first room and returns nothing.
    RoomNode* AddRoomNode(std::unique_ptr<RoomNode> node);
    // Removes the room at the cell, if any; connections and corridors toward it stay.
    void RemoveRoomNode(engine::Vector3Int pos);
    // The neighbour cells without a room, up, left, down, right.
    std::vector<engine::Vector3Int> GetSurroundSpace(engine::Vector3Int pos) const;
    // Joins two rooms in neighbouring cells once (nothing when the corridor exists).
    void Connect(RoomNode& first, RoomNode& second);
    void DisConnect(RoomNode& first, RoomNode& second);
    Corridor* GetCorridor(const RoomNode& first, const RoomNode& second) const;
    // The corridor under its midpoint key, or nothing.
    Corridor* GetCorridorAt(engine::Vector3 key) const;
    // The room, its connected neighbours and the corridors to them become explored.
    void ExplorePos(RoomNode& node);
    // Every room and corridor unexplored and not loaded.
    void ResetExploreStatus();
    // The first Boss room in iteration order, or nothing.
    RoomNode* BossNode() const;
    // Rooms from `node1` to `node2`, both included, along connections (breadth
    // first, steps in list order); the filter sees every room entered but
    // `node1`. [node1] when both are the same room; nothing when unreachable.
    std::optional<std::vector<RoomNode*>> GetShortestPath(RoomNode& node1, RoomNode& node2,
                                                          const std::function<bool(const RoomNode&)>& filter = {}) const;

    // The generator's last steps: join every pair of neighbouring rooms other
    // than the start room, the boss room and placeholders; then give every
    // real room a scene of its kind from the table rows of this level, drawn
    // without repeats (the table's rows from the data manager, or `rows`).
    void AutoConnectRoom();
    void AssignScene();
    void AssignScene(const std::vector<RoomSceneDefine>& rows);

    // In insertion order.
    const std::vector<std::unique_ptr<RoomNode>>& nodes() const { return nodes_; }
    const std::vector<std::unique_ptr<Corridor>>& corridors() const { return corridors_; }

    // The map's JSON object (members in their fixed order).
    Json Serialize() const;
    // Reads a map and sets the process-wide HadExplored flag from it.
    // Nothing, with a logged error, when the object is malformed (lists of
    // different lengths, a member of the wrong type).
    static std::unique_ptr<LevelMap> Deserialize(const Json& json);

private:
    std::vector<std::unique_ptr<RoomNode>> nodes_;
    std::vector<std::unique_ptr<Corridor>> corridors_;
};

// The key under which a room's state is stored: its scene name and its cell,
// "F1(2, 1, 0)".
std::string RoomSaveKey(const RoomNode& room);

// The midpoint key of the corridor between two cells.
engine::Vector3 CorridorKey(engine::Vector3Int a, engine::Vector3Int b);

}  // namespace game
