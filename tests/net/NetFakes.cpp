/*
 * Stands in for the level flow, window manager, loot holders and card store in session tests.
 * Level keeps a small real map, changed by the setters and read by CanTravelTo, which passes it to
 * the game's own RoomTravel check. Many calls also leave a line of text in a list, so a test can
 * compare what was called and in which order. Cards travel as text: a card writes itself as a form
 * with its arguments in brackets, and the reader set by UseBuffReader turns that form back into an
 * object.
 */
#include "net/NetFakes.h"

#include <fmt/format.h>

#include <algorithm>
#include <deque>

#include "engine/core/GameObject.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkServer.h"
#include "frame/data/BinaryJson.h"
#include "frame/ports/IPlayerObject.h"
#include "frame/ports/ServiceSlot.h"
#include "level/RoomTravel.h"
#include "net/ClientManager.h"
#include "support/LevelMapRecord.h"

namespace game::netfakes {
namespace {

engine::Vector3Int CellOf(const Json& node) {
    return {JsonToInt(node.at(0)), JsonToInt(node.at(1)), JsonToInt(node.at(2))};
}

std::string Cell(engine::Vector3Int p) { return fmt::format("({},{},{})", p.x, p.y, p.z); }

}  // namespace

// --- Level ------------------------------------------------------------------------------

Room* Level::Find(engine::Vector3Int pos) {
    if (!map) return nullptr;
    auto it = std::find_if(map->begin(), map->end(), [&](const Room& r) { return r.pos == pos; });
    // Points into the map's own storage, so it must not be kept across SetMapRecord, which builds
    // a new list.
    return it == map->end() ? nullptr : &*it;
}

// Builds a straight row of rooms along x, each linked to its neighbours, with the first `visited`
// ones entered. For 3 rooms and 1 visited, room 0 is visited and explored, room 1 only explored
// and room 2 neither.
Json Level::Record(int rooms, int visited) {
    std::vector<testing_support::MapRoom> nodes;
    std::vector<testing_support::MapCorridor> corridors;
    for (int i = 0; i < rooms; ++i) {
        testing_support::MapRoom r;
        r.pos = {i, 0, 0};
        r.mainIndex = i + 1;
        if (i > 0) r.connectDirs.push_back({-1, 0, 0});
        if (i + 1 < rooms) r.connectDirs.push_back({1, 0, 0});
        r.sceneName = fmt::format("Forest_Room{}", i);
        r.visited = i < visited;
        r.explored = i <= visited;
        nodes.push_back(std::move(r));
        // One corridor fewer than rooms, halfway between two of them: the one after room 0 has its
        // middle at 0.5. Its two flags follow the visited state of the room ahead and of the room
        // behind.
        if (i + 1 < rooms) corridors.push_back({{i + 0.5f, 0, 0}, 0, i + 1 < visited, i < visited});
    }
    return testing_support::LevelMapRecord(nodes, corridors);
}

bool Level::CanTravelTo(engine::Vector3Int pos, RoomExitLocation location, std::string& refusal) const {
    // Find is not const, but the functions below only read through it.
    auto* self = const_cast<Level*>(this);
    RoomTravel::View view;
    view.hasMap = map.has_value();
    view.isLost = isLost;
    view.roomLocked = roomLocked;
    view.cutscenePlaying = cutscene;
    view.current = current;
    view.isRoom = [self](engine::Vector3Int p) { return self->Find(p) != nullptr; };
    view.isVisited = [self](engine::Vector3Int p) { return self->Find(p) && self->Find(p)->visited; };
    // A breadth-first search over visited rooms, as the level map's is.
    view.visitedPath = [self](engine::Vector3Int target) -> std::optional<std::vector<engine::Vector3Int>> {
        if (!self->current) return std::nullopt;
        // Does two jobs: it marks the rooms already reached and holds the way back. The starting
        // room has no entry, so `known` tests for it separately; a search for the current room
        // itself therefore finds no path.
        std::vector<std::pair<engine::Vector3Int, engine::Vector3Int>> parent;  // room, reached from
        std::deque<engine::Vector3Int> queue{*self->current};
        auto known = [&](engine::Vector3Int p) {
            return p == *self->current ||
                   std::any_of(parent.begin(), parent.end(), [&](const auto& e) { return e.first == p; });
        };
        while (!queue.empty()) {
            engine::Vector3Int at = queue.front();
            queue.pop_front();
            for (engine::Vector3Int step : self->Find(at)->connectDirs) {
                engine::Vector3Int next = at + step;
                Room* r = self->Find(next);
                // Unvisited rooms are skipped even as the target, so a path consists of visited
                // rooms after the first.
                if (!r || !r->visited || known(next)) continue;
                parent.emplace_back(next, at);
                if (next == target) {
                    std::vector<engine::Vector3Int> path{next};
                    // Follows the entries from the target back to the start. From (0,0,0) to
                    // (2,0,0) it collects 2, 1, 0 and then turns them round, so the path includes
                    // both ends.
                    while (!(path.back() == *self->current))
                        path.push_back(std::find_if(parent.begin(), parent.end(), [&](const auto& e) {
                                           return e.first == path.back();
                                       })->second);
                    std::reverse(path.begin(), path.end());
                    return path;
                }
                queue.push_back(next);
            }
        }
        return std::nullopt;
    };
    return RoomTravel::Check(view, pos, location, refusal);
}

void Level::LoadRoom(engine::Vector3Int pos, RoomExitLocation location) {
    // Only notes the request; the current room changes through SetCurrentRoom.
    loaded.emplace_back(pos, location);
    calls.push_back("LoadRoom " + Cell(pos));
}

void Level::SetMapRecord(const Json* record) {
    calls.push_back(record ? "Map" : "Map none");
    if (!record) {
        map.reset();
        return;
    }
    // Starts from an empty list, so no room of an earlier record remains. Only position, the two
    // flags and the directions are taken over.
    map.emplace();
    for (const Json& node : JsonMember(*record, "NodesValue")) {
        Room r;
        r.pos = CellOf(JsonMember(node, "Pos"));
        r.visited = JsonToBool(JsonMember(node, "HadLoad"));
        r.explored = JsonToBool(JsonMember(node, "HadExplored"));
        for (const Json& d : JsonMember(node, "ConnectDirs")) r.connectDirs.push_back(CellOf(d));
        map->push_back(std::move(r));
    }
}

bool Level::SetCurrentRoom(engine::Vector3Int pos) {
    // An unknown room is refused without a line in the call list, so the list shows accepted
    // changes only. The explore and load setters below do the same.
    if (!Find(pos)) return false;
    current = pos;
    calls.push_back("Current " + Cell(pos));
    return true;
}

void Level::ClearCurrentRoom() {
    current.reset();
    calls.push_back("Current none");
}

void Level::SetMonumentTimeTask(const Json* record) {
    task = record ? std::optional<Json>(*record) : std::nullopt;
    calls.push_back(record ? "Task" : "Task none");
}

void Level::ResetExploreStatus() {
    // Needs a map: unlike Find, this does not check for one.
    for (Room& r : *map) r.visited = r.explored = false;
    calls.push_back("ResetExplore");
}

bool Level::ExplorePos(engine::Vector3Int pos) {
    Room* r = Find(pos);
    if (!r) return false;
    r->explored = true;
    // Reveals the neighbours as well, one step far and without marking them visited. SetExplore
    // below marks the room alone.
    for (engine::Vector3Int step : r->connectDirs)
        if (Room* n = Find(pos + step)) n->explored = true;
    calls.push_back("Explore " + Cell(pos));
    return true;
}

bool Level::SetExplore(engine::Vector3Int pos) {
    Room* r = Find(pos);
    if (!r) return false;
    r->explored = true;
    calls.push_back("SetExplore " + Cell(pos));
    return true;
}

bool Level::SetLoad(engine::Vector3Int pos) {
    Room* r = Find(pos);
    if (!r) return false;
    r->visited = true;
    calls.push_back("SetLoad " + Cell(pos));
    return true;
}

bool Level::SetLoadCorridor(engine::Vector3 midpoint) {
    // Corridors are not kept in the map, so this accepts any midpoint.
    calls.push_back(fmt::format("SetLoadCorridor ({},{})", midpoint.x, midpoint.y));
    return true;
}

void Level::LostCurrentMap() {
    isLost = true;
    calls.push_back("Lost");
}

void Level::AddGameMode(std::shared_ptr<GameMode> mode) {
    // Only the class name is kept; the mode itself is released with the caller's last reference.
    modes.push_back(mode->ClassName());
    calls.push_back("AddGameMode " + mode->ClassName());
}

// --- UI and loot ----------------------------------------------------------------------------

void UI::ShowAccumulatorBar(int id, ICreature*, float duration, int level, bool isDisplay) {
    bars.push_back(fmt::format("show {} {} {} {}", id, duration, level, isDisplay));
}

void Loot::AddLootObject(engine::GameObject* go, engine::Vector3Int pos) {
    calls.push_back("Add " + go->name() + " " + Cell(pos));
}
void Loot::OpenLootObject(engine::Vector3Int pos) { calls.push_back("Open " + Cell(pos)); }

// --- cards -----------------------------------------------------------------------------------

Json Card::Serialize() const { return Json(fmt::format("BuffAddWeaponBuff({},{},{})", key, level, index)); }

void UseBuffReader() {
    BuffRecord::SetReader([](const Json& text) -> std::unique_ptr<IBuff> {
        const std::string form = JsonToString(text);
        const size_t open = form.find('('), close = form.rfind(')');
        // Text without a proper pair of brackets gives null, as does an unregistered name.
        if (open == std::string::npos || close == std::string::npos || close < open) return nullptr;
        const std::string name = form.substr(0, open);
        std::vector<std::string> args;
        std::string rest = form.substr(open + 1, close - open - 1);
        // Runs up to and including the end, so an empty part still counts as an argument. For
        // "a,2,0" the starts are 0, 2 and 4; the next one, 6, lies past the length of 5 and ends
        // the loop.
        for (size_t at = 0; at <= rest.size();) {
            size_t comma = rest.find(',', at);
            if (comma == std::string::npos) comma = rest.size();
            args.push_back(rest.substr(at, comma - at));
            at = comma + 1;
        }
        if (name == "BuffHpUp") return std::make_unique<HpUp>();
        // The count is checked first, because three arguments are read. Level and index must be
        // numbers, or std::stoi throws.
        if (name == "BuffAddWeaponBuff" && args.size() == 3)
            return std::make_unique<Card>(args[0], std::stoi(args[1]), std::stoi(args[2]));
        return nullptr;  // not a registered class
    });
}

std::string CardText(const std::string& form) { return BinaryJson::ToBase64(Json(form)); }

// --- Store ------------------------------------------------------------------------------------

void Store::Reset() {
    for (auto& s : slots) s.reset();
}

Json Store::Serialize() const {
    Json out = Json::array();
    // Empty slots are written too, so a card's place in the array is its slot index.
    for (const auto& s : slots) out.push_back(s ? s->Serialize() : Json("Null"));
    return out;
}

// First tries to merge: a held card of the same key and at most level 2 goes up by one. Otherwise
// the card takes the wanted slot if that is free, or else the first free one. With no free slot
// the card is dropped without a sign to the caller.
void Store::PutInBuff(std::shared_ptr<IWeaponBuffCard> card, int index) {
    if (!card) return;
    if (card->Level() <= 2)
        for (auto& held : slots)
            if (held && held->BuffKey() == card->BuffKey() && held->Level() <= 2) {
                static_cast<Card&>(*held).level += 1;
                // What is left of the card is put in again. A level 2 card on a held level 1 lifts
                // it to 2 and then to 3, and is used up. On a held level 2 it lifts that to 3, and
                // the remaining level 1 card takes a free slot of its own.
                if (card->Level() > 1) {
                    static_cast<Card&>(*card).level -= 1;
                    PutInBuff(card, -1);
                }
                return;
            }
    int slot = -1;
    if (index >= 0 && index < kSlots && !slots[index]) slot = index;
    for (int i = 0; slot < 0 && i < kSlots; ++i)
        if (!slots[i]) slot = i;
    if (slot < 0) return;
    // The index is set before the move, which leaves `card` empty.
    card->SetIndex(slot);
    slots[slot] = std::move(card);
}

void Store::TakeOutBuff(const IWeaponBuffCard* card) {
    for (auto& s : slots)
        if (s.get() == card) {
            s.reset();
            return;
        }
}

std::shared_ptr<IWeaponBuffCard> Store::GetBuff(int index) const {
    return index >= 0 && index < kSlots ? slots[index] : nullptr;
}

std::vector<std::string> Store::Contents() const {
    std::vector<std::string> out;
    for (int i = 0; i < kSlots; ++i)
        if (slots[i]) out.push_back(fmt::format("{}:{}:{}", i, slots[i]->BuffKey(), slots[i]->Level()));
    return out;
}

// --- stations ---------------------------------------------------------------------------------

void NPC::ChangeCharacterInvoke(IPlayerObject* player) { Use(GameObjectOf(player)); }

}  // namespace game::netfakes
