/*
 * Draws a level as chains of rooms on the grid: Generate looks up the room counts for the level
 * and calls TryGenerate until an attempt returns a map. An attempt makes two passes, first the
 * path to the boss and then the branches, and the middle rooms of the first pass become the
 * parents of the second. Room kinds and wave counts come from two small bags that lose one entry
 * per draw. The fixed maps place their rooms by hand through the same helpers. Where a map has
 * connections, they are made before ExplorePos, which works along them.
 */
#include "level/RandomMapGenerator.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "frame/GlobalFunction.h"

namespace game {

namespace {

constexpr engine::Vector3Int kUp{0, 1, 0};
constexpr engine::Vector3Int kLeft{-1, 0, 0};
constexpr engine::Vector3Int kDown{0, -1, 0};

// How many rooms a layer of a level has: a count drawn between the bounds,
// hung from at most `parentLimit` rooms of the layer before.
struct Layer {
    float parentLimit, minCount, maxCount;
};

// In each shape the side buckets add up to the largest branch count, for example 1 + 1 + 1 + 2 = 5
// for `deep`, so the bag cannot run dry within an attempt. Raising maxCount alone would turn the
// surplus rooms into Normal ones.
struct LevelShape {
    std::array<Layer, 2> layers;  // the main path, then the side branches
    std::array<int, 4> sideBuckets;  // shop, unknown, strengthen, normal
};

const LevelShape* ShapeOf(LevelCategory type) {
    static const LevelShape forest{{{{1, 5, 5}, {2, 3, 3}}}, {1, 1, 1, 0}};
    static const LevelShape desert{{{{1, 6, 6}, {2, 4, 4}}}, {1, 1, 1, 1}};
    static const LevelShape deep{{{{1, 6, 6}, {3, 5, 5}}}, {1, 1, 1, 2}};
    static const LevelShape final{{{{1, 3, 3}, {0, 0, 0}}}, {0, 0, 0, 0}};
    switch (type) {
        case LevelCategory::Forest: return &forest;
        case LevelCategory::Desert: return &desert;
        case LevelCategory::SnowWorld:
        case LevelCategory::Mushroom: return &deep;
        case LevelCategory::Final: return &final;
        default: return nullptr;
    }
}

// The one random source of the level code; every caller checks for a world first.
engine::Random& Rand() { return engine::World::Current()->random(); }

// Needs a count above zero and relies on the integer Range leaving out its upper bound, since
// callers index with the result directly.
int RandomIndex(size_t count) { return Rand().Range(0, static_cast<int>(count)); }

int g_lastRestarts = 0;

// Returns nothing when the cell is taken, so callers pass cells known to be free and use the
// result unchecked. The map owns the room; the pointer stays good while other rooms are added,
// because the map holds each room through its own unique_ptr.
RoomNode* AddRoom(LevelMap& map, engine::Vector3Int pos, RoomCategory type, const char* scene = "",
                  std::vector<engine::Vector3Int> lockDown = {}) {
    auto node = std::make_unique<RoomNode>(pos);
    node->type = type;
    node->sceneName = scene;
    node->lockDownDirs = std::move(lockDown);
    return map.AddRoomNode(std::move(node));
}

// The cell must be empty, as the new room is dereferenced at once. The flag has to be set before
// AutoConnectRoom and AssignScene run, because both pass over placeholders.
RoomNode* AddPlaceholder(LevelMap& map, engine::Vector3Int pos) {
    RoomNode* node = AddRoom(map, pos, RoomCategory::Normal);
    node->IsVirtual = true;
    return node;
}

void AssignScene(LevelMap& map, const std::vector<RoomSceneDefine>* rows) {
    if (rows) map.AssignScene(*rows);
    else map.AssignScene();
}

// One attempt at a level; nothing at a dead end.
std::unique_ptr<LevelMap> TryGenerate(LevelCategory type, const LevelShape& shape,
                                      const std::vector<RoomSceneDefine>* sceneRows) {
    auto map = std::make_unique<LevelMap>(type);
    // No room draws three waves, since that bucket starts at 0. The longest path has six rooms
    // after the start, of which three draw from here, so the four entries suffice.
    EnemyGroupNumberDistribution waves({2, 2, 0});
    BranchDistribution branches(shape.sideBuckets[0], shape.sideBuckets[1], shape.sideBuckets[2],
                                shape.sideBuckets[3]);

    // The bridge lies to the left of the start room; keep the level from growing into it.
    const engine::Vector3Int blocked = kLeft;
    // A plain room, not a placeholder, holds the cell so that GetSurroundSpace does not offer it.
    map->AddRoomNode(std::make_unique<RoomNode>(blocked));

    RoomNode* start = AddRoom(*map, {0, 0, 0}, RoomCategory::Normal, "", {kLeft});
    start->MainIndex = 1;
    start->ConnectWithAnotherRoom(kLeft);  // the entrance from the bridge, no corridor

    std::vector<RoomNode*> parents{start};
    for (size_t layerIndex = 0; layerIndex < shape.layers.size(); ++layerIndex) {
        const Layer& layer = shape.layers[layerIndex];
        const bool mainPath = layerIndex == 0;
        // Rounding a float draw favours the middle: with bounds 3 and 5, values from 3.5 up to 4.5
        // become 4, while 3 and 5 get half a unit each.
        const int count = static_cast<int>(std::lround(Rand().Range(layer.minCount, layer.maxCount)));
        while (static_cast<float>(parents.size()) > layer.parentLimit) parents.erase(parents.begin() + RandomIndex(parents.size()));

        // Each of the `count` rooms is dealt to a random parent, so one parent may get a chain of
        // several rooms and another none. On the main path the start room is the sole parent and
        // gets them all. The Final level has no branch parents, and the empty check keeps
        // RandomIndex from being called with zero.
        std::vector<int> chainLength(parents.size(), 0);
        if (!parents.empty())
            for (int n = 0; n < count; ++n) ++chainLength[RandomIndex(parents.size())];

        std::vector<RoomNode*> nextParents;
        for (size_t p = 0; p < parents.size(); ++p) {
            const int k = chainLength[p];
            RoomNode* current = parents[p];
            for (int j = 0; j < k; ++j) {
                std::vector<engine::Vector3Int> cells;
                if (mainPath && j == k - 1) {
                    // The boss room sits straight above the room before it.
                    if (!map->GetNode(current->pos + kUp)) cells.push_back(current->pos + kUp);
                } else {
                    cells = map->GetSurroundSpace(current->pos);
                }
                // A main path can box itself in, or find the cell above it taken when the boss is
                // due; the whole attempt is then dropped.
                if (cells.empty()) return nullptr;
                RoomNode* room = AddRoom(*map, cells[RandomIndex(cells.size())], RoomCategory::Normal);
                map->Connect(*current, *room);
                if (mainPath) {
                    // The start room is 1, so j = 0 gives 2 and a five-room chain ends with the
                    // boss at 6.
                    room->MainIndex = j + 2;
                    if (j == k - 1) {
                        room->type = RoomCategory::Boss;
                    } else if (k >= 5 && j == (k - 1) / 2 - 1) {
                        room->type = RoomCategory::Elite;
                    } else if (type == LevelCategory::Final) {
                        room->EnemySpawnNumber = 2;
                    } else if (room->MainIndex == 2) {
                        room->EnemySpawnNumber = 1;
                    } else {
                        room->EnemySpawnNumber = waves.GetNextNum();
                    }
                } else if (layerIndex == 1) {
                    room->type = branches.GetNextRoomType();
                }
                // Leaves out the first and last room of a chain, so no branch starts beside the
                // start room or at the boss. For k = 5, rooms j = 1, 2 and 3 qualify, and the next
                // pass drops random ones down to its parentLimit.
                if (j > 0 && j < k - 1) nextParents.push_back(room);
                current = room;
            }
        }
        parents = std::move(nextParents);
    }

    RoomNode* boss = map->BossNode();
    // A branch may have grown into the cell above the boss, which the way out needs.
    if (!boss || map->GetNode(boss->pos + kUp)) return nullptr;
    RoomNode* exit = AddPlaceholder(*map, boss->pos + kUp);
    // Joined by hand, because AutoConnectRoom skips both the boss room and placeholders.
    map->Connect(*boss, *exit);

    // Must go before AutoConnectRoom and AssignScene, which would otherwise treat the blocker as a
    // real room, joining it to its neighbours and giving it a scene.
    map->RemoveRoomNode(blocked);
    map->AutoConnectRoom();
    AssignScene(*map, sceneRows);
    map->ExplorePos(*start);
    return map;
}

bool HaveWorld(const char* builder) {
    if (engine::World::Current()) return true;
    engine::Log::Error("{}: no world to draw the map from", builder);
    return false;
}

}  // namespace

RoomCategory BranchDistribution::GetNextRoomType() {
    if (isEmpty()) return RoomCategory::Normal;
    // Redraws until it hits a bucket with something left. The isEmpty check above is what
    // guarantees that this ends.
    int bucket = RandomIndex(nums.size());
    while (nums[bucket] <= 0) bucket = RandomIndex(nums.size());
    --nums[bucket];
    switch (bucket) {
        case 0: return Rand().value() < 0.5f ? RoomCategory::Shop : RoomCategory::Pet;
        case 1: return RoomCategory::Unknown;
        case 2: {
            // Weights and kinds pair up by position, so they must be changed together. The weights
            // sum to 4, which makes 0.4 a tenth of the total.
            static constexpr std::array<float, 4> weights{0.4f, 1.6f, 1.0f, 1.0f};
            static constexpr std::array<RoomCategory, 4> kinds{RoomCategory::Chest, RoomCategory::NPC,
                                                               RoomCategory::MonumentShop, RoomCategory::MonumentTime};
            return kinds[GlobalFunction::Choose(weights)];
        }
        default: return RoomCategory::Normal;
    }
}

bool BranchDistribution::isEmpty() const {
    for (int n : nums)
        if (n > 0) return false;
    return true;
}

int EnemyGroupNumberDistribution::GetNextNum() {
    if (isEmpty()) {
        engine::Log::Error("已经没有可以分配的");
        return 0;
    }
    int bucket = RandomIndex(nums.size());
    while (nums[bucket] <= 0) bucket = RandomIndex(nums.size());
    --nums[bucket];
    // Bucket 0 stands for one wave, hence the shift by one; 0 is left over to mean that nothing
    // could be drawn.
    return bucket + 1;
}

bool EnemyGroupNumberDistribution::isEmpty() const {
    for (int n : nums)
        if (n > 0) return false;
    return true;
}

std::unique_ptr<LevelMap> RandomMapGenerator::Generate(LevelCategory type,
                                                       const std::vector<RoomSceneDefine>* sceneRows) {
    // Reset before the checks, so a refused call also reports zero restarts.
    g_lastRestarts = 0;
    const LevelShape* shape = ShapeOf(type);
    if (!shape) {
        engine::Log::Error("No random map for level {}", EnumToString(type));
        return nullptr;
    }
    if (!HaveWorld("Generate")) return nullptr;
    // A dead end throws the map away and begins again; every attempt draws
    // on from the same source, so some attempt finishes.
    for (;;) {
        if (std::unique_ptr<LevelMap> map = TryGenerate(type, *shape, sceneRows)) return map;
        ++g_lastRestarts;
    }
}

int RandomMapGenerator::LastRestartCount() { return g_lastRestarts; }

std::unique_ptr<LevelMap> RandomMapGenerator::GenerateBasementMap() {
    auto map = std::make_unique<LevelMap>(LevelCategory::Basement);
    RoomNode* hub = AddRoom(*map, {0, 0, 0}, RoomCategory::Rest, "Basement");
    RoomNode* guide = AddRoom(*map, {-1, 0, 0}, RoomCategory::Train, "Guide");
    RoomNode* out = AddPlaceholder(*map, {0, -1, 0});
    map->Connect(*hub, *guide);
    map->Connect(*hub, *out);
    map->ExplorePos(*hub);
    return map;
}

std::unique_ptr<LevelMap> RandomMapGenerator::GenerateBridgeMap(LevelCategory levelType,
                                                                const std::vector<RoomSceneDefine>* sceneRows) {
    auto map = std::make_unique<LevelMap>(levelType);
    RoomNode* bridge = AddRoom(*map, {0, 0, 0}, RoomCategory::Rest, "", {kLeft});
    RoomNode* out = AddPlaceholder(*map, {1, 0, 0});
    map->Connect(*bridge, *out);
    // Without a world the error is logged and the bridge map is still returned, with the scene
    // draw skipped.
    if (HaveWorld("GenerateBridgeMap")) AssignScene(*map, sceneRows);
    map->ExplorePos(*bridge);
    return map;
}

std::unique_ptr<LevelMap> RandomMapGenerator::GenerateEndMap() {
    auto map = std::make_unique<LevelMap>(LevelCategory::Mushroom);
    RoomNode* end = AddRoom(*map, {0, 0, 0}, RoomCategory::Rest, "EndingRoom", {kDown});
    map->ExplorePos(*end);
    return map;
}

std::unique_ptr<LevelMap> RandomMapGenerator::GenerateBossRushMap() {
    auto map = std::make_unique<LevelMap>(LevelCategory::Mushroom);
    RoomNode* hall = AddRoom(*map, {0, 0, 0}, RoomCategory::Rest, "ToBossRushRoom", {kDown});
    RoomNode* arena = AddRoom(*map, {0, 1, 0}, RoomCategory::Boss, "BossRushRoom", {kDown});
    map->Connect(*hall, *arena);
    map->ExplorePos(*hall);
    return map;
}

std::unique_ptr<LevelMap> RandomMapGenerator::GenerateEndMapHardMode() {
    auto map = std::make_unique<LevelMap>(LevelCategory::Mushroom);
    RoomNode* hall = AddRoom(*map, {0, 0, 0}, RoomCategory::Rest, "ToFinalBoss", {kDown});
    RoomNode* boss = AddRoom(*map, {0, 1, 0}, RoomCategory::Boss, "FinalBossRoom1", {kDown});
    RoomNode* end = AddRoom(*map, {0, 2, 0}, RoomCategory::Rest, "EndingRoom", {kDown});
    map->Connect(*hall, *boss);
    map->Connect(*boss, *end);
    map->ExplorePos(*hall);
    return map;
}

}  // namespace game
