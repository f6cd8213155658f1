/*
 * Tests a finished map against the fixed layout of its level and collects every mismatch as text
 * instead of asserting. CheckGeneratedMap first sorts the nodes into main path, side rooms,
 * placeholders and bosses, and the later steps work on those groups: path and waves, side kinds,
 * joins, then scenes and visibility. It returns early without a proper start room or a single
 * boss, because the steps after that dereference them. ExpectedCounts supplies the room numbers,
 * and FixtureSceneRows builds a table that can be given both to the generator and to the check.
 */
#pragma once
// What every generated level map must be, in one checker the tests and the
// benchmark share, and a room-scene table with enough rows for every level.

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "frame/data/ConfigDefines.h"
#include "level/LevelMap.h"

namespace testing_support {

// Main-path rooms after the start room, side rooms, and the side rooms of kind Normal, per level.
struct LevelCounts {
    // mainPath includes the boss: Forest's 5 means indices 2 to 6, so six rooms with the start.
    int mainPath, side, sideNormal;
};

// Where there are side rooms, three are one each of shop, unknown and strengthen, and sideNormal
// is the rest: Desert has 3 + 1 = 4, SnowWorld 3 + 2 = 5.
inline LevelCounts ExpectedCounts(game::LevelCategory level) {
    switch (level) {
        case game::LevelCategory::Forest: return {5, 3, 0};
        case game::LevelCategory::Desert: return {6, 4, 1};
        case game::LevelCategory::SnowWorld:
        case game::LevelCategory::Mushroom: return {6, 5, 2};
        default: return {3, 0, 0};
    }
}

// Rows named "<level>_<kind>_<n>": `perKind` of every room kind for each of the five levels.
inline std::vector<game::RoomSceneDefine> FixtureSceneRows(int perKind = 8) {
    std::vector<game::RoomSceneDefine> rows;
    // The numbers are cast to LevelCategory below, so the levels must keep the values 0 to 4.
    for (int level = 0; level <= 4; ++level)
        for (const game::EnumName& kind : game::EnumNames<game::RoomCategory>())
            for (int n = 0; n < perKind; ++n) {
                const auto lv = static_cast<game::LevelCategory>(level);
                // Level, kind and n together make each key unique, which the check for repeated
                // scenes relies on.
                rows.push_back({fmt::format("{}_{}_{}", game::EnumToString(lv), kind.name, n), lv,
                                static_cast<game::RoomCategory>(kind.value)});
            }
    return rows;
}

// Every broken rule of a finished random map, as lines; empty when the map is sound.
// Scenes are checked against `rows`, the table the map drew from.
inline std::vector<std::string> CheckGeneratedMap(const game::LevelMap& map,
                                                  const std::vector<game::RoomSceneDefine>& rows) {
    using game::RoomCategory;
    using game::RoomNode;
    using V = engine::Vector3Int;
    constexpr V up{0, 1, 0}, left{-1, 0, 0}, down{0, -1, 0};
    std::vector<std::string> faults;
    auto fault = [&](std::string line) { faults.push_back(std::move(line)); };
    auto cell = [](V c) { return fmt::format("({}, {}, {})", c.x, c.y, c.z); };
    auto has = [](const std::vector<V>& list, V v) { return std::find(list.begin(), list.end(), v) != list.end(); };

    const LevelCounts expected = ExpectedCounts(map.levelType);
    std::vector<const RoomNode*> bosses, placeholders, side;
    std::map<int, const RoomNode*> mainPath;  // by MainIndex
    for (const auto& n : map.nodes()) {
        if (n->pos.z != 0) fault("room off the plane at " + cell(n->pos));
        // Virtual nodes are taken out first, so a placeholder never counts as a side room or a
        // path room. On a repeated index emplace keeps the first room, and the path checks below
        // use that one.
        if (n->IsVirtual) placeholders.push_back(n.get());
        else if (n->MainIndex == 0) side.push_back(n.get());
        else if (!mainPath.emplace(n->MainIndex, n.get()).second)
            fault(fmt::format("main-path index {} repeats", n->MainIndex));
        // This is apart from the sorting above, so the boss is both in mainPath and here.
        if (n->type == RoomCategory::Boss) bosses.push_back(n.get());
    }
    // The start has a step to the left for the bridge, but no node may stand there.
    if (map.GetNode(left)) fault("the cell left of the start is taken");

    // The main path: start, then k rooms, the last the boss straight above the one before.
    const RoomNode* start = map.GetNode({0, 0, 0});
    // The comma runs fault first and then returns the list, so nothing below sees a null start.
    if (!start || start->MainIndex != 1 || start->type != RoomCategory::Normal || start->IsVirtual)
        return fault("no start room at the origin"), faults;
    if (start->lockDownDirs != std::vector<V>{left}) fault("the start room's exit to the bridge is not locked");
    // The order counts here: the bridge's direction must be the first entry. The size is tested
    // before the entry is read.
    if (start->connectDirs.size() != 2 || start->connectDirs[0] != left)
        fault("the start room is not joined to the bridge and the first room only");
    if (static_cast<int>(mainPath.size()) != expected.mainPath + 1)
        fault(fmt::format("{} main-path rooms, not {}", mainPath.size(), expected.mainPath + 1));
    std::map<int, int> drawnWaves;
    for (int index = 2; index <= expected.mainPath + 1; ++index) {
        auto it = mainPath.find(index);
        if (it == mainPath.end()) {
            fault(fmt::format("no main-path room {}", index));
            continue;
        }
        const RoomNode& room = *it->second;
        const bool last = index == expected.mainPath + 1;
        // Short paths have no elite room; with five or more rooms after the start it is the second
        // of them, index 3.
        const bool elite = expected.mainPath >= 5 && index == 3;
        const RoomCategory kind = last ? RoomCategory::Boss : elite ? RoomCategory::Elite : RoomCategory::Normal;
        if (room.type != kind)
            fault(fmt::format("main-path room {} is {}, not {}", index, game::EnumToString(room.type),
                              game::EnumToString(kind)));
        // count comes before operator[], which would otherwise insert a null room for a missing
        // index. A gap was already reported in the round before, so the join is then skipped.
        if (const RoomNode* before = mainPath.count(index - 1) ? mainPath[index - 1] : nullptr) {
            if (!has(before->connectDirs, room.pos - before->pos)) fault(fmt::format("main-path room {} not joined", index));
            if (last && room.pos != before->pos + up) fault("the boss room is not above the room before it");
        }
        int waves = room.EnemySpawnNumber;
        if (kind != RoomCategory::Normal) {
            if (waves != 1) fault(fmt::format("main-path room {} plays {} waves", index, waves));
        } else if (map.levelType == game::LevelCategory::Final) {
            if (waves != 2) fault(fmt::format("final room {} plays {} waves, not 2", index, waves));
        } else if (index == 2) {
            // The increment runs only for 1 or 2 waves, and each number may be drawn twice at
            // most. Desert draws for indices 4, 5 and 6: 1, 2, 1 passes, while 1, 1, 1 fails on
            // the third.
            if (waves != 1) fault("the first room plays more than one wave");
        } else if (waves < 1 || waves > 2 || ++drawnWaves[waves] > 2) {
            fault(fmt::format("main-path room {} plays {} waves", index, waves));
        }
    }

    if (bosses.size() != 1) return fault(fmt::format("{} boss rooms", bosses.size())), faults;
    const RoomNode& boss = *bosses[0];
    if (placeholders.size() != 1 || placeholders[0]->pos != boss.pos + up || placeholders[0]->type != RoomCategory::Normal)
        fault("no single placeholder above the boss room");
    {
        // The order of the boss's joins is free, so a copy is sorted by y. Comparing whole lists
        // also catches a missing, doubled or sideways join.
        std::vector<V> dirs = boss.connectDirs;
        std::sort(dirs.begin(), dirs.end(), [](V a, V b) { return a.y < b.y; });
        if (dirs != std::vector<V>{down, up}) fault("the boss room is joined elsewhere than below and above");
    }

    // Side rooms: one of each filled bucket.
    if (static_cast<int>(side.size()) != expected.side)
        fault(fmt::format("{} side rooms, not {}", side.size(), expected.side));
    int shop = 0, unknown = 0, strengthen = 0, normal = 0;
    for (const RoomNode* r : side) {
        // Several kinds share one bucket: a Pet room stands in for a Shop, and any of four kinds
        // fills strengthen.
        switch (r->type) {
            case RoomCategory::Shop:
            case RoomCategory::Pet: ++shop; break;
            case RoomCategory::Unknown: ++unknown; break;
            case RoomCategory::Chest:
            case RoomCategory::NPC:
            case RoomCategory::MonumentShop:
            case RoomCategory::MonumentTime: ++strengthen; break;
            case RoomCategory::Normal: ++normal; break;
            default: fault("side room of kind " + game::EnumToString(r->type));
        }
        if (r->EnemySpawnNumber != 1) fault("a side room plays more than one wave");
    }
    const int bucket = expected.side > 0 ? 1 : 0;
    if (shop != bucket || unknown != bucket || strengthen != bucket || normal != expected.sideNormal)
        fault(fmt::format("side kinds {} shop, {} unknown, {} strengthen, {} normal", shop, unknown, strengthen, normal));

    // Joins: every step leads to a room that steps back, over a corridor; every
    // pair of neighbouring rooms other than start, boss and placeholder is joined.
    auto taken = [](const RoomNode* n) { return n && n->MainIndex != 1 && n->type != RoomCategory::Boss && !n->IsVirtual; };
    size_t steps = 0;
    for (const auto& n : map.nodes()) {
        for (V d : n->connectDirs) {
            // The bridge is no node and has no corridor in the map, so its step is neither
            // followed nor counted.
            if (n.get() == start && d == left) continue;
            ++steps;
            const RoomNode* other = map.GetNode(n->pos + d);
            if (!other || !has(other->connectDirs, V{-d.x, -d.y, -d.z}) || !map.GetCorridor(*n, *other))
                fault(fmt::format("the step {} of {} leads nowhere", cell(d), cell(n->pos)));
        }
        if (taken(n.get()))
            for (V d : game::LevelMap::directions)
                if (taken(map.GetNode(n->pos + d)) && !has(n->connectDirs, d))
                    fault(fmt::format("neighbours {} and {} are not joined", cell(n->pos), cell(n->pos + d)));
    }
    // A corridor is walked from both ends, so six corridors need twelve steps.
    if (steps != 2 * map.corridors().size()) fault("corridors and steps do not match");

    // Reach, scenes and what shows at the start.
    std::map<RoomCategory, int> roomsOfKind, rowsOfKind;
    for (const auto& row : rows)
        if (row.Level == map.levelType) ++rowsOfKind[row.Room];
    std::set<std::string> scenes;
    for (const auto& n : map.nodes()) {
        if (n->IsVirtual) {
            if (!n->sceneName.empty()) fault("the placeholder has a scene");
            continue;
        }
        // Counted before the scene check, so the number includes this room. With 8 rows of a kind,
        // only from the ninth such room on may the scene be empty.
        ++roomsOfKind[n->type];
        const bool shows = n.get() == start || n->MainIndex == 2;
        if (n->HadExplored != shows || n->HadLoad) fault("room " + cell(n->pos) + " shows wrongly at the start");
        if (!map.GetShortestPath(*const_cast<RoomNode*>(start), *n))
            fault("room " + cell(n->pos) + " cannot be reached");
        if (n->sceneName.empty()) {
            if (roomsOfKind[n->type] <= rowsOfKind[n->type]) fault("room " + cell(n->pos) + " has no scene");
            continue;
        }
        if (!scenes.insert(n->sceneName).second) fault("scene " + n->sceneName + " repeats");
        // The key alone is not enough: a scene of another level or kind would also be a wrong
        // draw.
        const bool known = std::any_of(rows.begin(), rows.end(), [&](const game::RoomSceneDefine& row) {
            return row.Key == n->sceneName && row.Level == map.levelType && row.Room == n->type;
        });
        if (!known) fault("scene " + n->sceneName + " is not a " + game::EnumToString(n->type) + " scene of the level");
    }
    int shownCorridors = 0;
    // Two rooms show at the start, so one corridor does; only the number is tested, not which one
    // it is.
    for (const auto& c : map.corridors()) shownCorridors += c->HadExplored ? 1 : 0;
    if (shownCorridors != 1) fault(fmt::format("{} corridors show at the start", shownCorridors));
    return faults;
}

}  // namespace testing_support
