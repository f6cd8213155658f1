// The Forest's room scenes and the room-scene table that level maps draw them
// from: every row names a scene, a Forest map finds a scene for each of its
// rooms, every room is one closed floor whose only ways out are its
// doorways, and the fight rooms hold waves of Forest enemies.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/BuildPaths.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/tilemap/Tilemap.h"
#include "frame/data/Config.h"
#include "frame/data/EnemyType.h"
#include "level/RandomMapGenerator.h"
#include "level/RoomExit.h"
#include "level/rooms/EnemySpawn.h"
#include "level/rooms/EnemySpawnGroup.h"
#include "level/rooms/EnemySpawnLayer.h"

namespace game {
namespace {

using engine::Tilemap;
using engine::Vector3;
using engine::Vector3Int;

std::unique_ptr<Config> ShippedTables() {
    engine::BuildPaths::UseDefaultResourcePaths();
    auto bytes = engine::Resources::LoadBytes("Config");
    if (!bytes) return nullptr;
    return Config::Load(*bytes);
}

std::vector<RoomSceneDefine> ForestRows(const Config& config) {
    std::vector<RoomSceneDefine> rows;
    for (const RoomSceneDefine& r : config.RoomScene)
        if (r.Level == LevelCategory::Forest) rows.push_back(r);
    return rows;
}

TEST(RoomSceneTable, EveryRowNamesASceneOnce) {
    auto config = ShippedTables();
    ASSERT_TRUE(config);
    ASSERT_FALSE(config->RoomScene.empty());
    engine::World w(1);
    engine::WorldScope scope(w);
    std::set<std::string> keys;
    for (const RoomSceneDefine& row : config->RoomScene) {
        EXPECT_TRUE(w.scenes().Exists(row.Key)) << row.Key << " has no scene file";
        EXPECT_TRUE(keys.insert(row.Key).second) << row.Key << " twice";
    }
}

// A map draws its scenes without repeats, so the Forest needs at least as
// many rows of a kind as a Forest map can hold rooms of it: the main path's
// 4 Normal rooms (the start room is one), its Elite and Boss rooms, the
// bridge after it, and one side room of each kind a branch may draw.
TEST(RoomSceneTable, TheForestRowsSufficeForAnyForestMap) {
    auto config = ShippedTables();
    ASSERT_TRUE(config);
    std::map<RoomCategory, int> have;
    for (const RoomSceneDefine& r : ForestRows(*config)) ++have[r.Room];
    const std::map<RoomCategory, int> needed = {
        {RoomCategory::Normal, 4},  {RoomCategory::Elite, 1},        {RoomCategory::Boss, 1},
        {RoomCategory::Rest, 1},    {RoomCategory::Shop, 1},         {RoomCategory::Pet, 1},
        {RoomCategory::Unknown, 1}, {RoomCategory::Chest, 1},        {RoomCategory::NPC, 1},
        {RoomCategory::MonumentShop, 1}, {RoomCategory::MonumentTime, 1},
    };
    for (auto [kind, n] : needed) EXPECT_GE(have[kind], n) << EnumToString(kind);
    EXPECT_EQ(have[RoomCategory::Train], 0) << "the Guide room belongs to the hub";
}

// Maps drawn from the shipped rows: every real room of any Forest map, and
// the bridge after the Forest, has a scene of its own kind and level.
TEST(RoomSceneTable, EveryRoomOfAForestMapGetsASceneOfItsKind) {
    auto config = ShippedTables();
    ASSERT_TRUE(config);
    std::map<std::string, RoomCategory> kindOf;
    for (const RoomSceneDefine& r : ForestRows(*config)) kindOf[r.Key] = r.Room;
    engine::LogCapture logs;
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        engine::World w(seed);
        engine::WorldScope scope(w);
        auto map = RandomMapGenerator::Generate(LevelCategory::Forest, &config->RoomScene);
        ASSERT_TRUE(map);
        std::set<std::string> used;
        for (const auto& node : map->nodes()) {
            if (node->IsVirtual) continue;
            ASSERT_TRUE(kindOf.count(node->sceneName)) << "seed " << seed << ": a " << EnumToString(node->type)
                                                       << " room got the scene '" << node->sceneName << "'";
            EXPECT_EQ(kindOf[node->sceneName], node->type) << node->sceneName;
            EXPECT_TRUE(used.insert(node->sceneName).second) << node->sceneName << " twice in one map";
        }
        auto bridge = RandomMapGenerator::GenerateBridgeMap(LevelCategory::Forest, &config->RoomScene);
        ASSERT_TRUE(bridge && bridge->GetNode({0, 0, 0}));
        EXPECT_EQ(kindOf[bridge->GetNode({0, 0, 0})->sceneName], RoomCategory::Rest);
    }
    EXPECT_FALSE(logs.Contains("类型房间"));
}

// One room scene loaded in a world of its own, its tiles read cell by cell.
class LoadedRoom {
public:
    explicit LoadedRoom(const std::string& scene) : world_(1), scope_(world_) {
        world_.scenes().LoadScene(scene);
        world_.Step(1.0 / 60);
        engine::GameObject* terrain = world_.FindWithTag("Terrain");
        floor_ = terrain ? terrain->GetComponent<Tilemap>() : nullptr;
        for (Tilemap* m : world_.FindObjectsOfType<Tilemap>()) {
            if (m != floor_) others_.push_back(m);
            engine::CellBounds c = m->cellBounds();
            if (c.empty()) continue;
            bounds_ = bounds_.empty() ? c
                                      : engine::CellBounds{std::min(bounds_.xMin, c.xMin), std::min(bounds_.yMin, c.yMin),
                                                           std::max(bounds_.xMax, c.xMax), std::max(bounds_.yMax, c.yMax)};
        }
    }

