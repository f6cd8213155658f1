#pragma once
// Builds the level maps: a random tree of rooms for each of the five levels
// (a main path from the start room up to the boss, side branches off its
// middle, a placeholder above the boss for leaving the level, loops between
// neighbouring rooms, one scene per room), and the small fixed maps of the
// hub, the bridge, the ending and the boss rush. Host only; every draw comes
// from the current world's random source.

#include <array>
#include <memory>
#include <vector>

#include "frame/data/GameTypes.h"
#include "level/LevelMap.h"

namespace game {

// What kinds the side rooms of one map are drawn from: counts of the shop,
// unknown, strengthen and normal buckets.
class BranchDistribution {
public:
    BranchDistribution(int shopNum, int unknownNum, int strengthenNum, int normalNum)
        : nums{shopNum, unknownNum, strengthenNum, normalNum} {}

    // Takes one room from a non-empty bucket, every such bucket equally
    // likely; Normal once all are empty.
    RoomCategory GetNextRoomType();
    bool isEmpty() const;

    std::array<int, 4> nums;
};

// Wave counts still to hand out to main-path rooms: bucket i holds rooms of i + 1 waves.
class EnemyGroupNumberDistribution {
public:
    explicit EnemyGroupNumberDistribution(std::vector<int> nums) : nums(std::move(nums)) {}

    // The wave count of the next room; 0 (and an error logged) once all are empty.
    int GetNextNum();
    bool isEmpty() const;

    std::vector<int> nums;
};

class RandomMapGenerator {
public:
    // Scenes are drawn from `sceneRows` when given, else from the data
    // manager's room-scene table.
    //
    // A new random map of one of the five levels, Forest to Final; nothing
    // (logged) for another level or without a current world.
    static std::unique_ptr<LevelMap> Generate(LevelCategory type,
                                              const std::vector<RoomSceneDefine>* sceneRows = nullptr);
    // How many times the last Generate threw a map away at a dead end and began again.
    static int LastRestartCount();

    static std::unique_ptr<LevelMap> GenerateBasementMap();
    // The bridge after `levelType`, with a rest scene of that level.
    static std::unique_ptr<LevelMap> GenerateBridgeMap(LevelCategory levelType,
                                                       const std::vector<RoomSceneDefine>* sceneRows = nullptr);
    static std::unique_ptr<LevelMap> GenerateEndMap();
    static std::unique_ptr<LevelMap> GenerateBossRushMap();
    static std::unique_ptr<LevelMap> GenerateEndMapHardMode();
};

}  // namespace game
