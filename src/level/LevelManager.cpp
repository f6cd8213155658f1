/*
 * Runs the level flow on the host and mirrors it to guests. An exit event or a load call picks the
 * room, and for a new level the map, then asks the store for the scene; the sceneLoaded hook
 * starts the set-up, which arranges the exits, walks the players in and wakes the boss. Setters
 * and map notices broadcast through HostSender, while the guest bodies at the end apply changes
 * without sending. currentRoom points into the map, so a new map is set before its room. A saved
 * run is rebuilt in a detached manager and moved over by LoadData.
 */
#include "level/LevelManager.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include <fmt/format.h>

#include "creatures/CreatureObject.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/WholeNumbers.h"
#include "engine/core/World.h"
#include "engine/path/PathFinder.h"
#include "engine/tween/Tween.h"
#include "frame/DataManager.h"
#include "frame/GameManager.h"
#include "frame/GlobalFunction.h"
#include "frame/LogicManager.h"
#include "frame/camera/CameraController.h"
#include "frame/events/EventDispatcher.h"
#include "frame/events/GameEvents.h"
#include "frame/ports/CombatInterfaces.h"
#include "frame/ports/IClientManager.h"
#include "frame/ports/ILootManager.h"
#include "frame/ports/INetworkManager.h"
#include "frame/ports/IPlayerObject.h"
#include "frame/ports/ISceneStorageManager.h"
#include "frame/ports/ITask.h"
#include "frame/services/CutsceneManager.h"
#include "level/IBossObject.h"
#include "level/RandomMapGenerator.h"
#include "level/RoomExit.h"
#include "level/RoomTravel.h"

