/*
 * Holds a level as a grid of rooms joined by corridors, and turns it to JSON and back. Rooms are
 * found by their cell and corridors by the midpoint of the two cells they join; both lookups scan
 * the lists in the order things were added. A link is stored twice, as an offset in each room's
 * connectDirs and as a corridor, so Connect and DisConnect change both sides together. Exploring
 * and path search follow the offsets, while scene assignment works from room kinds. Loading goes
 * through Reader, which gathers the first fault, and a map with a fault is refused as a whole.
 */
#include "level/LevelMap.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <unordered_map>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/WholeNumbers.h"
#include "engine/core/World.h"
#include "frame/DataManager.h"
#include "frame/GameManager.h"

namespace game {

namespace {

Json CellJson(engine::Vector3Int c) { return Json::array({c.x, c.y, c.z}); }
Json PointJson(engine::Vector3 p) { return Json::array({p.x, p.y, p.z}); }

// Reads of one object's members that remember the first fault, so a reader
// can take every member in turn and ask once at the end. A missing member
// keeps the field's default; a member of the wrong kind is a fault.
class Reader {
public:
    // Only a reference to the object and a view of the name are kept, so both must outlive the
    // reader. A value that is not an object is recorded as the fault at once, and the later member
    // reads then find nothing and keep their defaults.
    explicit Reader(const Json& object, std::string_view what) : object_(object), what_(what) {
        if (!object_.is_object()) Fail("", "an object");
    }

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    // The first fault wins, since later ones may only follow from it. With an empty member the
    // text names the whole object, as in "room is not an object"; otherwise it names the member
    // too.
    void Fail(std::string_view member, std::string_view expected) {
        if (!error_.empty()) return;
        error_ = member.empty() ? fmt::format("{} is not {}", what_, expected)
                                : fmt::format("{} member \"{}\" is not {}", what_, member, expected);
    }

    const Json* Member(std::string_view key) {
        // The constructor has already recorded this fault, so JsonMember is only asked about real
        // objects.
        if (!object_.is_object()) return nullptr;
        const Json& m = JsonMember(object_, key);
        return IsNothing(m) ? nullptr : &m;
    }

    void Bool(std::string_view key, bool& out) {
        if (const Json* m = Member(key)) {
            if (m->is_boolean()) out = m->get<bool>();
            else Fail(key, "a bool");
        }
    }
    void Int(std::string_view key, int& out) {
        if (const Json* m = Member(key)) {
            if (m->is_number()) out = JsonToInt(*m);
            else Fail(key, "a number");
        }
    }
    void String(std::string_view key, std::string& out) {
        if (const Json* m = Member(key)) {
            if (m->is_string()) out = m->get<std::string>();
            else Fail(key, "a text");
        }
    }
    // An enumeration written as its number; a number that names no value is a fault too.
    template <class E>
    void Enum(std::string_view key, E& out) {
        // Starting from the field's current value means a missing member passes through Int
        // unchanged and the default stays.
        int value = static_cast<int>(out);
        Int(key, value);
        // Stops after any fault so far, including one from an earlier member, so the field is
        // written only while the whole read is still good.
        if (!ok()) return;
        if (!EnumIsDefined(static_cast<E>(value))) Fail(key, "a known value");
        else out = static_cast<E>(value);
    }
    void Point(std::string_view key, engine::Vector3& out) {
        if (const Json* m = Member(key)) ReadPoint(*m, key, out);
    }
    void Cell(std::string_view key, engine::Vector3Int& out) {
        if (const Json* m = Member(key)) ReadCell(*m, key, out);
    }
    // A missing member leaves the list alone, but an empty array clears it. A bad element stops
    // the loop with the cells before it already stored, so the caller has to check ok() before
    // using the list.
    void Cells(std::string_view key, std::vector<engine::Vector3Int>& out) {
        const Json* m = Member(key);
        if (!m) return;
        if (!m->is_array()) return Fail(key, "an array");
        out.clear();
        out.reserve(m->size());
        for (const Json& e : *m) {
            engine::Vector3Int c;
            if (!ReadCell(e, key, c)) return;
            out.push_back(c);
        }
    }

