/*
 * Holds the game's tables, the lasting progress and the saved run. Progress lives as single keys
 * in the preferences, the run as one JSON document in memory, and boss-rush records in files of
 * their own. SaveRound takes a snapshot of the run without touching the disk; Save and WriteRound
 * write it, and a save asked for through isWaitSave happens at the next scene load. LoadRound
 * rebuilds the managers from the snapshot. Init must come first, as it reads tables and run and
 * subscribes to the events that count kills and finished games; Release ends those subscriptions.
 */
#include "frame/DataManager.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/render/Look.h"
#include "frame/events/EventDispatcher.h"
#include "frame/GameManager.h"
#include "frame/GlobalConstant.h"
#include "frame/data/HalbrookPlayerPrefs.h"
#include "frame/ports/IHBPlayer.h"
#include "frame/ports/ILevelManager.h"
#include "frame/ports/ILootManager.h"
#include "frame/ports/INetworkManager.h"
#include "frame/ports/ISceneStorageManager.h"
#include "frame/ports/IUIManager.h"
#include "frame/LogicManager.h"
#include "frame/StatisticManager.h"
#include "frame/data/MultiPlatformFileIO.h"

namespace game {
namespace {

// Registers a factory under this name at static initialisation; the manager itself is built only
// when the factory is called.
const ManagerClasses::Registration reg("DataManager", [] { return std::make_unique<DataManager>(); });

using Prefs = HalbrookPlayerPrefs;

std::string Key(std::string_view k) { return std::string(k); }

// The first row with that Key (a text) or ID (a number).
template <class D>
const D* First(const std::vector<D>& rows, const std::string& key) {
    // Linear search, so of several rows with the same key the first wins. The result points into
    // the table and is valid only while that Config lives: Init replaces the Config, and pointers
    // taken before it would dangle.
    auto it = std::find_if(rows.begin(), rows.end(), [&](const D& r) { return r.Key == key; });
    return it == rows.end() ? nullptr : &*it;
}

template <class D>
const D* First(const std::vector<D>& rows, int id) {
    auto it = std::find_if(rows.begin(), rows.end(), [&](const D& r) { return r.ID == id; });
    return it == rows.end() ? nullptr : &*it;
}

// The template of the item, weapon, enemy or pet row, a later table winning.
template <class K>
const engine::Template* PrefabOf(const Config& c, const K& k) {
    // The type of k picks the lookup, text against Key and a number against ID. All four tables
    // are searched and each hit overwrites the path, so a key found in both Item and Pet ends as
    // the Pet path.
    std::string path;
    if (const ItemDefine* r = First(c.Item, k)) path = "Item/" + r->Prefab;
    if (const WeaponDefine* r = First(c.Weapon, k)) path = "Weapon/" + r->Prefab;
    if (const EnemyDefine* r = First(c.Enemy, k)) path = "Enemy/" + r->Prefab;
    if (const PetDefine* r = First(c.Pet, k)) path = "Pet/" + r->Prefab;
    // A row that was found leaves at least its folder prefix in the path, so empty means that no
    // table has the key.
    if (path.empty()) {
        engine::Log::Info("未找到物体：{}", k);
        return nullptr;
    }
    return engine::Resources::Load(path);
}

}  // namespace

// Starts with an empty Config instead of null, so lookups made before Init, or after a failed
// load, find no rows rather than follow a null pointer.
DataManager::DataManager() : config(std::make_unique<Config>()) {}
DataManager::~DataManager() = default;

// Every listener added here has its removal in Release; the two lists must be kept in step.
void DataManager::Init() {
    auto& events = EventDispatcher::Instance();
    events.AddListener(this, &DataManager::OnGamePrepair);
    events.AddListener(this, &DataManager::OnGameEnd);
    events.AddListener(this, &DataManager::OnGameOver);
    events.AddListener(this, &DataManager::OnGameFinish);
    events.AddListener(this, &DataManager::OnCreatureDeadBefore);
    // Without a current world there is no subscription, and a save that waits for a scene load is
    // then not triggered by one.
    if (engine::World* w = engine::World::Current())
        sceneLoaded = {w->scenes().sceneLoaded,
                       [this](const engine::Scene& s, engine::LoadSceneMode m) { OnSceneLoad(s, m); }};

    // Without its tables the game cannot run; the saved run is still read, so
    // that nothing written later replaces it with an empty one.
    std::string error;
    std::optional<std::string> bytes = engine::Resources::LoadBytes("Config");
    std::unique_ptr<Config> loaded = bytes ? Config::Load(*bytes, &error) : nullptr;
    // The tables are replaced only by a complete load; on failure the empty Config stays in place.
    if (loaded) config = std::move(loaded);
    else engine::Log::Error("Can't load the table file Config: {}", bytes ? error : "not found");

    // With no run on disk the document is an empty object, never null, so members can be looked up
    // and added.
    std::optional<Json> round = MultiPlatformFileIO::Load(ROUND_DATA);
    roundData = round ? std::move(*round) : Json::object();
    roundSharesStorage = false;
}

void DataManager::Release() {
    auto& events = EventDispatcher::Instance();
    events.RemoveListener(this, &DataManager::OnGamePrepair);
    events.RemoveListener(this, &DataManager::OnGameEnd);
    events.RemoveListener(this, &DataManager::OnGameOver);
    events.RemoveListener(this, &DataManager::OnGameFinish);
    events.RemoveListener(this, &DataManager::OnCreatureDeadBefore);
    // The subscription's callback captures this, so it has to end before the manager is destroyed.
    sceneLoaded.Reset();
}

void DataManager::Update() {}

// --- saving ---------------------------------------------------------------------------

void DataManager::Save() {
    // Writes both stores and clears the flag, so an immediate save also settles one that was
    // waiting.
    Prefs::Save();
    MultiPlatformFileIO::Save(ROUND_DATA, RoundToWrite());
    isWaitSave = false;
}

// Only sets a flag, so any number of requests before the next scene load cost a single write.
void DataManager::WaitSave() { isWaitSave = true; }

// Writes the run alone. The flag stays as it is, so a waiting save of the preferences still takes
// place.
void DataManager::WriteRound() { MultiPlatformFileIO::Save(ROUND_DATA, RoundToWrite()); }

const Json& DataManager::RoundToWrite() {
    // After SaveRound or LoadRound the scene storage may go on changing, so its part is serialized
    // afresh at each write while the rest stays as it was in the snapshot. The contains test keeps
    // the member from being added to a run that has none.
    if (roundSharesStorage && roundData.contains("SceneStorageManager"))
        if (ISceneStorageManager* storage = ISceneStorageManager::SharedInstance())
            roundData["SceneStorageManager"] = storage->Serialize();
    return roundData;
}

void DataManager::OnSceneLoad(const engine::Scene&, engine::LoadSceneMode) {
    if (isWaitSave) Save();
}

// Hard mode and the boss-rush records have files of their own, which wiping the preferences would
// not touch.
void DataManager::DeleteAllData() {
    MultiPlatformFileIO::Clear(ROUND_DATA);
    MultiPlatformFileIO::Clear(HARD_MODE);
    MultiPlatformFileIO::Clear(BOSS_RUSH_RECORD_SOLO);
    MultiPlatformFileIO::Clear(BOSS_RUSH_RECORD_COUPLE);
    Prefs::DeleteAll();
}

// --- progress ---------------------------------------------------------------------------

bool DataManager::PassGuide() const { return Prefs::GetBool(Key(GlobalConstant::PASS_GUIDE), false); }

void DataManager::SetPassGuide(bool value) {
    Prefs::SetBool(Key(GlobalConstant::PASS_GUIDE), value);
    isWaitSave = true;
}

int DataManager::Core() const { return Prefs::GetInt(Key(GlobalConstant::FRUIT_CORE), 0); }

void DataManager::SetCore(int value) {
    int old = Core();
    // The stored count never goes below 0: SetCore(-5) stores 0. Going from 10 to 7 saves at once,
    // while 7 to 9 waits for a later save.
    Prefs::SetInt(Key(GlobalConstant::FRUIT_CORE), std::max(value, 0));
    // Spent cores are saved at once, so a crash cannot give them back.
    if (value < old) Save();
}

bool DataManager::PassGame() const { return Prefs::GetBool(PASS_GAME, false); }
void DataManager::SetPassGame(bool value) { Prefs::SetBool(PASS_GAME, value); }

// One counter per degree, with the number appended to the prefix; a finish at one degree does not
// count for lower ones.
int DataManager::GetPassGameCount(int hardModeDegree) const {
    return Prefs::GetInt(PASS_GAME_PREFIX + std::to_string(hardModeDegree), 0);
}

void DataManager::PlusPassGameCount(int hardModeDegree) {
    Prefs::SetInt(PASS_GAME_PREFIX + std::to_string(hardModeDegree), GetPassGameCount(hardModeDegree) + 1);
}

// Two flags lead to the same answer: an item unlocked in the manual counts as available without a
// flag of its own.
bool DataManager::IsItemAvailable(const std::string& key) const {
    return Prefs::GetBool(AVAILABLE_PREFIX + key, false) || IsManualItemUnlock(key);
}

void DataManager::SetItemAvailable(const std::string& key) {
    if (!IsItemAvailable(key)) Prefs::SetBool(AVAILABLE_PREFIX + key, true);
}

bool DataManager::IsManualItemUnlock(const std::string& key) const { return Prefs::GetBool(UNLOCK_PREFIX + key, false); }

void DataManager::SetManualItemUnlock(const std::string& key) {
    if (!IsManualItemUnlock(key)) {
        // The tip depends on the flag still being unset, so the flag is written after this test.
        // Without a UI manager the unlock is stored all the same, and no tip is shown for it
        // later.
        if (auto* ui = GameManager::GetManager<IUIManager>()) ui->OpenUnlockManualTip(key);
        Prefs::SetBool(UNLOCK_PREFIX + key, true);
    }
    EventDispatcher::Instance().Raise(UnlockItemEvent());
}

int DataManager::GetCreatureDeadCount(const std::string& key) const {
    return Prefs::GetInt(CREATURE_DEAD_PREFIX + key, 0);
}

int DataManager::GetCreatureUnlockNeedCount(const std::string& key) const {
    const EnemyDefine* e = config->GetEnemyByKey(key);
    // An unknown key asks for the largest int, a count that kills do not reach in practice, so it
    // is not unlocked by accident.
    if (!e) return 2147483647;
    // Leaders and bosses unlock on the third kill, other enemies on the twentieth.
    return e->EnemyCategory == EnemyCategory::Leader || e->EnemyCategory == EnemyCategory::Boss ? 3 : 20;
}

int DataManager::GetWeaponKillCount(const std::string& key) const { return Prefs::GetInt(WEAPON_KILL_PREFIX + key, 0); }

// The same number for each weapon; the key is not used.
int DataManager::GetWeaponUnlockNeedCount(const std::string&) const { return 20; }

// Counts table rows whose key is unlocked, so an unlock flag for a key that is no weapon is left
// out.
int DataManager::GetManualWeaponUnlockCount() const {
    return int(std::count_if(config->Weapon.begin(), config->Weapon.end(),
                             [&](const WeaponDefine& w) { return IsManualItemUnlock(w.Key); }));
}

int DataManager::GetManualCreatureUnlockCount() const {
    return int(std::count_if(config->Enemy.begin(), config->Enemy.end(),
                             [&](const EnemyDefine& e) { return IsManualItemUnlock(e.Key); }));
}

// UnlockPrice doubles as a rule: 0 is free, -1 needs a finished game at degree 3, -2 one at degree
// 6, and a price such as 500 needs the stored flag. The flag is checked before the special prices,
// so it opens any character that has a row.
bool DataManager::IsCharacterUnlock(Character character) const {
    const PlayerDefine* row = GetPlayerDefineByCharacter(character);
    if (!row) return false;
    if (row->UnlockPrice == 0) return true;
    if (Prefs::GetBool(UNLOCK_CHARACTER_PREFIX + EnumToString(character), false)) return true;
    if (row->UnlockPrice == -1) return GetPassGameCount(3) > 0;
    if (row->UnlockPrice == -2) return GetPassGameCount(6) > 0;
    return false;  // a positive price: the character must be bought
}

void DataManager::SetCharacterUnlock(Character character) {
    // Characters that are free or already earned get no flag, as they pass the test without one.
    if (!IsCharacterUnlock(character)) Prefs::SetBool(UNLOCK_CHARACTER_PREFIX + EnumToString(character), true);
}

// --- talents ---------------------------------------------------------------------------------

const PlayerTalentDefine* DataManager::GetTalentDefine(const std::string& playerKey, int level) const {
    // playerKey is the character's enum name as text, compared with the name made from each row.
    for (const PlayerTalentDefine& t : config->PlayerTalent)
        if (t.Level == level && EnumToString(t.Character) == playerKey) return &t;
    engine::Log::Warning("Can't find {} talent LV.{}", playerKey, level);
    return nullptr;
}

std::string DataManager::GetTalentBuff(const std::string& playerKey, int level) const {
    const PlayerTalentDefine* t = GetTalentDefine(playerKey, level);
    return t ? t->Buff : std::string();
}

std::string DataManager::GetTalentInfo(const std::string& playerKey, int level) const {
    const PlayerTalentDefine* t = GetTalentDefine(playerKey, level);
    return t ? t->Info : std::string();
}

// Returns 0 when there is no such level as well as for a free one; compare with MaxTalentLevel to
// tell them apart.
int DataManager::GetTalentCost(const std::string& playerKey, int level) const {
    const PlayerTalentDefine* t = GetTalentDefine(playerKey, level);
    return t ? t->Cost : 0;
}

int DataManager::GetTalentLevel(const std::string& playerKey) const { return Prefs::GetInt(PLAYER_TALENT + playerKey, 0); }

// Counts the character's rows, which equals the highest level only while levels run from 1 without
// gaps or repeats.
int DataManager::MaxTalentLevel(const std::string& playerKey) const {
    return int(std::count_if(config->PlayerTalent.begin(), config->PlayerTalent.end(),
                             [&](const PlayerTalentDefine& t) { return EnumToString(t.Character) == playerKey; }));
}

// Raises the stored level by one and returns it. It takes no cores and compares with no maximum,
// so both are up to the caller.
int DataManager::UpgradeTalent(const std::string& playerKey) {
    int level = GetTalentLevel(playerKey) + 1;
    Prefs::SetInt(PLAYER_TALENT + playerKey, level);
    return level;
}

void DataManager::ResetTalent(const std::string& playerKey) { Prefs::SetInt(PLAYER_TALENT + playerKey, 0); }

// --- table lookups -------------------------------------------------------------------------------

const engine::Template* DataManager::GetPrefabByID(int id) const { return PrefabOf(*config, id); }

const engine::Template* DataManager::GetPrefabByKey(const std::string& key) const { return PrefabOf(*config, key); }

std::shared_ptr<const engine::Look> DataManager::GetSpriteByKey(const std::string& key) const {
    std::string name;
    // Weapons come first, so a key in both tables gives the weapon's picture. Items and pets are
    // not looked up here.
    if (const WeaponDefine* w = First(config->Weapon, key)) name = "SpriteAtlas/Weapon/" + w->Prefab;
    else if (const EnemyDefine* e = First(config->Enemy, key)) name = "SpriteAtlas/Enemy/" + e->Prefab;
    engine::World* world = engine::World::Current();
    if (name.empty() || !world) {
        engine::Log::Info("未找到贴图：{}", key);
        return nullptr;
    }
    // A weapon's picture is a look of its own; an enemy's is its creature's
    // look, named for its picture path in the picture table.
    auto& looks = world->Singleton<engine::LookLibrary>();
    // The picture table may give another look name for this path; with no entry, the path itself
    // is the look's name.
    const std::string listed = looks.PictureLook(name);
    return looks.Find(listed.empty() ? name : listed);
}

float DataManager::GetWeaponDamageByKey(const std::string& key, int rate) const {
    const WeaponDefine* w = GetWeaponDefine(key);
    if (!w) {
        engine::Log::Info("未找到对应武器：{}", key);
        return 0;
    }
    static constexpr float kStarRate[] = {1.0f, 1.1f, 1.2f, 1.3f};
    // Rates 0 to 3 index the table, and the range is tested before the read; anything else gives
    // 1.4. With a damage of 20, rate 2 gives 24 and rate 4 gives 28.
    return w->Damage * (rate >= 0 && rate <= 3 ? kStarRate[rate] : 1.4f);
}

const WeaponDefine* DataManager::GetWeaponDefine(const std::string& key) const { return First(config->Weapon, key); }

const PlayerDefine* DataManager::GetPlayerDefineByCharacter(Character character) const {
    auto it = std::find_if(config->Player.begin(), config->Player.end(),
                           [&](const PlayerDefine& p) { return p.Character == character; });
    return it == config->Player.end() ? nullptr : &*it;
}

// --- saved run -------------------------------------------------------------------------------------

namespace {

// Only one local player and no guest: a run of two cannot be resumed alone.
bool IsSinglePlayerRun(const LogicManager& logic) {
    if (!logic.IsGameStart() || logic.localTeamSize > 1) return false;
    const INetworkManager* net = INetworkManager::Instance();
    return !net || net->IsSinglePlayer();  // no session: nobody else can be in the run
}

template <class T>
T& Required(T* p, const char* what) {
    // Turns a null pointer into an exception, so that LoadRound handles missing managers and
    // unreadable records in its one catch block.
    if (!p) throw std::runtime_error(std::string(what) + " is missing");
    return *p;
}

}  // namespace

// Changes memory only; the file follows with Save or WriteRound. When the run cannot be resumed
// alone, the earlier snapshot is left as it was.
void DataManager::SaveRound() {
    auto* logic = GameManager::GetManager<LogicManager>();
    if (!logic || !IsSinglePlayerRun(*logic)) return;
    auto* level = GameManager::GetManager<ILevelManager>();
    auto* loot = GameManager::GetManager<ILootManager>();
    auto* stats = GameManager::GetManager<StatisticManager>();
    ISceneStorageManager* storage = ISceneStorageManager::SharedInstance();

    // Built in a local and moved over at the end, so an exception from one of the Serialize calls
    // leaves the previous snapshot whole.
    Json run = Json::object();
    run["IsBossRush"] = logic->IsBossRush();
    run["LogicManager"] = logic->Serialize();
    // A missing manager leaves an empty object, so the member is there in any case; RoundToWrite
    // relies on this for the scene storage.
    run["LevelManager"] = level ? level->Serialize() : Json::object();
    run["LootManager"] = loot ? loot->Serialize() : Json::object();
    run["StatisticManager"] = stats ? stats->Serialize() : Json::object();
    run["SceneStorageManager"] = storage ? storage->Serialize() : Json::object();
    Json players = Json::array();
    for (const auto& slot : logic->GetPlayers())
        if (slot) players.push_back(slot->Serialize());
    run["Players"] = std::move(players);
    roundData = std::move(run);
    // From here on writes take the scene storage live instead of from this snapshot.
    roundSharesStorage = true;
}

bool DataManager::LoadRound() {
    if (!IsRoundExist()) return false;
    auto* logic = GameManager::GetManager<LogicManager>();
    auto* level = GameManager::GetManager<ILevelManager>();
    auto* loot = GameManager::GetManager<ILootManager>();
    auto* stats = GameManager::GetManager<StatisticManager>();
    if (!logic) return false;

    bool isBossRush = false;
    std::unique_ptr<LogicManager> savedLogic;
    std::unique_ptr<ILevelManager> savedLevel;
    std::unique_ptr<ILootManager> savedLoot;
    std::unique_ptr<StatisticManager> savedStats;
    Json savedStorage;
    // Every member is read before anything of the live run changes; a saved
    // run that cannot be read is discarded.
    try {
        isBossRush = JsonToBool(JsonMember(roundData, "IsBossRush"));
        savedLogic = LogicManager::Deserialize(JsonMember(roundData, "LogicManager"));
        // The level and loot managers are interfaces whose Deserialize is called on the live
        // object, so that object must exist before its record can be read.
        savedLevel = Required(level, "LevelManager").Deserialize(JsonMember(roundData, "LevelManager"));
        savedLoot = Required(loot, "LootManager").Deserialize(JsonMember(roundData, "LootManager"));
        savedStats = StatisticManager::Deserialize(JsonMember(roundData, "StatisticManager"));
        Required(savedLogic.get(), "LogicManager record");
        Required(savedLevel.get(), "LevelManager record");
        Required(savedLoot.get(), "LootManager record");
        const Json& storage = JsonMember(roundData, "SceneStorageManager");
        // A scene storage record that is not an object is read as empty and does not cost the
        // player the run.
        savedStorage = storage.is_object() ? storage : Json::object();
        logic->ClearPlayer();
        const Json& players = JsonMember(roundData, "Players");
        if (!players.is_array()) throw std::runtime_error("Players is missing");
        // The result is not used: the players are picked up further down from logic->GetPlayers().
        for (const Json& record : players) HBPlayerRecord::Deserialize(record);
    } catch (const std::exception& ex) {
        engine::Log::Error("存档出错:{}", ex.what());
        // Some players may have been read before the record that failed, so the list is cleared
        // once more.
        logic->ClearPlayer();
        DeleteRound();
        return false;
    }

    // The game is started before the records are loaded, so the saved values are applied on top of
    // whatever starting sets up.
    logic->StartGame(isBossRush);
    logic->LoadData(*savedLogic);
    if (level) level->LoadData(*savedLevel);
    if (loot) loot->LoadData(*savedLoot);
    if (stats) stats->LoadData(*savedStats);
    ISceneStorageManager* storage = ISceneStorageManager::SharedInstance();
    if (storage) {
        storage->LoadData(savedStorage);
        // Set only when there is a storage to read from; otherwise writes keep the scene storage
        // part of the loaded document.
        roundSharesStorage = true;
    }

    // The players wait hidden until their room has loaded.
    std::vector<engine::Ref<engine::GameObject>> shown;
    // Refs rather than pointers, because a player may be destroyed before the room has loaded; the
    // callback tests each one.
    std::vector<engine::Ref<IPlayerObject>> creatures;
    for (const auto& slot : logic->GetPlayers()) {
        IPlayerObject* creature = slot ? slot->Creature() : nullptr;
        if (!creature) continue;
        creatures.emplace_back(creature);
        if (engine::GameObject* go = GameObjectOf(creature)) {
            shown.emplace_back(go);
            go->SetActive(false);
        }
        creature->UIShow(false);
    }
    // Captures the lists by value, since the callback may run after this function has returned.
    auto showPlayers = [shown, creatures] {
        for (const auto& go : shown)
            if (go) go->SetActive(true);
        for (const auto& c : creatures)
            if (c) c->UIShow(true);
    };
    // Without a scene storage no load will call back, so the players are shown at once.
    if (storage) storage->LoadScene(level ? level->CurrentRoom() : nullptr, showPlayers);
    else showPlayers();
    return true;
}

// Empties the run in memory and asks for a save, so the file keeps the old run until the next save
// or scene load.
void DataManager::DeleteRound() {
    roundData = Json::object();
    roundSharesStorage = false;
    isWaitSave = true;
}

void DataManager::OnGamePrepair(GamePrepairEvent&) {}

void DataManager::OnGameEnd(GameEndEvent&) {
    // Only the server writes, and only the run as it stands in memory; the preferences are not
    // written here.
    if (IsNetworkServer()) WriteRound();
}

void DataManager::OnGameOver(GameOverEvent&) { DeleteRound(); }

void DataManager::OnGameFinish(GameFinishEvent& e) {
    SetPassGame(true);
    if (!e.isBossRush) PlusPassGameCount(e.hardModeDegree);
    // Besides dropping the finished run, this sets isWaitSave, which also carries the pass flag
    // and counter above to disk at the next scene load.
    DeleteRound();
}

void DataManager::OnCreatureDeadBefore(CreatureDeadBeforeEvent& e) {
    // Creatures removed without being killed count for nothing.
    if (!e.isKilled || !e.creature) return;
    const std::string key = e.creature->Key();
    int count = GetCreatureDeadCount(key) + 1;
    // Player deaths are counted here too, before the return below leaves out the unlocking.
    Prefs::SetInt(CREATURE_DEAD_PREFIX + key, count);
    if (dynamic_cast<IPlayerObject*>(e.creature)) return;  // a player's death unlocks nothing
    // Again on every later kill: each raises UnlockItemEvent, the tip shows once.
    if (count >= GetCreatureUnlockNeedCount(key)) SetManualItemUnlock(key);
    // A minion's death counts towards its own unlock but earns no weapon a kill.
    if (e.creature->IsMinion()) return;
    // Every living player's current weapon is credited, whoever made the kill.
    auto* logic = GameManager::GetManager<LogicManager>();
    if (!logic) return;
    for (const auto& slot : logic->GetPlayers()) {
        IPlayerObject* player = slot ? slot->Creature() : nullptr;
        if (!player || !player->IsAlive()) continue;
        std::string weapon = player->CurrentWeaponKeyName();
        if (weapon.empty()) continue;
        // The count is read anew for each player, so two players with the same weapon raise it by
        // 2 for one death: from 18 to 19, then to 20, which unlocks it.
        int kills = GetWeaponKillCount(weapon) + 1;
        Prefs::SetInt(WEAPON_KILL_PREFIX + weapon, kills);
        if (kills >= GetWeaponUnlockNeedCount(weapon)) SetManualItemUnlock(weapon);
    }
}

// --- boss-rush records -------------------------------------------------------------------------------

void DataManager::GetBossRushRecord(int teamSize, float& time, std::vector<Character>& characters, int& star) const {
    // The outputs are reset first, so a missing or empty record returns a time of 0, which
    // SetBossRushRecord takes as no record.
    time = 0;
    star = 0;
    characters.clear();
    // A team size of 1 picks the solo file, any other the couple file; SetBossRushRecord must
    // choose by the same rule.
    std::optional<Json> doc = MultiPlatformFileIO::Load(teamSize == 1 ? BOSS_RUSH_RECORD_SOLO : BOSS_RUSH_RECORD_COUPLE);
    if (!doc || doc->empty()) return;
    const Json& list = JsonMember(*doc, "Characters");
    if (list.is_array())
        for (const Json& c : list) characters.push_back(static_cast<Character>(JsonToInt(c)));
    time = JsonToFloat(JsonMember(*doc, "Time"));
    star = JsonToInt(JsonMember(*doc, "Star"));
}

bool DataManager::SetBossRushRecord(float time, const std::vector<Character>& characters, int star) {
    float oldTime = 0;
    int oldStar = 0;
    std::vector<Character> oldCharacters;
    GetBossRushRecord(int(characters.size()), oldTime, oldCharacters, oldStar);
    // Stars count before time. Against 3 stars in 300 seconds, 4 stars in 400 wins and so does 3
    // stars in 280, while an exact tie keeps the old record.
    bool better = oldTime == 0 || star > oldStar || (star == oldStar && time < oldTime);
    if (!better) return false;
    Json list = Json::array();
    // The character is stored as its enum number, so reordering the enum would change who is named
    // in existing records.
    for (Character c : characters) list.push_back(double(static_cast<int>(c)));
    Json record = Json::object();
    record["Characters"] = std::move(list);
    record["Star"] = double(star);
    record["Time"] = double(time);
    MultiPlatformFileIO::Save(characters.size() == 1 ? BOSS_RUSH_RECORD_SOLO : BOSS_RUSH_RECORD_COUPLE, record);
    return true;
}

}  // namespace game