namespace game {
namespace {
const ManagerClasses::Registration reg("LevelManager", [] { return std::make_unique<LevelManager>(); });

// SetCanNotBeHurt and SetCanBeHurt must get the same key: it ties the protection given at the
// start of the entry walk to its removal at the end.
constexpr const char* kGuideKey = "GuidePlayer";
constexpr float kGuideDuration = 0.7f;
constexpr float kGuideSpread = 0.5f;
// The cell of the first room in a newly generated map, also written or sent when there is no
// current room.
constexpr engine::Vector3Int kOrigin{0, 0, 0};

// Broadcasts go out only from the host.
IClientManager* HostSender() {
    // Null stands for "do not send", so callers test the pointer instead of asking for the network
    // role again.
    if (!IsNetworkServer()) return nullptr;
    return IClientManager::Instance();
}

// Host decisions: a peer without a session decides for itself.
bool DecidesHere() { return !IsNetworkGuest(); }

ISceneStorageManager* Storage() { return ISceneStorageManager::SharedInstance(); }
ILootManager* Loot() { return GameManager::GetManager<ILootManager>(); }
LogicManager* Logic() { return GameManager::GetManager<LogicManager>(); }

void ClearFloorLoot() {
    if (ILootManager* loot = Loot()) loot->ClearLootObject();
}

void RebuildSavedRun() {
    if (auto* data = GameManager::GetManager<DataManager>()) data->SaveRound();
}

Json CellJson(engine::Vector3Int c) { return Json::array({c.x, c.y, c.z}); }

// Takes exactly three numbers and rounds each: [1, 0, 2.0] gives the cell (1, 0, 2), while [1, 0]
// or a text element is refused. `out` is written only after all three have passed.
bool ReadCell(const Json& node, engine::Vector3Int& out) {
    if (!node.is_array() || node.size() != 3) return false;
    int v[3];
    for (size_t i = 0; i < 3; ++i) {
        if (!node[i].is_number()) return false;
        v[i] = engine::Mathf::RoundToInt(node[i].get<double>());
    }
    out = {v[0], v[1], v[2]};
    return true;
}

bool Contains(const std::vector<engine::Vector3Int>& steps, engine::Vector3Int step) {
    return std::find(steps.begin(), steps.end(), step) != steps.end();
}

}  // namespace

LevelManager::LevelManager() = default;
LevelManager::~LevelManager() = default;
LevelManager* LevelManager::Get() { return GameManager::GetManager<LevelManager>(); }

// --- lifecycle ---------------------------------------------------------------------------

void LevelManager::Init() {
    EventDispatcher& events = EventDispatcher::Instance();
    events.AddListener(this, &LevelManager::OnExitRoom);
    events.AddListener(this, &LevelManager::OnGamePrepair);
    events.AddListener(this, &LevelManager::OnGameEnd);
    // Release removes the listeners only while this is set, so a second Release leaves them alone.
    subscribed = true;
    // The lambda holds `this`, so the connection is kept in a member that Release resets. Without
    // a current world no hook is made.
    if (engine::World* w = engine::World::Current())
        sceneLoaded = engine::ScopedConnection<const engine::Scene&, engine::LoadSceneMode>(
            w->scenes().sceneLoaded, [this](const engine::Scene& s, engine::LoadSceneMode m) { InitRoom(s, m); });
}

void LevelManager::Release() {
    if (subscribed) {
        EventDispatcher& events = EventDispatcher::Instance();
        events.RemoveListener(this, &LevelManager::OnExitRoom);
        events.RemoveListener(this, &LevelManager::OnGamePrepair);
        events.RemoveListener(this, &LevelManager::OnGameEnd);
        subscribed = false;
    }
    sceneLoaded.Reset();
}

void LevelManager::Update() {}

// --- queries -------------------------------------------------------------------------------

LevelCategory LevelManager::LevelType() const { return map ? map->levelType : LevelCategory::Basement; }
// Empty without a current room, so callers can tell that from a real category; LevelType instead
// falls back to Basement without a map.
std::optional<RoomCategory> LevelManager::CurrentRoomCategory() const {
    if (!currentRoom) return std::nullopt;
    return currentRoom->type;
}
// Returns a copy, so a loop over it is not disturbed when an exit joins or leaves exitList on the
// way.
std::vector<RoomExit*> LevelManager::GetRoomExits() const { return exitList; }

// --- setters that reach the guest -----------------------------------------------------------

void LevelManager::SetMap(std::unique_ptr<LevelMap> m) {
    // The current room belongs to the map being dropped; the callers set
    // the new one right after.
    currentRoom = nullptr;
    // The old map and its rooms end here; a RoomNode pointer into it must not be used afterwards.
    map = std::move(m);
    if (IClientManager* client = HostSender()) {
        if (map) {
            const Json record = map->Serialize();
            client->SyncMap(&record);
        } else {
            client->SyncMap(nullptr);
        }
    }
}

// `r` must be null or belong to the current map, because the bare pointer is kept. Guests get only
// its cell and look it up in their own copy, so they need the map first.
void LevelManager::SetCurrentRoomNode(RoomNode* r) {
    currentRoom = r;
    if (IClientManager* client = HostSender()) {
        if (r)
            client->RpcSyncCurrentRoom(r->pos);
        else
            client->RpcClearCurrentRoom();
    }
}

// An empty optional clears the record. GenerateMap and MakeFixedMapCurrent pass one, so that no
// task outlives the map it was made for.
void LevelManager::SetMonumentTimeTaskRecord(std::optional<Json> task) {
    monumentTimeTask = std::move(task);
    if (IClientManager* client = HostSender()) client->SyncMonumentTimeTask(MonumentTimeTask());
}

// --- loading (host) --------------------------------------------------------------------------

bool LevelManager::IsSceneLoading() const {
    // False when there is no store; CanLoadRoomScene is what refuses in that case.
    const ISceneStorageManager* storage = Storage();
    return storage && storage->IsLoading();
}

// Tests for a room, a real one, a scene the current world knows and a store, and logs the first
// that fails. LoadRoomScene relies on this when it uses Storage() without a check.
bool LevelManager::CanLoadRoomScene(const RoomNode* node) const {
    if (!node) {
        engine::Log::Error("LoadRoom: there is no room to load");
        return false;
    }
    if (node->IsVirtual) {
        engine::Log::Error("LoadRoom: ({}, {}, {}) is a placeholder, not a room", node->pos.x, node->pos.y,
                           node->pos.z);
        return false;
    }
    engine::World* w = engine::World::Current();
    if (node->sceneName.empty() || !w || !w->scenes().Exists(node->sceneName)) {
        engine::Log::Error("LoadRoom: the room at ({}, {}, {}) has no scene that can be loaded ('{}')", node->pos.x,
                           node->pos.y, node->pos.z, node->sceneName);
        return false;
    }
    if (!Storage()) {
        engine::Log::Error("LoadRoom: there is no room-state store");
        return false;
    }
    return true;
}

// Checks again because the level loaders come here directly with whatever the origin cell gives,
// possibly null. On false the callback is dropped without being called.
bool LevelManager::LoadRoomScene(RoomNode* node, std::function<void()> callback) {
    if (!CanLoadRoomScene(node)) return false;
    Storage()->LoadScene(node, std::move(callback));
    return true;
}

void LevelManager::LoadRoom(RoomNode* node, RoomExitLocation location) {
    if (IsSceneLoading()) return;
    // Checked before anything changes: a fade toward a scene that never
    // loads would hold the store's loading flag for good.
    if (!CanLoadRoomScene(node)) return;
    ISceneStorageManager* storage = Storage();
    IClientManager* client = HostSender();
    // PlayerEnterRoom reads this once the scene is in, to pick the exit the players come in by.
    LastExitLocation = location;
    if (map && currentRoom) {
        // Two rooms without a corridor between them, as a jump by category may pick, mark none.
        if (Corridor* corridor = map->GetCorridor(*currentRoom, *node)) {
            corridor->HadLoad = true;
            if (client) client->RpcSetLoadCorridor(corridor->pos);
        }
    }
    if (currentRoom) {
        // Saved under the key of the room being left, so this has to run while currentRoom still
        // names that room.
        storage->SaveCurrentScene(RoomSaveKey(*currentRoom));
        // Set here on leaving, not on arrival. CanTravelTo reads it to tell visited rooms and to
        // keep its paths to them.
        currentRoom->HadLoad = true;
        if (client) client->RpcSetLoad(currentRoom->pos);
    }
    if (map) map->ExplorePos(*node);
    if (client) client->RpcExplorePos(node->pos);
    SetCurrentRoomNode(node);
    // The callback may run after this call has returned, so it asks for the manager again instead
    // of holding `this`.
    LoadRoomScene(node, [] {
        if (LevelManager* level = LevelManager::Get()) level->UpdateMap();
    });
}

void LevelManager::LoadRoom(engine::Vector3Int pos, RoomExitLocation location) {
    if (!map) {
        engine::Log::Warning("LoadRoom: there is no level map");
        return;
    }
    RoomNode* node = map->GetNode(pos);
    if (!node) {
        engine::Log::Error("LoadRoom: the level map has no room at ({}, {}, {})", pos.x, pos.y, pos.z);
        return;
    }
    LoadRoom(node, location);
}

// Takes the last match in node order, since the loop has no break: with matches at places 2 and 5,
// the room at 5 is chosen. The result tells which room was picked, not that its scene began to
// load.
RoomNode* LevelManager::LoadRoom(RoomCategory type) {
    if (!map) {
        engine::Log::Warning("没有地图");
        return nullptr;
    }
    RoomNode* found = nullptr;
    for (const auto& node : map->nodes())
        if (node->type == type && !node->IsVirtual) found = node.get();
    if (!found) return nullptr;
    LoadRoom(found, RoomExitLocation::None);
    return found;
}

void LevelManager::LoadLevel(LevelCategory levelType) {
    if (IsSceneLoading()) return;
    // No exit was used, but PlayerEnterRoom needs a side to match; the players come in as if they
    // had left a room by its right side.
    LastExitLocation = RoomExitLocation::Right;
    ResetLevel();
    // Built after ResetLevel, so the modifiers of the level before are gone when the new map
    // appears.
    GenerateMap(levelType);
    LoadRoomScene(map ? map->GetNode(kOrigin) : nullptr, [] {
        LevelManager* level = LevelManager::Get();
        if (level && level->OnLevelLoaded) level->OnLevelLoaded(level->LevelType());
    });
    ClearFloorLoot();
}

// Unlike LoadLevel this does not call ResetLevel, so game modes and shop flags carry over. The
// level type is read from the old map before the new one replaces it.
void LevelManager::LoadBridgeRoom() {
    if (IsSceneLoading()) return;
    LastExitLocation = RoomExitLocation::Right;
    GenerateBridgeMap(LevelType());
    LoadRoomScene(map ? map->GetNode(kOrigin) : nullptr, {});
    ClearFloorLoot();
    if (auto* data = GameManager::GetManager<DataManager>()) data->WaitSave();
}

void LevelManager::LoadEndRoom() {
    if (IsSceneLoading()) return;
    LastExitLocation = RoomExitLocation::Top;
    GenerateEndMap();
    LoadRoomScene(map ? map->GetNode(kOrigin) : nullptr, {});
    ClearFloorLoot();
}

// Resets the modifiers like LoadLevel, but hands the caller's callback to the scene load in place
// of raising OnLevelLoaded.
void LevelManager::LoadBossRush(std::function<void()> callback) {
    if (IsSceneLoading()) return;
    LastExitLocation = RoomExitLocation::Top;
    ResetLevel();
    GenerateBossRushMap();
    LoadRoomScene(map ? map->GetNode(kOrigin) : nullptr, std::move(callback));
    ClearFloorLoot();
}

void LevelManager::GenerateMap(LevelCategory levelType) {
    SetMap(RandomMapGenerator::Generate(levelType));
    SetCurrentRoomNode(map ? map->GetNode(kOrigin) : nullptr);
    SetMonumentTimeTaskRecord(std::nullopt);
    if (map) {
        // Only the first MonumentTime room is marked as explored, here and on the guests; the
        // break ends the search there.
        for (const auto& node : map->nodes()) {
            if (node->type != RoomCategory::MonumentTime) continue;
            node->HadExplored = true;
            if (IClientManager* client = HostSender()) client->RpcSetExplore(node->pos);
            RegisterMonumentTimeTask();
            break;
        }
    }
    // Comes last because the event carries the map and the task record together.
    RepaintMap();
}

// The timed challenge is built from the map by the monument task, which does
// not exist yet; until it does the level has none.
void LevelManager::RegisterMonumentTimeTask() {}

// Common path of the fixed maps: the old task record goes first, then the map and its origin room
// are set, and the repaint follows when they agree.
void LevelManager::MakeFixedMapCurrent(std::unique_ptr<LevelMap> m) {
    SetMonumentTimeTaskRecord(std::nullopt);
    SetMap(std::move(m));
    SetCurrentRoomNode(map ? map->GetNode(kOrigin) : nullptr);
    RepaintMap();
}

void LevelManager::GenerateBridgeMap(LevelCategory levelType) {
    MakeFixedMapCurrent(RandomMapGenerator::GenerateBridgeMap(levelType));
}
void LevelManager::GenerateEndMap() { MakeFixedMapCurrent(RandomMapGenerator::GenerateEndMap()); }
void LevelManager::GenerateBossRushMap() { MakeFixedMapCurrent(RandomMapGenerator::GenerateBossRushMap()); }
void LevelManager::GenerateBasementMap() {
    MakeFixedMapCurrent(RandomMapGenerator::GenerateBasementMap());
    // No scene is loaded on this path, so the listener is called here and not from a load
    // callback.
    if (OnLevelLoaded) OnLevelLoaded(LevelCategory::Basement);
}

// Gathers what RoomTravel::Check needs into a view and leaves the decision to it. A loading scene
// is refused before the view is built.
bool LevelManager::CanTravelTo(engine::Vector3Int pos, RoomExitLocation location, std::string& refusal) const {
    if (IsSceneLoading()) {
        refusal = "a scene is loading";
        return false;
    }
    const CutsceneManager* cutscenes = CutsceneManager::Instance();
    RoomTravel::View view;
    view.hasMap = map != nullptr;
    view.isLost = map && map->IsLock;
    view.roomLocked = IsRoomLocked();
    view.cutscenePlaying = cutscenes && cutscenes->IsCutSceneRunning();
    if (currentRoom) view.current = currentRoom->pos;
    // The lambdas below capture bare pointers to the map and the current room, so the view must
    // not be kept beyond this call.
    const LevelMap* m = map.get();
    RoomNode* from = currentRoom;
    view.isRoom = [m](engine::Vector3Int p) {
        const RoomNode* n = m ? m->GetNode(p) : nullptr;
        return n && !n->IsVirtual;
    };
    view.isVisited = [m](engine::Vector3Int p) {
        const RoomNode* n = m ? m->GetNode(p) : nullptr;
        return n && n->HadLoad;
    };
    // An empty optional means no route. The filter admits only real rooms already loaded: with A,
    // B and C in a row and B unvisited, no path leads from A to C.
    view.visitedPath = [m, from](engine::Vector3Int p) -> std::optional<std::vector<engine::Vector3Int>> {
        RoomNode* to = m ? m->GetNode(p) : nullptr;
        if (!to || !from) return std::nullopt;
        auto path = m->GetShortestPath(*from, *to, [](const RoomNode& n) { return n.HadLoad && !n.IsVirtual; });
        if (!path) return std::nullopt;
        std::vector<engine::Vector3Int> cells;
        for (const RoomNode* n : *path) cells.push_back(n->pos);
        return cells;
    };
    return RoomTravel::Check(view, pos, location, refusal);
}

// --- level modifiers and flags -----------------------------------------------------------------

void LevelManager::ResetLevel() {
    // The shop flags and the game modes are what this drops, at the start of a level or boss rush,
    // when a game is prepared and when it ends.
    if (IClientManager* client = HostSender()) client->RpcResetLevel();
    IsShopFree = false;
    IsWeaponIncreaseDiscount = false;
    ResetGameMode();
}

// Shares ownership of the mode and loads those not loaded yet. The isLoad test matters when
// LoadData passes on modes that a detached manager has already loaded.
void LevelManager::AddGameMode(std::shared_ptr<GameMode> mode) {
    if (!mode) {
        engine::Log::Warning("AddGameMode: no mode to add");
        return;
    }
    if (IClientManager* client = HostSender()) client->RpcAddGameMode(*mode);
    gamemodes.push_back(std::move(mode));
    for (const auto& m : gamemodes)
        if (!m->isLoad) m->Load();
}

void LevelManager::ResetGameMode() {
    // Unloading comes before clear, which may release the last owner of a mode.
    for (const auto& m : gamemodes)
        if (m->isLoad) m->Unload();
    gamemodes.clear();
}

// --- map notices -------------------------------------------------------------------------------

void LevelManager::RepaintMap() {
    EventDispatcher::Instance().Raise(MapRepaintEvent(map.get(), MonumentTimeTask()));
    if (IClientManager* client = HostSender()) {
        client->RpcRaiseRepaintEvent();
        // The repaint event does not carry the current room, so the host follows it with an update
        // that does.
        UpdateMap();
    }
}

void LevelManager::UpdateMap() {
    EventDispatcher::Instance().Raise(MapUpdateEvent(map.get(), currentRoom));
    if (IClientManager* client = HostSender()) client->RpcRaiseUpdateEvent();
}

// --- room objects ------------------------------------------------------------------------------

void LevelManager::AddRoomExit(RoomExit* exit) {
    // Null and repeated exits are ignored. The list keeps the order of arrival, which settles ties
    // in PlayerEnterRoom, where the first match wins.
    if (exit && std::find(exitList.begin(), exitList.end(), exit) == exitList.end()) exitList.push_back(exit);
}

void LevelManager::RemoveRoomExit(RoomExit* exit) { std::erase(exitList, exit); }

void LevelManager::RegisterTask(ITask* task) {
    if (!task) {
        engine::Log::Warning("RegisterTask: no task to register");
        return;
    }
    if (ContainTask(task)) {
        engine::Log::Warning("RegisterTask: the task is already registered; ignored");
        return;
    }
    taskList.push_back(task);
    // Only the step from no task to one locks the room. With two tasks, the first locks it, the
    // second raises nothing, and it opens when both are unregistered.
    if (taskList.size() == 1) LockRoom();
}

// A task that is not in the list gives false and leaves the lock alone, so a late or repeated call
// does not raise another unlock.
bool LevelManager::UnregisterTask(ITask* task) {
    auto it = std::find(taskList.begin(), taskList.end(), task);
    if (it == taskList.end()) return false;
    taskList.erase(it);
    if (taskList.empty()) UnlockRoom();
    return true;
}

bool LevelManager::ContainTask(const ITask* task) const {
    return std::find(taskList.begin(), taskList.end(), task) != taskList.end();
}

void LevelManager::LockRoom() {
    // The exits are closed before the event goes out, so its listeners find them closed already.
    for (RoomExit* exit : GetRoomExits()) exit->Close();
    EventDispatcher::Instance().Raise(LockRoomEvent{});
}

void LevelManager::UnlockRoom() {
    for (RoomExit* exit : GetRoomExits()) exit->Open();
    EventDispatcher::Instance().Raise(UnlockRoomEvent{});
}

// --- events ----------------------------------------------------------------------------------------

void LevelManager::OnExitRoom(const ExitRoomEvent& e) {
    if (!map || !currentRoom) {
        engine::Log::Warning("OnExitRoom: there is no level map or current room; ignored");
        return;
    }
    if (IsSceneLoading()) return;
    LastExitLocation = e.exitLocation;
    // The outward step is added to the current cell: from (2, 0, 0) a step of (1, 0, 0) leads to
    // (3, 0, 0).
    const engine::Vector3Int target = currentRoom->pos + RoomExit::GetContraryInDirection(e.exitLocation);
    RoomNode* next = map->GetNode(target);
    // A neighbouring cell is not enough, since two rooms can touch without a corridor. The exit
    // then counts as a way out of the level if this is a Boss or Rest room.
    if (next && !next->IsVirtual && map->GetCorridor(*currentRoom, *next)) {
        LoadRoom(next, e.exitLocation);
    } else if (currentRoom->type == RoomCategory::Boss) {
        // levelTypeList holds the levels still to play: with [Mushroom, Final] the way leads to
        // the bridge room, with an empty list to the end room.
        if (!levelTypeList.empty())
            LoadBridgeRoom();
        else
            LoadEndRoom();
    } else if (currentRoom->type == RoomCategory::Rest) {
        if (levelTypeList.empty()) {
            engine::Log::Warning("OnExitRoom: no level is left to play; the way out of this room leads nowhere");
        } else {
            const LevelCategory next = levelTypeList.front();
            // With [Desert, Final], Desert is loaded and [Final] remains. LoadLevel would return
            // early during a load and lose the entry taken off here, but the test above has ruled
            // that out.
            levelTypeList.erase(levelTypeList.begin());
            LoadLevel(next);
        }
    }
    // Runs after the travel branches, so the save sees the new room and the shortened list. It
    // also runs when the exit led nowhere.
    RebuildSavedRun();
}

void LevelManager::OnGamePrepair(const GamePrepairEvent&) {
    ResetLevel();
    // This flag is class-wide and set by ShowAllMap, so replacing the map does not clear it.
    LevelMap::HadExplored = false;
    // The full order of a run; OnExitRoom takes the front entry each time the players leave a Rest
    // room for a new level.
    levelTypeList = {LevelCategory::Forest, LevelCategory::Desert, LevelCategory::SnowWorld, LevelCategory::Mushroom,
                     LevelCategory::Final};
}

void LevelManager::OnGameEnd(const GameEndEvent&) {
    // Guests do not clear on their own: the setters below send them the missing map and room.
    if (!IsNetworkServer()) return;
    ResetLevel();
    SetMap(nullptr);
    SetCurrentRoomNode(nullptr);
    cageTasks.clear();
}

// --- room set-up ---------------------------------------------------------------------------------

void LevelManager::InitRoom(const engine::Scene&, engine::LoadSceneMode) {
    // Scanned for the newly loaded scene before the set-up routine brings any player in.
    if (engine::PathFinder* finder = engine::PathFinder::Active()) finder->Scan();
    GlobalFunction::StartRoutine(InitRoomRoutine(), false);
}

engine::Routine LevelManager::InitRoomRoutine() {
    // All peers wait here, but only the deciding one arranges exits and players; a guest goes on
    // to OnInitRoom.
    co_await engine::WaitUntil([] { return IsClientsReady(); });
    if (DecidesHere()) {
        IClientManager* client = IClientManager::Instance();
        // A one-time request, cleared once served so that the next room does not reset the players
        // again.
        if (isWaitResetGame) {
            if (LogicManager* logic = Logic()) logic->ResetPlayer();
            if (client) client->RpcResetInventory();
            isWaitResetGame = false;
        }
        // Tasks of the room before are dropped without UnlockRoom, so no unlock event is raised
        // for them.
        taskList.clear();
        // Has to come before PlayerEnterRoom, which adds the entry walk to this same manager.
        if (CutsceneManager* cutscenes = CutsceneManager::Instance()) cutscenes->ClearTask();
        if (currentRoom && !currentRoom->IsFixedExit()) {
            const std::vector<RoomExit*> exits = GetRoomExits();
            // SetCover gets true for a side whose outward step is among the room's connected
            // directions. Rooms with fixed exits skip this.
            for (auto it = exits.rbegin(); it != exits.rend(); ++it)
                (*it)->SetCover(Contains(currentRoom->connectDirs,
                                         RoomExit::GetContraryInDirection((*it)->exitLocation)));
        }
        if (currentRoom) {
            for (engine::Vector3Int step : currentRoom->lockDownDirs)
                for (RoomExit* exit : GetRoomExits())
                    if (RoomExit::GetContraryInDirection(exit->exitLocation) == step) exit->Lockdown();
        }
        // Follows the covers and lockdowns because the choice of entry may ask whether an exit is
        // usable.
        PlayerEnterRoom();
        if (client) client->RpcOpenLootObject(currentRoom ? currentRoom->pos : kOrigin);
    }
    GlobalFunction::StartRoutine(RaiseInitRoomNextFrame(), false);
}

engine::Routine LevelManager::RaiseInitRoomNextFrame() {
    co_await engine::NextFrame();
    // currentRoom is read after the wait, as it may have changed or been cleared in that frame;
    // without a room nothing is raised.
    if (currentRoom) OnInitRoom.Raise(currentRoom->type);
}

// --- entry sequence ------------------------------------------------------------------------------

void LevelManager::PlayerEnterRoom() {
    // The entry is chosen in up to four tries: the exit matching the side last left, the first
    // connected side, the first usable exit, and at last the first in the list. Each try runs only
    // if the ones before found nothing.
    const LogicManager* logic = Logic();
    if (exitList.empty() || (logic && logic->IsGameOver())) return;
    const std::vector<RoomExit*> exits = GetRoomExits();

    RoomExit* entry = nullptr;
    // The outward step of the side last left is compared with each exit's inward step, so the
    // players keep their direction: after a step of (1, 0, 0), the entry is the exit that also
    // leads in by (1, 0, 0).
    const engine::Vector3Int inward = RoomExit::GetContraryInDirection(LastExitLocation);
    for (RoomExit* exit : exits)
        if (RoomExit::GetInDirection(exit->exitLocation) == inward) {
            entry = exit;
            break;
        }
    // Needed when the last side has no counterpart here, as can happen after a jump by category,
    // which passes None.
    if (!entry && currentRoom) {
        for (engine::Vector3Int step : currentRoom->connectDirs) {
            const RoomExitLocation side = RoomExit::GetLocationByDirection(step);
            for (RoomExit* exit : exits)
                if (exit->exitLocation == side) {
                    entry = exit;
                    break;
                }
            if (entry) break;
        }
    }
    if (!entry)
        for (RoomExit* exit : exits)
            if (exit->IsUsable()) {
                entry = exit;
                break;
            }
    // A room whose exits are all covered still lets the players in somewhere.
    if (!entry) entry = exits.front();

    std::vector<engine::Ref<RoomExit>> kept;
    for (RoomExit* exit : exits) {
        // The players are placed on the entry exit itself, so the triggers are hidden for the
        // walk; the task's callback shows them again.
        exit->HideTrigger(true);
        // The exits can be gone by the time the callback runs. A handle then gives null and is
        // passed over.
        kept.push_back(engine::MakeRef(exit));
    }
    CutsceneManager* cutscenes = CutsceneManager::Instance();
    if (!cutscenes) return;
    cutscenes->AddTask(GuidePlayerCoroutine(entry), [kept] {
        for (const auto& exit : kept)
            if (RoomExit* e = exit.get()) e->HideTrigger(false);
    });
}

engine::Routine LevelManager::GuidePlayerCoroutine(RoomExit* exitPtr) {
    // Held by handle because the exit can go while the routine waits.
    engine::Ref<RoomExit> exit = engine::MakeRef(exitPtr);
    engine::World* world = engine::World::Current();
    if (!exit || !world) co_return;

    engine::Ref<engine::GameObject> bossGO;
    IBossObject* boss = nullptr;
    // Only the first tagged object counts. If it has no IBossObject, the routine ends after the
    // walk.
    for (engine::GameObject* go : world->FindGameObjectsWithTag("BOSS")) {
        bossGO = engine::MakeRef(go);
        boss = go->GetComponent<IBossObject>();
        break;
    }
    // Comes before the first wait, so the boss is already still when the players start to move.
    if (boss) boss->Pause();

    // Shared with the tween callbacks, which can run after this routine has ended.
    auto finished = std::make_shared<bool>(false);
    std::vector<engine::Tween> walks;
    IClientManager* client = HostSender();
    // Held by handle: the routine waits a frame per player, and a guest's
    // player goes with its guest at any of them.
    std::vector<engine::Ref<IPlayerObject>> creatures;
    if (LogicManager* logic = Logic())
        for (IPlayerObject* c : logic->GetPlayerCreatures()) creatures.push_back(engine::MakeRef(c));
    for (const engine::Ref<IPlayerObject>& creature : creatures) {
        IPlayerObject* rawCreature = creature.get();
        engine::GameObject* go = rawCreature ? GameObjectOf(rawCreature) : nullptr;
        // A player whose object is gone is passed over; if the exit goes, the remaining players
        // are not walked in either.
        if (!go || !exit) continue;
        if (!rawCreature->IsAlive()) rawCreature->Revive();
        auto* body = dynamic_cast<CreatureObject*>(rawCreature);
        // The trail is off while the position jumps to the exit and comes back when the walk
        // completes.
        if (body) body->SetTrail(false);
        rawCreature->SetCanNotBeHurt(kGuideKey);

        const engine::Vector3 start = exit->transform().position();
        // Each player gets a random point on a circle around the place inside the exit: 0 degrees
        // shifts it by (0.5, 0), 90 degrees by (0, 0.5), apart from rounding.
        const float angle = world->random().Range(0.0f, 360.0f) * 3.14159265358979f / 180.0f;
        const engine::Vector3 target =
            exit->TowardPos() + engine::Vector3{std::cos(angle), std::sin(angle), 0} * kGuideSpread;
        // Guests get the same start, target and time as the tween below, so they can show the same
        // walk.
        if (client) client->RpcDOMove(go, start, target, kGuideDuration);
        go->transform().SetPosition(start);
        if (body) body->TransmitInvoke();
        // The callback keeps the handle, not the pointer, since the player may leave before
        // arriving. It undoes the settings above: the trail returns and the protection under
        // kGuideKey ends.
        walks.push_back(engine::Tweens::Move(go->transform(), target, kGuideDuration).OnComplete([finished, creature] {
            *finished = true;
            IPlayerObject* c = creature.get();
            if (!c) return;
            if (auto* b = dynamic_cast<CreatureObject*>(c)) b->SetTrail(true);
            c->SetCanBeHurt(kGuideKey);
            c->PlayAnimation(0, "idle", true, false, false);
        }));

        // One frame passes per player, so with three players the third sets off two frames after
        // the first. The handle is read again after the wait.
        co_await engine::NextFrame();
        if (IPlayerObject* c = creature.get()) {
            const engine::Vector3 walk = target - start;
            if (auto* control = dynamic_cast<IPlayerControl*>(c)) control->CommandAim({walk.x, walk.y}, true);
            c->PlayAnimation(0, "run", true, false, false);
        }
    }
    // Also over when nobody walks: no player creature, or every one gone.
    auto running = std::make_shared<std::vector<engine::Tween>>(std::move(walks));
    std::function<bool()> arrived = [finished, running] {
        // The first walk to complete sets the flag and ends the wait; later ones still run their
        // own callbacks. The second test covers walks that stop without completing, whose callback
        // would not set the flag.
        return *finished ||
               std::none_of(running->begin(), running->end(), [](const engine::Tween& t) { return t.IsActive(); });
    };
    co_await engine::WaitUntil(arrived);

    // After the waits `boss` only tells that there was one; the component is fetched again through
    // the handle before it is used.
    if (!boss || !bossGO) co_return;
    // Stays 0 without a main camera or when the boss has no ICreature, and the fight then starts
    // without a focus pause.
    float focus = 0;
    if (CameraController* camera = CameraController::Main())
        if (auto* bossCreature = bossGO->GetComponent<ICreature>()) focus = camera->FocusBoss(bossCreature);
    // The role is asked again, since the session may have changed during the walk.
    if (IClientManager* c = HostSender()) c->RpcFocusBoss(bossGO.get());
    co_await engine::WaitForSeconds(focus);
    if (!bossGO) co_return;
    if (IBossObject* b = bossGO->GetComponent<IBossObject>()) b->Active();
}

// --- map effects and developer jumps -------------------------------------------------------------

void LevelManager::ShowAllMap() {
    // Holds for later maps too, until OnGamePrepair clears it.
    LevelMap::HadExplored = true;
    if (IClientManager* client = HostSender()) {
        client->RpcShowAllMap();
        UpdateMap();
    }
}

void LevelManager::LostCurrentMap() {
    // Belongs to this map alone and goes with it. CanTravelTo passes it on as isLost.
    if (map) map->IsLock = true;
    if (IClientManager* client = HostSender()) {
        client->RpcLostCurrentMap();
        UpdateMap();
    }
}

void LevelManager::ResetCurrentLevel() {
    ClearFloorLoot();
    if (!map) return;
    map->ResetExploreStatus();
    // The reset covers the whole map, so the room the players stand in is explored again right
    // after it, here and on the guests.
    if (currentRoom) map->ExplorePos(*currentRoom);
    if (IClientManager* client = HostSender()) {
        client->RpcResetExploreStatus();
        if (currentRoom) client->RpcExplorePos(currentRoom->pos);
    }
    UpdateMap();
}

void LevelManager::TryStartGame() {
    LogicManager* logic = Logic();
    if (logic && !logic->IsGameStart()) logic->StartGame(false);
}

void LevelManager::JumpLevel(std::vector<LevelCategory> rest, LevelCategory level) {
    // Starting comes first because OnGamePrepair refills levelTypeList; if the start raises that
    // event, a list set earlier would be lost.
    TryStartGame();
    levelTypeList = std::move(rest);
    LoadLevel(level);
}

// The list leaves out the level being started, so after Forest four are still to come.
void LevelManager::JumpForestLevel() {
    JumpLevel({LevelCategory::Desert, LevelCategory::SnowWorld, LevelCategory::Mushroom, LevelCategory::Final},
              LevelCategory::Forest);
}
void LevelManager::JumpDesertLevel() {
    JumpLevel({LevelCategory::SnowWorld, LevelCategory::Mushroom, LevelCategory::Final}, LevelCategory::Desert);
}
void LevelManager::JumpSnowWorldLevel() {
    JumpLevel({LevelCategory::Mushroom, LevelCategory::Final}, LevelCategory::SnowWorld);
}
void LevelManager::JumpMushroomLevel() { JumpLevel({LevelCategory::Final}, LevelCategory::Mushroom); }
// With nothing left to play, the next Boss exit that has no corridor behind it leads to the end
// room.
void LevelManager::JumpFinalLevel() { JumpLevel({}, LevelCategory::Final); }

// --- saved run -------------------------------------------------------------------------------------

Json LevelManager::Serialize() const {
    Json out = Json::object();
    Json modes = Json::array();
    for (const auto& m : gamemodes) modes.push_back(m->Serialize());
    out["GameModes"] = std::move(modes);
    out["IsShopFree"] = IsShopFree;
    out["IsWeaponIncreaseDiscount"] = IsWeaponIncreaseDiscount;
    if (map) {
        out["LevelMap"] = map->Serialize();
    } else {
        engine::Log::Warning("地图为空");
        // Deserialize refuses an empty map object, so a state written without a map cannot be
        // restored.
        out["LevelMap"] = Json::object();
    }
    out["CurrentRoomPos"] = CellJson(currentRoom ? currentRoom->pos : kOrigin);
    out["MonumentTimeTask"] = monumentTimeTask ? *monumentTimeTask : Json::object();
    Json levels = Json::array();
    // Enums are stored as integers, so renumbering LevelCategory or RoomExitLocation would change
    // the meaning of existing saves.
    for (LevelCategory l : levelTypeList) levels.push_back(static_cast<int>(l));
    out["LevelTypes"] = std::move(levels);
    out["LastExitLocation"] = static_cast<int>(LastExitLocation);
    Json cages = Json::array();
    for (int c : cageTasks) cages.push_back(c);
    out["CageTasks"] = std::move(cages);
    return out;
}

std::unique_ptr<ILevelManager> LevelManager::Deserialize(const Json& json) const {
    // Everything is read and checked first, so that a member that cannot be
    // read leaves no mode loaded and nothing sent.
    auto fail = [](const std::string& why) -> std::unique_ptr<ILevelManager> {
        engine::Log::Error("LevelManager: the saved level state cannot be read: {}", why);
        return nullptr;
    };
    if (!json.is_object()) return fail("it is no object");
    const Json& mapJson = JsonMember(json, "LevelMap");
    if (!mapJson.is_object() || mapJson.empty()) return fail("there is no level map");
    std::unique_ptr<LevelMap> savedMap = LevelMap::Deserialize(mapJson);
    if (!savedMap) return fail("the level map is malformed");
    engine::Vector3Int cell;
    if (!ReadCell(JsonMember(json, "CurrentRoomPos"), cell)) return fail("\"CurrentRoomPos\" is no cell");
    // This points into savedMap and stays valid later, because moving the owning pointer does not
    // move the rooms.
    RoomNode* room = savedMap->GetNode(cell);
    if (!room) return fail(fmt::format("the level map has no room at ({}, {}, {})", cell.x, cell.y, cell.z));

    std::vector<std::shared_ptr<GameMode>> modes;
    const Json& modesJson = JsonMember(json, "GameModes");
    // An absent member means no modes, but one of the wrong type refuses the whole state.
    if (!IsNothing(modesJson) && !modesJson.is_array()) return fail("\"GameModes\" is no array");
    if (modesJson.is_array())
        for (const Json& m : modesJson)
            if (auto mode = GameMode::Deserialize(m)) modes.push_back(std::move(mode));  // unknown ones logged

    std::vector<LevelCategory> levels;
    const Json& levelsJson = JsonMember(json, "LevelTypes");
    if (!IsNothing(levelsJson) && !levelsJson.is_array()) return fail("\"LevelTypes\" is no array");
    if (levelsJson.is_array())
        for (const Json& l : levelsJson) {
            const auto level = static_cast<LevelCategory>(JsonToInt(l));
            // The cast value is used only if the element is a number and names a level; a text or
            // an unknown number refuses the state.
            if (!l.is_number() || !EnumIsDefined(level)) return fail("\"LevelTypes\" holds a value that is no level");
            levels.push_back(level);
        }
    const auto exitSide = static_cast<RoomExitLocation>(JsonToInt(JsonMember(json, "LastExitLocation")));
    if (!EnumIsDefined(exitSide)) return fail("\"LastExitLocation\" is no side of a room");
    std::vector<int> cages;
    const Json& cagesJson = JsonMember(json, "CageTasks");
    // Anything but an array leaves the list empty here and does not refuse the state.
    if (cagesJson.is_array())
        for (const Json& c : cagesJson) cages.push_back(JsonToInt(c));
    const Json& taskJson = JsonMember(json, "MonumentTimeTask");

    auto out = std::make_unique<LevelManager>();
    // Filling starts only now that the checks have passed, because AddGameMode loads each mode at
    // once.
    for (auto& mode : modes) out->AddGameMode(std::move(mode));
    out->IsShopFree = JsonToBool(JsonMember(json, "IsShopFree"));
    out->IsWeaponIncreaseDiscount = JsonToBool(JsonMember(json, "IsWeaponIncreaseDiscount"));
    out->SetMap(std::move(savedMap));
    // Has to follow SetMap, which clears currentRoom.
    out->currentRoom = room;
    out->SetMonumentTimeTaskRecord(taskJson.is_object() && !taskJson.empty() ? std::optional<Json>(taskJson)
                                                                               : std::nullopt);
    out->levelTypeList = std::move(levels);
    out->LastExitLocation = exitSide;
    out->cageTasks = std::move(cages);
    return out;
}

void LevelManager::LoadData(ILevelManager& detached) {
    auto* other = dynamic_cast<LevelManager*>(&detached);
    if (!other || other == this) {
        engine::Log::Error("LevelManager: LoadData needs another level manager");
        return;
    }
    // Both managers own the modes for now, so these stay alive when the detached one goes.
    for (const auto& mode : other->gamemodes) AddGameMode(mode);
    IsShopFree = other->IsShopFree;
    IsWeaponIncreaseDiscount = other->IsWeaponIncreaseDiscount;
    RoomNode* room = other->currentRoom;
    // Cleared before the map moves away, so the detached manager is not left pointing into a map
    // it no longer owns.
    other->currentRoom = nullptr;
    SetMap(std::move(other->map));
    currentRoom = room;
    SetMonumentTimeTaskRecord(std::move(other->monumentTimeTask));
    // Moving from an optional does not empty it, so it is reset by hand.
    other->monumentTimeTask.reset();
    RepaintMap();
    if (OnLevelLoaded) OnLevelLoaded(LevelType());
    levelTypeList = std::move(other->levelTypeList);
    LastExitLocation = other->LastExitLocation;
    cageTasks = std::move(other->cageTasks);
}

// --- what the session's bodies call on the guest ---------------------------------------------------

void LevelManager::SetMapRecord(const Json* record) {
    // The maps on screen hold the rooms of the copy being dropped: they are
    // drawn again from the new one (or cleared) at once, not when the host's
    // next repaint arrives.
    auto repaint = [this] { EventDispatcher::Instance().Raise(MapRepaintEvent(map.get(), MonumentTimeTask())); };
    // A null record means the host has no map. The room pointer is cleared before the map it
    // points into.
    if (!record) {
        currentRoom = nullptr;
        map.reset();
        repaint();
        return;
    }
    std::unique_ptr<LevelMap> next = LevelMap::Deserialize(*record);
    if (!next) {
        // Half a map would lead the guest's screens astray: it keeps none
        // until the host sends the next one.
        engine::Log::Error("RpcSyncMap: the level map cannot be read; this peer keeps no map");
        currentRoom = nullptr;
        map.reset();
        repaint();
        return;
    }
    // The host sends the current room after every map; until then the room
    // at the same cell of the new copy stands in.
    const std::optional<engine::Vector3Int> cell = currentRoom ? std::optional(currentRoom->pos) : std::nullopt;
    // The old rooms end here, which is why the cell was copied out beforehand.
    map = std::move(next);
    // Null if the new map has no room at that cell.
    currentRoom = cell ? map->GetNode(*cell) : nullptr;
    repaint();
}

bool LevelManager::SetCurrentRoom(engine::Vector3Int pos) {
    RoomNode* node = map ? map->GetNode(pos) : nullptr;
    // currentRoom stays as it was, and the caller learns that the cell did not fit this peer's
    // map.
    if (!node) return false;
    currentRoom = node;
    return true;
}

void LevelManager::ClearCurrentRoom() { currentRoom = nullptr; }

void LevelManager::SetMonumentTimeTask(const Json* record) {
    // A null, non-object or empty record means no task; Serialize writes the empty object for that
    // case.
    if (record && record->is_object() && !record->empty())
        monumentTimeTask = *record;
    else
        monumentTimeTask.reset();
}

void LevelManager::ResetExploreStatus() {
    if (map) map->ResetExploreStatus();
}

bool LevelManager::ExplorePos(engine::Vector3Int pos) {
    RoomNode* node = map ? map->GetNode(pos) : nullptr;
    if (!node) return false;
    map->ExplorePos(*node);
    return true;
}

bool LevelManager::SetExplore(engine::Vector3Int pos) {
    RoomNode* node = map ? map->GetNode(pos) : nullptr;
    if (!node) return false;
    // Sets only this room's flag, whereas ExplorePos goes through the map.
    node->HadExplored = true;
    return true;
}

bool LevelManager::SetLoad(engine::Vector3Int pos) {
    RoomNode* node = map ? map->GetNode(pos) : nullptr;
    if (!node) return false;
    node->HadLoad = true;
    return true;
}

bool LevelManager::SetLoadCorridor(engine::Vector3 midpoint) {
    // The host sends the corridor's own position, so the lookup goes by that point and not by a
    // room cell.
    Corridor* corridor = map ? map->GetCorridorAt(midpoint) : nullptr;
    if (!corridor) return false;
    corridor->HadLoad = true;
    return true;
}

}  // namespace game
