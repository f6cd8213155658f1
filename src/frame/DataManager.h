#pragma once
// The first core manager: the static tables, the permanent progress kept in
// the key-value store (cores, the tutorial flag, finished runs, unlocks, kill
// counts, bought characters, talent levels), the boss-rush records in files
// of their own, and the saved run, a document rebuilt from the live managers
// when the players move on in a single-player run and written to "ROUND_DATA".
//
// Progress setters change the store in memory; Save writes it (with the run
// file). Save runs on the first scene load after WaitSave, when a settings
// screen closes, and at once when the cores decrease.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Signal.h"
#include "frame/data/Config.h"
#include "frame/events/GameEvents.h"
#include "frame/IManager.h"
#include "frame/data/Json.h"

namespace engine {
struct Template;
struct Look;
}  // namespace engine

namespace game {

class DataManager : public IManager {
public:
    static constexpr const char* ROUND_DATA = "ROUND_DATA";
    static constexpr const char* HARD_MODE = "HARD_MODE";
    static constexpr const char* PASS_GAME = "PASS_GAME";
    static constexpr const char* PASS_GAME_PREFIX = "PASS_GAME_";
    static constexpr const char* BOSS_RUSH_RECORD_SOLO = "BOSS_RUSH_RECORD_SOLO";
    static constexpr const char* BOSS_RUSH_RECORD_COUPLE = "BOSS_RUSH_RECORD_COUPLE";
    static constexpr const char* AVAILABLE_PREFIX = "AVAILABLE_";
    static constexpr const char* UNLOCK_PREFIX = "UNLOCK_";
    static constexpr const char* CREATURE_DEAD_PREFIX = "CREATURE_DEAD_";
    static constexpr const char* WEAPON_KILL_PREFIX = "WEAPON_KILL_";
    static constexpr const char* UNLOCK_CHARACTER_PREFIX = "UNLOCK_CHARACTER_";
    static constexpr const char* PLAYER_TALENT = "PLAYER_TALENT";

    DataManager();
    ~DataManager() override;

    // Subscribes to the run events and scene loads, reads the table file and
    // the saved run.
    void Init() override;
    void Release() override;
    void Update() override;

    // --- saving ------------------------------------------------------------------
    // Writes the key-value store, then the run file, and clears isWaitSave.
    void Save();
    // The next scene load saves.
    void WaitSave();
    // The run file alone.
    void WriteRound();
    // Empties the run, hard-mode and boss-rush files and the key-value store.
    void DeleteAllData();

    // --- progress ------------------------------------------------------------------
    bool PassGuide() const;
    void SetPassGuide(bool value);  // also WaitSave
    // The permanent cores; never stored below 0, saved at once when they drop.
    int Core() const;
    void SetCore(int value);
    bool PassGame() const;
    void SetPassGame(bool value);
    // Normal runs (not boss rush) finished at that hard-mode degree.
    int GetPassGameCount(int hardModeDegree) const;
    void PlusPassGameCount(int hardModeDegree);
    bool IsItemAvailable(const std::string& key) const;
    void SetItemAvailable(const std::string& key);
    // The codex entry of a weapon, enemy or item.
    bool IsManualItemUnlock(const std::string& key) const;
    // Unlocks the entry (with its tip the first time); raises UnlockItemEvent every time.
    void SetManualItemUnlock(const std::string& key);
    int GetCreatureDeadCount(const std::string& key) const;
    // 3 for a leader or boss of the enemy table, 20 for others, never for a key not in it.
    int GetCreatureUnlockNeedCount(const std::string& key) const;
    int GetWeaponKillCount(const std::string& key) const;
    int GetWeaponUnlockNeedCount(const std::string& key) const;
    int GetManualWeaponUnlockCount() const;
    int GetManualCreatureUnlockCount() const;
    // A weapon's LockLevel: -1 is bought in the unlock shop, above 0 won in the boss rush.
    static bool IsNeedUnlockByBuy(int lockValue) { return lockValue == -1; }
    static bool IsNeedUnlockByBossRush(int lockValue) { return lockValue > 0; }
    bool IsCharacterUnlock(Character character) const;
    void SetCharacterUnlock(Character character);

    // --- talents (the player key is a character's name) -------------------------------
    const PlayerTalentDefine* GetTalentDefine(const std::string& playerKey, int level) const;
    std::string GetTalentBuff(const std::string& playerKey, int level) const;
    std::string GetTalentInfo(const std::string& playerKey, int level) const;
    int GetTalentCost(const std::string& playerKey, int level) const;
    int GetTalentLevel(const std::string& playerKey) const;
    int MaxTalentLevel(const std::string& playerKey) const;
    int UpgradeTalent(const std::string& playerKey);
    void ResetTalent(const std::string& playerKey);

    // --- table lookups ---------------------------------------------------------------
    // The object template of the item, weapon, enemy or pet row (a later table wins).
    const engine::Template* GetPrefabByID(int id) const;
    const engine::Template* GetPrefabByKey(const std::string& key) const;
    // The look of a weapon row ("SpriteAtlas/Weapon/" + Prefab), else of an enemy row.
    std::shared_ptr<const engine::Look> GetSpriteByKey(const std::string& key) const;
    // The weapon's damage at a star rate: x1, 1.1, 1.2, 1.3 for 0 to 3, x1.4 otherwise.
    float GetWeaponDamageByKey(const std::string& key, int rate) const;
    const WeaponDefine* GetWeaponDefine(const std::string& key) const;
    const PlayerDefine* GetPlayerDefineByCharacter(Character character) const;

    // --- saved run -------------------------------------------------------------------
    // Rebuilds roundData from the live managers in a single-player run; writes no file.
    void SaveRound();
    bool IsRoundExist() const { return roundData.is_object() && !roundData.empty(); }
    // Restores the saved run; false when there is none or it cannot be read (then deleted).
    bool LoadRound();
    // No saved run from now on; the file is emptied at the next scene load.
    void DeleteRound();

    // --- boss-rush records -------------------------------------------------------------
    // Stores the record when it beats the team size's old one (more stars, or as
    // many in less time); false otherwise.
    bool SetBossRushRecord(float time, const std::vector<Character>& characters, int star);
    // The record of a team of one (teamSize 1) or two; time 0 when there is none.
    void GetBossRushRecord(int teamSize, float& time, std::vector<Character>& characters, int& star) const;

    // --- event handlers ------------------------------------------------------------------
    void OnGamePrepair(GamePrepairEvent& e);
    void OnGameEnd(GameEndEvent& e);
    void OnGameOver(GameOverEvent& e);
    void OnGameFinish(GameFinishEvent& e);
    void OnCreatureDeadBefore(CreatureDeadBeforeEvent& e);
    void OnSceneLoad(const engine::Scene& scene, engine::LoadSceneMode mode);

    // The static tables; an empty set until Init has read the table file.
    std::unique_ptr<Config> config;
    bool isWaitSave = false;
    // The saved run; an empty object means there is none.
    Json roundData = Json::object();

private:
    // What goes to "ROUND_DATA": the saved run, holding the room-state
    // store's current object while the run document shares it.
    const Json& RoundToWrite();

    // The saved run shares the room-state store's object (from SaveRound or
    // a restore on); a later change to the stored rooms is part of it.
    bool roundSharesStorage = false;
    engine::ScopedConnection<const engine::Scene&, engine::LoadSceneMode> sceneLoaded;
};

}  // namespace game