    engine::World& world() { return world_; }
    const Tilemap* floor() const { return floor_; }
    // The cells of every tile layer (the floor leaves out the walls).
    const engine::CellBounds& bounds() const { return bounds_; }

    Vector3 Centre(Vector3Int cell) const { return floor_->GetCellCenterWorld(cell); }
    // Ground a creature may stand on: a floor tile that no other layer makes
    // solid. (The floor leaves the solid cells out, so that the out-of-map
    // test, which sees only the walls' outlines, finds no ground inside them.)
    bool Open(Vector3Int cell) const {
        if (!floor_->HasTile(cell)) return false;
        Vector3 at = Centre(cell);
        return std::none_of(others_.begin(), others_.end(), [&](const Tilemap* m) { return m->IsSolidAt(at); });
    }

    // The open cells in groups that touch side by side.
    std::vector<std::set<std::pair<int, int>>> OpenRegions() const {
        engine::CellBounds b = floor_->cellBounds();
        std::set<std::pair<int, int>> seen;
        std::vector<std::set<std::pair<int, int>>> regions;
        for (int y = b.yMin; y < b.yMax; ++y)
            for (int x = b.xMin; x < b.xMax; ++x) {
                if (!Open({x, y, 0}) || seen.count({x, y})) continue;
                std::set<std::pair<int, int>> region;
                std::vector<std::pair<int, int>> todo = {{x, y}};
                seen.insert({x, y});
                while (!todo.empty()) {
                    auto [cx, cy] = todo.back();
                    todo.pop_back();
                    region.insert({cx, cy});
                    for (auto [dx, dy] : std::array<std::pair<int, int>, 4>{{{0, 1}, {-1, 0}, {0, -1}, {1, 0}}}) {
                        std::pair<int, int> n{cx + dx, cy + dy};
                        if (!seen.count(n) && Open({n.first, n.second, 0})) {
                            seen.insert(n);
                            todo.push_back(n);
                        }
                    }
                }
                regions.push_back(std::move(region));
            }
        return regions;
    }

private:
    engine::World world_;
    engine::WorldScope scope_;
    Tilemap* floor_ = nullptr;
    std::vector<Tilemap*> others_;
    engine::CellBounds bounds_;
};

// The sides a room of a kind opens on: the boss room is entered from below
// and left through the top, the bridge from the left and to the right.
std::set<RoomExitLocation> SidesOf(RoomCategory kind) {
    using L = RoomExitLocation;
    if (kind == RoomCategory::Boss) return {L::Bottom, L::Top};
    if (kind == RoomCategory::Rest) return {L::Left, L::Right};
    return {L::Bottom, L::Top, L::Left, L::Right};
}

// The two open cells of a doorway: the middle of one side of the grid.
std::vector<Vector3Int> DoorwayCells(const engine::CellBounds& b, RoomExitLocation side) {
    int mx = (b.xMin + b.xMax) / 2, my = (b.yMin + b.yMax) / 2;
    switch (side) {
    case RoomExitLocation::Top: return {{mx - 1, b.yMax - 1, 0}, {mx, b.yMax - 1, 0}};
    case RoomExitLocation::Bottom: return {{mx - 1, b.yMin, 0}, {mx, b.yMin, 0}};
    case RoomExitLocation::Left: return {{b.xMin, my - 1, 0}, {b.xMin, my, 0}};
    case RoomExitLocation::Right: return {{b.xMax - 1, my - 1, 0}, {b.xMax - 1, my, 0}};
    default: return {};
    }
}

// A Forest room is one stretch of ground closed by its walls, but for a
// doorway of two cells in the middle of each side it opens on, filled by
// that side's exit and its two door blocks; the rooms are of a size the
// camera and the fights were made for.
void ExpectClosedFloorWithDoorways(LoadedRoom& room, const RoomSceneDefine& row) {
    EXPECT_EQ(room.world().scenes().GetActiveScene().name, row.Key);
    EXPECT_FLOAT_EQ(room.floor()->cellSize().x, 1.28f);
    EXPECT_FLOAT_EQ(room.floor()->cellSize().y, 1.28f);
    const engine::CellBounds& b = room.bounds();
    EXPECT_TRUE(b.width() >= 16 && b.width() <= 26) << b.width();
    EXPECT_TRUE(b.height() >= 12 && b.height() <= 18) << b.height();

    auto regions = room.OpenRegions();
    ASSERT_EQ(regions.size(), 1u) << "ground that cannot be reached from the rest";
    std::set<std::pair<int, int>> doorways;
    for (RoomExitLocation side : SidesOf(row.Room))
        for (Vector3Int c : DoorwayCells(b, side)) {
            EXPECT_TRUE(room.Open(c)) << "doorway " << EnumToString(side) << " is walled";
            doorways.insert({c.x, c.y});
        }

    std::map<RoomExitLocation, int> exits;
    for (RoomExit* exit : room.world().FindObjectsOfType<RoomExit>()) {
        RoomExitLocation side = exit->exitLocation;
        ++exits[side];
        std::set<std::pair<int, int>> filled, gap;
        for (Vector3Int c : DoorwayCells(b, side)) gap.insert({c.x, c.y});
        for (const auto& block : exit->blocks) {
            ASSERT_TRUE(block);
            Vector3Int c = room.floor()->WorldToCell(block->transform().position());
            filled.insert({c.x, c.y});
        }
        EXPECT_EQ(filled, gap) << "the " << EnumToString(side) << " exit's door blocks are not in its doorway";
    }
    std::map<RoomExitLocation, int> wanted;
    for (RoomExitLocation side : SidesOf(row.Room)) wanted[side] = 1;
    EXPECT_EQ(exits, wanted);

    for (auto [x, y] : regions[0]) {
        bool edge = x == b.xMin || x == b.xMax - 1 || y == b.yMin || y == b.yMax - 1;
        if (edge) {
            EXPECT_TRUE(doorways.count({x, y})) << "a hole in the wall at cell " << x << ", " << y;
        }
    }
}

// The waves a fight room's scene holds: Normal rooms two (the map may play
// only the first), Elite rooms three, each then followed by the extra layer.
int WavesOf(RoomCategory kind) {
    if (kind == RoomCategory::Normal) return 2;
    if (kind == RoomCategory::Elite) return 3;
    return 0;
}

bool IsForestKind(EnemyType t) { return int(t) >= 101 && int(t) <= 110; }
bool IsForestLeader(EnemyType t) { return int(t) >= 1001 && int(t) <= 1003; }

// The fights: each wave of 3 to 5 points, every point on open ground it can
// stand on (nothing solid within a creature's radius), well inside the room
// away from the doorways the players walk in by, and naming kinds of the
// Forest; a leader only in an Elite room's waves, one at most. The other
// rooms hold no fight.
void ExpectFightOfItsKind(LoadedRoom& room, const RoomSceneDefine& row) {
    auto groups = room.world().FindObjectsOfType<EnemySpawnGroup>(true);
    const int waves = WavesOf(row.Room);
    if (waves == 0) {
        EXPECT_TRUE(groups.empty());
        EXPECT_TRUE(room.world().FindObjectsOfType<EnemySpawn>(true).empty());
        return;
    }
    ASSERT_EQ(groups.size(), 1u);
    engine::Transform& group = groups[0]->transform();
    ASSERT_EQ(int(group.children().size()), waves + 1);
    std::vector<engine::Vector3> doorways;
    for (RoomExit* exit : room.world().FindObjectsOfType<RoomExit>()) {
        Vector3 middle;  // between the door blocks
        for (const auto& block : exit->blocks) middle = middle + block->transform().position() / float(exit->blocks.size());
        doorways.push_back(middle);
    }
    int leaders = 0;
    for (int i = 0; i <= waves; ++i) {
        engine::GameObject& layer = group.children()[size_t(i)]->gameObject();
        SCOPED_TRACE(layer.name());
        EXPECT_NE(layer.GetComponent<EnemySpawnLayer>(), nullptr);
        std::vector<EnemySpawn*> points;
        layer.GetComponentsInChildren<EnemySpawn>(points, true);
        if (i < waves) {
            EXPECT_TRUE(points.size() >= 3 && points.size() <= 5) << points.size() << " points";
        } else {
            EXPECT_GE(points.size(), 2u) << "the extra layer";
        }
        for (EnemySpawn* point : points) {
            Vector3 at = point->transform().position();
            SCOPED_TRACE(point->gameObject().name());
            EXPECT_TRUE(room.Open(room.floor()->WorldToCell(at)));
            EXPECT_FALSE(EnemySpawn::IsOutMap(at, 0.3f)) << "no room to stand";
            for (Vector3 d : doorways) EXPECT_GE(Vector3::Distance(at, d), 5.0f) << "too near a doorway";
            std::vector<EnemyType> kinds = point->addedTypes;
            kinds.push_back(point->type);
            for (EnemyType t : kinds) {
                if (IsForestLeader(t)) {
                    ++leaders;
                    EXPECT_LT(i, waves) << "a leader among the extra enemies";
                } else {
                    EXPECT_TRUE(IsForestKind(t)) << EnumToString(t) << " is not of the Forest";
                }
            }
        }
    }
    EXPECT_LE(leaders, row.Room == RoomCategory::Elite ? 1 : 0);
}

// Every Forest room builds without a warning, and each is checked as built.
TEST(ForestRooms, EachIsAClosedFloorWithItsDoorwaysAndTheFightOfItsKind) {
    auto config = ShippedTables();
    ASSERT_TRUE(config);
    engine::LogCapture logs;
    for (const RoomSceneDefine& row : ForestRows(*config)) {
        SCOPED_TRACE(row.Key);
        LoadedRoom room(row.Key);
        ASSERT_NE(room.floor(), nullptr) << "no tile map tagged Terrain";
        ExpectClosedFloorWithDoorways(room, row);
        ExpectFightOfItsKind(room, row);
    }
    for (const engine::LogLine& line : logs.lines())
        if (line.level != engine::LogLevel::Info) ADD_FAILURE() << line.text;
}

}  // namespace
}  // namespace game