    bool ReadPoint(const Json& node, std::string_view key, engine::Vector3& out) {
        if (!node.is_array() || node.size() != 3 ||
            !std::all_of(node.begin(), node.end(), [](const Json& n) { return n.is_number(); })) {
            Fail(key, "an array of three numbers");
            return false;
        }
        out = {JsonToFloat(node[0]), JsonToFloat(node[1]), JsonToFloat(node[2])};
        return true;
    }
    // The limit is tested on the doubles, before rounding, because a huge number could not be
    // turned into an int. The test is written as "not within" so that NaN, which fails every
    // comparison, is refused as well. Connection offsets are read here too, so a cell plus an
    // offset is at most 2^21 on an axis and fits an int.
    bool ReadCell(const Json& node, std::string_view key, engine::Vector3Int& out) {
        // Used only to check the shape of the array; the cell itself is rounded from the JSON
        // numbers below.
        engine::Vector3 p;
        if (!ReadPoint(node, key, p)) return false;
        // A level spans a few cells: one far out (a peer's or a damaged
        // file's) would overflow its neighbours' cells.
        for (int i = 0; i < 3; ++i)
            if (!(std::fabs(JsonToDouble(node[size_t(i)])) <= kCellLimit)) {
                Fail(key, fmt::format("a cell within {} of the origin", kCellLimit));
                return false;
            }
        // Rounding rather than truncating makes a stored 1.9999 read as cell 2, not 1.
        out = {Round(node[0]), Round(node[1]), Round(node[2])};
        return true;
    }

private:
    static constexpr double kCellLimit = 1 << 20;
    // Nearest integer.
    static int Round(const Json& n) { return engine::Mathf::RoundToInt(JsonToDouble(n)); }

