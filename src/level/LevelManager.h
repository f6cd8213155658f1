#pragma once
// The third core manager: walks a run through its levels and rooms. It keeps
// the levels still to play, the current map and room, and the exits and
// tasks of the loaded room scene, and turns a player reaching an exit into
// the loading of the next room, the bridge, the next level or the ending.
// Decisions are the host's; the guest's manager holds copies of the map, the
// current room and the level flags that the host's broadcasts keep current,
// and runs only the presentation side of room set-up.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Signal.h"
#include "frame/data/Json.h"
#include "frame/ports/ILevelManager.h"
#include "level/LevelMap.h"

namespace game {

struct ExitRoomEvent;
struct GamePrepairEvent;
struct GameEndEvent;
class RoomExit;
class ITask;

class LevelManager : public ILevelManager {
public:
    LevelManager();
    ~LevelManager() override;

    static LevelManager* Get();  // the live manager, or nothing

    // --- lifecycle -------------------------------------------------------------------
    void Init() override;
    void Release() override;
    void Update() override;

    // --- queries ---------------------------------------------------------------------
    RoomNode* CurrentRoom() const override { return currentRoom; }
    LevelMap* Map() const { return map.get(); }
    LevelCategory LevelType() const override;
    std::optional<RoomCategory> CurrentRoomCategory() const override;
    std::vector<RoomExit*> GetRoomExits() const;
    RoomExitLocation LastExitLocation = RoomExitLocation::None;
    // Levels still to play, next first.
    std::vector<LevelCategory> levelTypeList;
    const Json* MonumentTimeTask() const { return monumentTimeTask ? &*monumentTimeTask : nullptr; }

    // --- setters that reach the guest (send only on the host) ------------------------
    void SetMap(std::unique_ptr<LevelMap> m);
    void SetCurrentRoomNode(RoomNode* r);
    void SetMonumentTimeTaskRecord(std::optional<Json> task);

    // --- loading (host) -----------------------------------------------------------------
    void LoadRoom(RoomNode* node, RoomExitLocation location);
    void LoadRoom(engine::Vector3Int pos, RoomExitLocation location) override;
    // The last room of the kind in map order, entered with None; nothing (and
    // "没有地图" logged) without a map.
    RoomNode* LoadRoom(RoomCategory type) override;
    void LoadLevel(LevelCategory levelType);
    void LoadBridgeRoom();
    void LoadEndRoom();
    void LoadBossRush(std::function<void()> callback);
    void GenerateMap(LevelCategory levelType);
    void GenerateBridgeMap(LevelCategory levelType);
    void GenerateEndMap();
    void GenerateBossRushMap();
    void GenerateBasementMap() override;
    void WaitResetGame() override { isWaitResetGame = true; }
    bool CanTravelTo(engine::Vector3Int pos, RoomExitLocation location, std::string& refusal) const override;

    // --- level modifiers and flags -------------------------------------------------------
    void ResetLevel() override;
    void AddGameMode(std::shared_ptr<GameMode> mode) override;
    void ResetGameMode();
    bool IsShopFree = false;
    bool IsWeaponIncreaseDiscount = false;
    std::vector<std::shared_ptr<GameMode>> gamemodes;
    std::vector<int> cageTasks;

    // --- map notices --------------------------------------------------------------------
    void RepaintMap();
    void UpdateMap();

    // --- room objects -----------------------------------------------------------------
    void AddRoomExit(RoomExit* exit);
    void RemoveRoomExit(RoomExit* exit);
    void RegisterTask(ITask* task) override;
    bool UnregisterTask(ITask* task) override;
    bool ContainTask(const ITask* task) const override;
    // A room task holds the loaded room closed.
    bool IsRoomLocked() const { return !taskList.empty(); }
    void LockRoom();
    void UnlockRoom();

    // --- entry sequence (host) -----------------------------------------------------------
    void PlayerEnterRoom();
    engine::Routine GuidePlayerCoroutine(RoomExit* exit);

    // --- hooks ------------------------------------------------------------------------------
    // A level or the hub map has been set up.
    std::function<void(LevelCategory)> OnLevelLoaded;
    // Every peer, one frame after each room set-up, with the current room's kind.
    engine::Signal<RoomCategory> OnInitRoom;

    // --- map effects and developer jumps (7.107) -------------------------------------------
    void ShowAllMap() override;
    void LostCurrentMap() override;
    void ResetCurrentLevel();
    void TryStartGame();
    void JumpForestLevel();
    void JumpDesertLevel();
    void JumpSnowWorldLevel();
    void JumpMushroomLevel();
    void JumpFinalLevel();

    // --- saved run ------------------------------------------------------------------------
    Json Serialize() const override;
    std::unique_ptr<ILevelManager> Deserialize(const Json& json) const override;
    void LoadData(ILevelManager& detached) override;

    // --- what the session's bodies call on the guest -----------------------------------------
    bool HasMap() const override { return map != nullptr; }
    void SetMapRecord(const Json* record) override;
    bool SetCurrentRoom(engine::Vector3Int pos) override;
    void ClearCurrentRoom() override;
    void SetMonumentTimeTask(const Json* record) override;
    void ResetExploreStatus() override;
    bool ExplorePos(engine::Vector3Int pos) override;
    bool SetExplore(engine::Vector3Int pos) override;
    bool SetLoad(engine::Vector3Int pos) override;
    bool SetLoadCorridor(engine::Vector3 midpoint) override;
    void RaiseRepaintEvent() override { RepaintMap(); }
    void RaiseUpdateEvent() override { UpdateMap(); }

private:
    void OnExitRoom(const ExitRoomEvent& e);
    void OnGamePrepair(const GamePrepairEvent& e);
    void OnGameEnd(const GameEndEvent& e);
    void InitRoom(const engine::Scene& scene, engine::LoadSceneMode mode);
    // The room set-up after each scene load, on its own runner object.
    engine::Routine InitRoomRoutine();
    engine::Routine RaiseInitRoomNextFrame();
    // Whether the room's scene can load: false (logged) for no room, a
    // placeholder, a scene no builder knows, or no store.
    bool CanLoadRoomScene(const RoomNode* node) const;
    // Loads the room's scene through the store when it can.
    bool LoadRoomScene(RoomNode* node, std::function<void()> callback);
    bool IsSceneLoading() const;
    // The map with the room at (0, 0, 0) current, repainted.
    void MakeFixedMapCurrent(std::unique_ptr<LevelMap> m);
    // A developer jump: a run, the levels after it, the level itself.
    void JumpLevel(std::vector<LevelCategory> rest, LevelCategory level) override;
    // The level's timed challenge for the new map (none until the monument task exists).
    void RegisterMonumentTimeTask();

    std::unique_ptr<LevelMap> map;
    RoomNode* currentRoom = nullptr;
    std::optional<Json> monumentTimeTask;
    std::vector<RoomExit*> exitList;
    std::vector<ITask*> taskList;
    bool isWaitResetGame = false;
    engine::ScopedConnection<const engine::Scene&, engine::LoadSceneMode> sceneLoaded;
    bool subscribed = false;
};

}  // namespace game
