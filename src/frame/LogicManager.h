#pragma once
// The second core manager: the life of a run. Prepare in the hub, start,
// pause and resume, game over, finish, suspend, back to the hub, restart;
// the run's player slots, its living monsters, its card store, its hard-mode
// modifiers, and turning the run's coins into permanent cores at its end.
//
// The same manager runs on both peers: the host decides every step and tells
// the guest through the connection object, where the same operations run.
//
//   Idle (no run)  isGameOver, !isPrepair, !isPlaying   Init, every GameEnd
//   Prepared       !isGameOver, isPrepair, !isPlaying   PrepairGame
//   Playing        !isGameOver, isPrepair, isPlaying    StartGame
// Pausing is a separate keyed switch: any held key stops time, in any state.

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Signal.h"
#include "frame/events/GameEvents.h"
#include "frame/GameMode.h"
#include "frame/data/GameTypes.h"
#include "frame/ports/IHBPlayer.h"
#include "frame/ports/IInventory.h"
#include "frame/IManager.h"
#include "frame/ports/INetworkManager.h"
#include "frame/data/Json.h"
#include "frame/MultiBool.h"

namespace engine {
class GameObject;
}

namespace game {

class LogicManager : public IManager {
public:
    LogicManager();
    ~LogicManager() override;
    LogicManager(const LogicManager&) = delete;
    LogicManager& operator=(const LogicManager&) = delete;

    void Init() override;
    void Release() override;
    // Sends the menu and map requests of the input players; on the host ends
    // the run once no player is alive.
    void Update() override;

    // --- run life ------------------------------------------------------------
    void PrepairGame();
    // Starts the run once the next scene has loaded and every connection is ready.
    void WaitStartGame(bool isBossRush);
    // Prepares first when no run is prepared.
    void StartGame(bool isBossRush);
    // The first key stops time; later keys only add to the held set.
    void PauseGame(std::string_view key);
    // Time runs again once no key is held (also when the key was never held).
    void ResumeGame(std::string_view key);
    void GameOver();
    void GameFinish(bool isBossRush);
    void GameSuspend();
    // Every way a run ends; it may run twice for one run (suspend).
    void GameEnd();
    void BackToBasement();
    void RestartGame();
    void ExitGame();

    // --- players ---------------------------------------------------------------
    // Host: makes, spawns and registers the player creature of a slot; no
    // connection means the host's own (connection 0). Nothing when the
    // character's template is missing.
    engine::GameObject* CreatePlayer(int playerId, Character character, int con = kNoConnection,
                                     std::optional<engine::Vector3> pos = std::nullopt);
    void InitPlayer(engine::GameObject* playerGO, int playerId, Character character, int con);
    engine::GameObject* ReplacePlayer(const IHBPlayer& oldPlayer, Character newCharater, engine::Vector3 pos);
    void ResetPlayer();
    void ClearPlayer();
    // The connection of the slot whose creature this is, else kNoConnection.
    int GetPlayerConnection(const IPlayerObject* player) const;
    // The characters of the first and (when there is one) the second slot.
    std::vector<Character> GetCharacters() const;

    // --- monsters ----------------------------------------------------------------
    void KillAllMonsters();
    void OnCreatureBorn(CreatureBornEvent& e);
    void OnCreatureDead(CreatureDeadEvent& e);
    void OnSceneLoad(const engine::Scene& scene, engine::LoadSceneMode mode);

    // --- hard modes ----------------------------------------------------------------
    void SetHardModes(std::vector<std::shared_ptr<GameMode>> modes);
    void LoadHardMode(bool isBossRush);
    // Unloads the modes but keeps the list (HardModeDegree is unchanged).
    void UnloadHardMode();
    bool IsHeartMode() const;

    // --- currency and inventory ------------------------------------------------------
    // Each peer adds its own run's cores and coins (one core per 50) to the
    // permanent cores.
    static void CoinToCore();
    void ResetInventory();

    // --- saved run ---------------------------------------------------------------------
    // The member "LogicManager" of the saved run.
    Json Serialize() const;
    // A detached manager (not initialised) holding the saved modes and store.
    static std::unique_ptr<LogicManager> Deserialize(const Json& node);
    void LoadData(LogicManager& loaded);

    // --- views -----------------------------------------------------------------------
    int HardModeDegree() const { return static_cast<int>(hardModeList.size()); }
    bool IsPausing() const { return isPausing.Value(); }
    bool IsGamePrepair() const { return isPrepair; }
    bool IsGameStart() const { return isPlaying; }
    bool IsGameOver() const { return isGameOver; }
    bool IsBossRush() const { return isBossRush; }
    std::vector<std::shared_ptr<IHBPlayer>>& GetPlayers() { return players; }
    // The slots' creatures that exist, in player order.
    std::vector<IPlayerObject*> GetPlayerCreatures() const {
        std::vector<IPlayerObject*> out;
        for (const auto& slot : players)
            if (IPlayerObject* p = slot ? slot->Creature() : nullptr) out.push_back(p);
        return out;
    }
    const std::vector<std::shared_ptr<GameMode>>& GetHardModes() const { return hardModeList; }
    IInventory* GetInventory() const { return inventory.get(); }
    const GameMode* GetBossRushGameMode() const { return bossRushGameMode.get(); }
    size_t MonsterCount() const { return monsterList.size(); }
    // Every non-player creature born since the last scene load and not yet dead, in birth order.
    const std::vector<engine::Ref<ICreature>>& MonsterList() const { return monsterList; }

    // Players sharing this device: 2 in same-device two-player play, else 1.
    int localTeamSize = 1;

private:
    engine::Routine WaitClientsThenStart();
    std::vector<engine::Ref<ICreature>> monsterList;
    std::vector<std::shared_ptr<GameMode>> hardModeList;
    std::vector<std::shared_ptr<IHBPlayer>> players;
    std::unique_ptr<IInventory> inventory;
    bool isPrepair = false;
    bool isPlaying = false;
    MultiBool isPausing;
    bool isGameOver = false;
    bool isBossRush = false;
    bool isWaitStartGame = false;
    std::shared_ptr<GameMode> bossRushGameMode;
    engine::ScopedConnection<const engine::Scene&, engine::LoadSceneMode> sceneLoaded;
};

}  // namespace game