    const Json& object_;
    std::string_view what_;
    std::string error_;
};

// Callers that do not want the reason may pass null.
void Report(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

std::string PointText(engine::Vector3 p) { return fmt::format("({}, {}, {})", p.x, p.y, p.z); }
std::string CellText(engine::Vector3Int c) { return fmt::format("({}, {}, {})", c.x, c.y, c.z); }

}  // namespace

// --- RoomNode ----------------------------------------------------------------------------

bool RoomNode::IsFixedExit() const {
    return type == RoomCategory::Rest || type == RoomCategory::Boss || type == RoomCategory::Train;
}

void RoomNode::ConnectWithAnotherRoom(engine::Vector3Int dir) { connectDirs.push_back(dir); }

// Removes one matching offset, and does nothing if the direction is not connected. The room on the
// other side keeps its own entry, which is why LevelMap::DisConnect calls this on both.
void RoomNode::DisConnectWithAnotherRoom(engine::Vector3Int dir) {
    auto it = std::find(connectDirs.begin(), connectDirs.end(), dir);
    if (it != connectDirs.end()) connectDirs.erase(it);
}

Json RoomNode::Serialize() const {
    Json dirs = Json::array(), locks = Json::array();
    for (engine::Vector3Int d : connectDirs) dirs.push_back(CellJson(d));
    for (engine::Vector3Int d : lockDownDirs) locks.push_back(CellJson(d));
    Json j = Json::object();
    j["Pos"] = CellJson(pos);
    j["RoomType"] = static_cast<int>(type);
    j["MainIndex"] = MainIndex;
    j["EnemySpawnNumber"] = EnemySpawnNumber;
    j["IsVirtual"] = IsVirtual;
    j["ConnectDirs"] = std::move(dirs);
    j["LockDownDirs"] = std::move(locks);
    j["SceneName"] = sceneName;
    j["HadLoad"] = HadLoad;
    j["HadExplored"] = HadExplored;
    return j;
}

// Reads every member before asking for faults, so a half-filled node can exist for a moment but is
// dropped rather than returned. On failure the result is null and the reason goes to error if one
// was given.
std::unique_ptr<RoomNode> RoomNode::Deserialize(const Json& json, std::string* error) {
    Reader r(json, "room");
    engine::Vector3Int pos;
    // Read first because the node is constructed from its cell.
    r.Cell("Pos", pos);
    auto node = std::make_unique<RoomNode>(pos);
    r.Enum("RoomType", node->type);
    r.Int("MainIndex", node->MainIndex);
    r.Int("EnemySpawnNumber", node->EnemySpawnNumber);
    r.Bool("IsVirtual", node->IsVirtual);
    r.Cells("ConnectDirs", node->connectDirs);
    r.Cells("LockDownDirs", node->lockDownDirs);
    r.String("SceneName", node->sceneName);
    r.Bool("HadLoad", node->HadLoad);
    r.Bool("HadExplored", node->HadExplored);
    if (!r.ok()) {
        Report(error, r.error());
        return nullptr;
    }
    return node;
}

// --- Corridor ----------------------------------------------------------------------------

Json Corridor::Serialize() const {
    Json j = Json::object();
    j["Pos"] = PointJson(pos);
    j["CorridorDirection"] = static_cast<int>(dir);
    j["HadLoad"] = HadLoad;
    j["HadExplored"] = HadExplored;
    return j;
}

std::unique_ptr<Corridor> Corridor::Deserialize(const Json& json, std::string* error) {
    Reader r(json, "corridor");
    engine::Vector3 pos;
    r.Point("Pos", pos);
    // Kept as a plain number until checked against the two directions; a missing member leaves 0.
    int dir = 0;
    r.Int("CorridorDirection", dir);
    if (r.ok() && dir != static_cast<int>(CorridorDirection::LeftRight) &&
        dir != static_cast<int>(CorridorDirection::UpDown))
        r.Fail("CorridorDirection", "0 or 1");
    auto corridor = std::make_unique<Corridor>(pos, static_cast<CorridorDirection>(dir));
    r.Bool("HadLoad", corridor->HadLoad);
    r.Bool("HadExplored", corridor->HadExplored);
    if (!r.ok()) {
        Report(error, r.error());
        return nullptr;
    }
    return corridor;
}

// --- LevelMap ----------------------------------------------------------------------------

RoomNode* LevelMap::GetNode(engine::Vector3Int pos) const {
    for (const auto& n : nodes_)
        if (n->pos == pos) return n.get();
    return nullptr;
}

// The map takes ownership. A second room on an occupied cell is refused and destroyed, because
// GetNode could never reach it. The returned pointer stays valid as the list grows, since the list
// holds owning pointers and not the rooms themselves.
RoomNode* LevelMap::AddRoomNode(std::unique_ptr<RoomNode> node) {
    if (!node) return nullptr;
    if (GetNode(node->pos)) {
        engine::Log::Error("RepeatNode");
        return nullptr;
    }
    nodes_.push_back(std::move(node));
    return nodes_.back().get();
}

// Destroys the room, so pointers to it, such as a current room, must be dropped first. Neighbours'
// offsets and the corridors are not touched; DisConnect needs both rooms, so it has to come before
// this.
void LevelMap::RemoveRoomNode(engine::Vector3Int pos) {
    auto it = std::find_if(nodes_.begin(), nodes_.end(), [&](const auto& n) { return n->pos == pos; });
    if (it != nodes_.end()) nodes_.erase(it);
}

std::vector<engine::Vector3Int> LevelMap::GetSurroundSpace(engine::Vector3Int pos) const {
    std::vector<engine::Vector3Int> free;
    for (engine::Vector3Int d : directions)
        if (!GetNode(pos + d)) free.push_back(pos + d);
    return free;
}

// Rooms at (0, 0, 0) and (1, 0, 0) get the offsets (1, 0, 0) and (-1, 0, 0) and a LeftRight
// corridor at (0.5, 0, 0). Rooms with the same x get UpDown.
void LevelMap::Connect(RoomNode& first, RoomNode& second) {
    const engine::Vector3 key = CorridorKey(first.pos, second.pos);
    // An existing corridor means the pair is already joined; returning before the offsets are
    // added keeps them from being listed twice.
    if (GetCorridorAt(key)) return;
    first.ConnectWithAnotherRoom(second.pos - first.pos);
    second.ConnectWithAnotherRoom(first.pos - second.pos);
    const CorridorDirection dir = first.pos.x != second.pos.x ? CorridorDirection::LeftRight : CorridorDirection::UpDown;
    corridors_.push_back(std::make_unique<Corridor>(key, dir));
}

void LevelMap::DisConnect(RoomNode& first, RoomNode& second) {
    first.DisConnectWithAnotherRoom(second.pos - first.pos);
    second.DisConnectWithAnotherRoom(first.pos - second.pos);
    const engine::Vector3 key = CorridorKey(first.pos, second.pos);
    auto it = std::find_if(corridors_.begin(), corridors_.end(), [&](const auto& c) { return c->pos == key; });
    if (it != corridors_.end()) corridors_.erase(it);
}

Corridor* LevelMap::GetCorridor(const RoomNode& first, const RoomNode& second) const {
    return GetCorridorAt(CorridorKey(first.pos, second.pos));
}

Corridor* LevelMap::GetCorridorAt(engine::Vector3 key) const {
    for (const auto& c : corridors_)
        if (c->pos == key) return c.get();
    return nullptr;
}

// Reveals the room, its direct neighbours and the corridors to them, but goes no further and
// leaves HadLoad alone. An offset that leads to no room or corridor is skipped.
void LevelMap::ExplorePos(RoomNode& node) {
    node.HadExplored = true;
    for (engine::Vector3Int d : node.connectDirs) {
        if (RoomNode* next = GetNode(node.pos + d)) next->HadExplored = true;
        if (Corridor* c = GetCorridorAt(CorridorKey(node.pos, node.pos + d))) c->HadExplored = true;
    }
}

// Clears the loaded marks along with the explored ones on rooms and corridors. The whole-map
// HadExplored flag is left as it is.
void LevelMap::ResetExploreStatus() {
    for (const auto& n : nodes_) n->HadExplored = n->HadLoad = false;
    for (const auto& c : corridors_) c->HadExplored = c->HadLoad = false;
}

RoomNode* LevelMap::BossNode() const {
    for (const auto& n : nodes_)
        if (n->type == RoomCategory::Boss) return n.get();
    return nullptr;
}

// Breadth-first search over connectDirs, so the first time node2 is reached is by a path with the
// fewest rooms; ties go to the direction listed first. The filter is applied to node2 as well, but
// not to node1. The result includes both ends, and is nullopt when no allowed path exists.
std::optional<std::vector<RoomNode*>> LevelMap::GetShortestPath(
    RoomNode& node1, RoomNode& node2, const std::function<bool(const RoomNode&)>& filter) const {
    if (&node1 == &node2) return std::vector<RoomNode*>{&node1};
    // The start is reached from nothing, so no search step walks back into it.
    std::unordered_map<const RoomNode*, RoomNode*> parent{{&node1, nullptr}};
    std::deque<RoomNode*> queue{&node1};
    while (!queue.empty()) {
        RoomNode* room = queue.front();
        for (engine::Vector3Int d : room->connectDirs) {
            RoomNode* next = GetNode(room->pos + d);
            if (!next) continue;
            if (filter && !filter(*next)) continue;
            if (parent.contains(next)) continue;
            if (std::find(queue.begin(), queue.end(), next) != queue.end()) continue;
            parent.emplace(next, room);
            queue.push_back(next);
            if (next == &node2) {
                std::vector<RoomNode*> path;
                // Walks the parents back from the goal until the start's null parent. For A-B-C
                // this gathers C, B, A, which is then reversed.
                for (RoomNode* at = next; at; at = parent.at(at)) path.push_back(at);
                std::reverse(path.begin(), path.end());
                return path;
            }
        }
        queue.pop_front();
    }
    return std::nullopt;
}

// Joins neighbouring rooms, except those with MainIndex 1, boss rooms and virtual ones; links
// these already have are kept. A pair met from both sides is joined once, because Connect returns
// when the corridor exists.
void LevelMap::AutoConnectRoom() {
    auto taken = [](const RoomNode* n) {
        return n && n->MainIndex != 1 && n->type != RoomCategory::Boss && !n->IsVirtual;
    };
    for (const auto& n : nodes_) {
        if (!taken(n.get())) continue;
        for (engine::Vector3Int d : directions) {
            RoomNode* other = GetNode(n->pos + d);
            if (taken(other)) Connect(*n, *other);
        }
    }
}

// Without the data manager or its config the table counts as empty, so rooms keep the scene names
// they had.
void LevelMap::AssignScene() {
    const DataManager* data = GameManager::GetManager<DataManager>();
    static const std::vector<RoomSceneDefine> none;
    AssignScene(data && data->config ? data->config->RoomScene : none);
}

void LevelMap::AssignScene(const std::vector<RoomSceneDefine>& rows) {
    // One list of scene keys per room kind, in table order.
    std::vector<std::pair<RoomCategory, std::vector<std::string>>> byKind;
    // Finds or creates the list for a kind. Creating one may move the others in memory, so a
    // returned reference must not be used after the next call.
    auto listOf = [&](RoomCategory kind) -> std::vector<std::string>& {
        for (auto& [k, list] : byKind)
            if (k == kind) return list;
        return byKind.emplace_back(kind, std::vector<std::string>{}).second;
    };
    for (const RoomSceneDefine& row : rows)
        if (row.Level == levelType) listOf(row.Room).push_back(row.Key);

    engine::World* world = engine::World::Current();
    if (!world) {
        engine::Log::Error("AssignScene: no world to draw the scenes from");
        return;
    }
    for (const auto& n : nodes_) {
        if (n->IsVirtual) continue;
        // A scene leaves the list once used, so each table row serves at most one room. With two
        // rows for a kind and three such rooms, the third finds the list empty, is logged and
        // keeps its previous scene name.
        std::vector<std::string>& list = listOf(n->type);
        if (list.empty()) {
            engine::Log::Info("没有{}类型房间", EnumToString(n->type));
            continue;
        }
        // Skipped rooms draw no number, so for a given random state the outcome depends on the
        // order of both the rooms and the table rows.
        const int i = world->random().Range(0, static_cast<int>(list.size()));
        n->sceneName = std::move(list[i]);
        list.erase(list.begin() + i);
    }
}

// Keys and values are written as parallel arrays, where entry i of one belongs to entry i of the
// other. Deserialize relies on this and compares both the lengths and each key with its value.
Json LevelMap::Serialize() const {
    Json nodeKeys = Json::array(), nodeValues = Json::array();
    for (const auto& n : nodes_) {
        nodeKeys.push_back(CellJson(n->pos));
        nodeValues.push_back(n->Serialize());
    }
    Json corridorKeys = Json::array(), corridorValues = Json::array();
    for (const auto& c : corridors_) {
        corridorKeys.push_back(PointJson(c->pos));
        corridorValues.push_back(c->Serialize());
    }
    Json j = Json::object();
    j["HadExplored"] = HadExplored;
    j["LevelType"] = static_cast<int>(levelType);
    j["IsLock"] = IsLock;
    j["NodesKey"] = std::move(nodeKeys);
    j["NodesValue"] = std::move(nodeValues);
    j["CorridorsKey"] = std::move(corridorKeys);
    j["CorridorsValue"] = std::move(corridorValues);
    return j;
}

// Returns null, with the reason logged, on the first thing that cannot be read. Missing lists
// count as empty, so a record without rooms or corridors gives an empty map, but three rooms
// without keys are refused as "0 room keys for 3 rooms".
std::unique_ptr<LevelMap> LevelMap::Deserialize(const Json& json) {
    auto refuse = [](const std::string& why) -> std::unique_ptr<LevelMap> {
        engine::Log::Error("The level map cannot be read: {}", why);
        return nullptr;
    };
    Reader r(json, "level map");
    bool hadExplored = false, isLock = false;
    LevelCategory level = LevelCategory::Forest;
    r.Bool("HadExplored", hadExplored);
    r.Enum("LevelType", level);
    r.Bool("IsLock", isLock);
    // Static because the lambda below returns a reference to it.
    static const Json emptyList = Json::array();
    auto list = [&](std::string_view key) -> const Json& {
        const Json* m = r.Member(key);
        if (!m) return emptyList;
        if (!m->is_array()) r.Fail(key, "an array");
        // A member of the wrong kind still yields a usable empty list; the fault recorded above
        // refuses the map at the next ok() check.
        return m->is_array() ? *m : emptyList;
    };
    const Json& nodeKeys = list("NodesKey");
    const Json& nodeValues = list("NodesValue");
    const Json& corridorKeys = list("CorridorsKey");
    const Json& corridorValues = list("CorridorsValue");
    if (!r.ok()) return refuse(r.error());
    if (nodeKeys.size() != nodeValues.size())
        return refuse(fmt::format("{} room keys for {} rooms", nodeKeys.size(), nodeValues.size()));
    if (corridorKeys.size() != corridorValues.size())
        return refuse(fmt::format("{} corridor keys for {} corridors", corridorKeys.size(), corridorValues.size()));

    // A refused map changes nothing, so the whole-map flag is set only once all has read.
    auto map = std::make_unique<LevelMap>(level);
    map->IsLock = isLock;
    std::string error;
    for (size_t i = 0; i < nodeKeys.size(); ++i) {
        engine::Vector3Int key;
        if (!r.ReadCell(nodeKeys[i], "NodesKey", key)) return refuse(r.error());
        std::unique_ptr<RoomNode> node = RoomNode::Deserialize(nodeValues[i], &error);
        if (!node) return refuse(error);
        // Rooms are found by their own cell, so a key that disagrees would hide the room.
        if (node->pos != key)
            return refuse(fmt::format("room key {} holds the room at {}", CellText(key), CellText(node->pos)));
        // A repeated cell does not refuse the map: AddRoomNode logs it and the first room stays.
        map->AddRoomNode(std::move(node));
    }
    for (size_t i = 0; i < corridorKeys.size(); ++i) {
        engine::Vector3 key;
        if (!r.ReadPoint(corridorKeys[i], "CorridorsKey", key)) return refuse(r.error());
        std::unique_ptr<Corridor> corridor = Corridor::Deserialize(corridorValues[i], &error);
        if (!corridor) return refuse(error);
        if (corridor->pos != key)
            return refuse(
                fmt::format("corridor key {} holds the corridor at {}", PointText(key), PointText(corridor->pos)));
        if (map->GetCorridorAt(key)) {
            engine::Log::Warning("The level map repeats the corridor at {}; the first is kept", PointText(key));
            continue;
        }
        map->corridors_.push_back(std::move(corridor));
    }
    HadExplored = hadExplored;
    return map;
}

// --- keys ----------------------------------------------------------------------------------

std::string RoomSaveKey(const RoomNode& room) {
    return fmt::format("{}({}, {}, {})", room.sceneName, room.pos.x, room.pos.y, room.pos.z);
}

// The order of the rooms does not matter, and dividing by 2.0f keeps the half that integer
// division would lose. Cells within the reader's limit have halves a float holds exactly, so
// recomputing a key gives the same value. It is unique only for rooms one step apart along an
// axis: (0, 0, 0) with (1, 1, 0) and (1, 0, 0) with (0, 1, 0) share one midpoint.
engine::Vector3 CorridorKey(engine::Vector3Int a, engine::Vector3Int b) {
    return {(a.x + b.x) / 2.0f, (a.y + b.y) / 2.0f, (a.z + b.z) / 2.0f};
}

}  // namespace game
