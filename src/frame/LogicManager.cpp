/*
 * Drives a run from preparation through play to its end and keeps the players, monsters, hard
 * modes and inventory that belong to it. PrepairGame, StartGame and GameEnd switch the flags
 * isPrepair, isPlaying and isGameOver, and events tell other systems about it. A start that needs
 * a new scene goes through WaitStartGame: the next scene load launches a routine that waits for
 * the clients and then calls StartGame. On the host, Update ends a prepared or running game once
 * no player creature is alive. GameOver, GameFinish, GameSuspend and BackToBasement all pass
 * through GameEnd. A saved run is read into a second LogicManager, from which LoadData takes the
 * modes and the inventory.
 */
#include "frame/LogicManager.h"

#include <algorithm>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/InputManager.h"
#include "frame/services/BGMManager.h"
#include "frame/services/BasementScene.h"
#include "frame/DataManager.h"
#include "frame/events/EventDispatcher.h"
#include "frame/GameManager.h"
#include "frame/GlobalConstant.h"
#include "frame/GlobalFunction.h"
#include "frame/ports/IClientManager.h"
#include "frame/ports/ILevelManager.h"
#include "frame/ports/ILootManager.h"
#include "frame/ports/ISceneStorageManager.h"
#include "frame/ports/IUIManager.h"
#include "frame/StatisticManager.h"

namespace game {
namespace {

const ManagerClasses::Registration reg("LogicManager", [] { return std::make_unique<LogicManager>(); });

constexpr std::string_view kHubScene = "Basement";
constexpr std::string_view kHeartModeTerm = "hardMode_5hearts";

// The core multiplier of a run with this many hard modes, as the hard-mode
// altar prices them: 1 + 0.2 per mode.
float HardModeCoreUpgrade(int modeCount) { return 1.0f + 0.2f * static_cast<float>(modeCount); }

bool IsHost() { return IsNetworkServer(); }

// Loads a scene through the room-state store (which fades and forgets the
// room key); without one, straight away.
void LoadThroughStorage(std::string_view scene, std::function<void()> covered) {
    if (ISceneStorageManager* storage = ISceneStorageManager::SharedInstance()) {
        storage->LoadNewScene(std::string(scene), std::move(covered));
        return;
    }
    // The callback runs before the scene changes here too, so callers can rely on that order on
    // both paths.
    if (covered) covered();
    if (engine::World* w = engine::World::Current()) w->scenes().LoadScene(scene);
}

}  // namespace

// Deserialize also constructs a manager, merely to carry loaded data, so event subscriptions
// belong in Init and not here.
LogicManager::LogicManager() : bossRushGameMode(GameModeClasses::Create("BossRushGameMode")) {}

LogicManager::~LogicManager() = default;

void LogicManager::Init() {
    EventDispatcher& events = EventDispatcher::Instance();
    events.AddListener(this, &LogicManager::OnCreatureBorn);
    events.AddListener(this, &LogicManager::OnCreatureDead);
    // The handler captures this, so Release resets the connection before the manager goes away.
    if (engine::World* w = engine::World::Current())
        sceneLoaded = engine::ScopedConnection<const engine::Scene&, engine::LoadSceneMode>(
            w->scenes().sceneLoaded, [this](const engine::Scene& s, engine::LoadSceneMode m) { OnSceneLoad(s, m); });
    monsterList.clear();
    players.clear();
    // The null node asks for an inventory without saved data; Deserialize passes the saved node
    // instead.
    inventory = InventoryClasses::Create("Inventory", nullptr);
    if (inventory) inventory->Init();
    isPrepair = false;
    isPlaying = false;
    // No run exists yet, and this value keeps the alive check in Update switched off until
    // PrepairGame or StartGame clears it.
    isGameOver = true;
}

void LogicManager::Release() {
    EventDispatcher& events = EventDispatcher::Instance();
    events.RemoveListener(this, &LogicManager::OnCreatureBorn);
    events.RemoveListener(this, &LogicManager::OnCreatureDead);
    sceneLoaded.Reset();
    if (inventory) inventory->Release();
}

void LogicManager::Update() {
    IClientManager* client = IClientManager::Instance();
    if (!client) return;
    // At most one request a frame: the first player with a released button,
    // "Menu" before "Map".
    if (engine::World* w = engine::World::Current()) {
        const auto* ui = GameManager::GetManager<IUIManager>();
        // Without a UI manager no window is assumed to be open, so the request goes out.
        const bool noWindow = !ui || !ui->HasTopUI();
        for (engine::InputPlayer* p : w->Singleton<engine::InputManager>().GetPlayers(false)) {
            // The break stands outside the window test: a release made while a window is open
            // sends nothing, but it still uses up this frame's single request.
            if (p->GetButtonUp("Menu")) {
                if (noWindow) client->CmdOpenMenu(IsHost());
                break;
            }
            if (p->GetButtonUp("Map")) {
                if (noWindow) client->CmdOpenMap(IsHost());
                break;
            }
        }
    }
    if (!IsHost() || isGameOver || !(isPrepair || isPlaying)) return;
    // An empty list also counts as nobody alive, so the players have to be in place before the
    // host's Update sees a prepared run.
    const bool anyAlive = std::any_of(players.begin(), players.end(), [](const auto& slot) {
        const IPlayerObject* c = slot ? slot->Creature() : nullptr;
        return c && c->IsAlive();
    });
    if (anyAlive) return;
    // Listeners of this event still see the run flags set. GameOver then clears them through
    // GameEnd, which keeps this branch from firing again next frame.
    EventDispatcher::Instance().Raise(AllPlayerDeadEvent{});
    GameOver();
}

// --- run life ------------------------------------------------------------------

void LogicManager::PrepairGame() {
    // The flags change before the map is made and the event is raised, so whatever reacts to
    // either already finds a prepared run.
    isGameOver = false;
    isPrepair = true;
    isPlaying = false;
    if (auto* level = GameManager::GetManager<ILevelManager>()) level->GenerateBasementMap();
    EventDispatcher::Instance().Raise(GamePrepairEvent{});
}

void LogicManager::WaitStartGame(bool bossRush) {
    isBossRush = bossRush;
    isWaitStartGame = true;
}

// The manager is used again after the wait, so it must outlive the routine. isBossRush is read
// when the wait ends, so a GameEnd in between turns the start into a normal one.
engine::Routine LogicManager::WaitClientsThenStart() {
    co_await engine::WaitUntil([] { return IsClientsReady(); });
    StartGame(isBossRush);
}

void LogicManager::OnSceneLoad(const engine::Scene&, engine::LoadSceneMode) {
    if (isWaitStartGame) {
        // The carrier is kept across scene loads, so another load during the wait does not cut the
        // start off. Clearing the flag afterwards makes one request start one run.
        GlobalFunction::StartRoutine(WaitClientsThenStart(), true);
        isWaitStartGame = false;
    }
    // The list is emptied without a MonsterReduceEvent, so a scene change is not reported as a
    // series of kills.
    monsterList.clear();
}

void LogicManager::StartGame(bool bossRush) {
    // PrepairGame sets isPlaying to false, so it has to come before the lines below. isPrepair
    // stays true during play, and a second StartGame therefore skips the preparation.
    if (!isPrepair) PrepairGame();
    isGameOver = false;
    isPlaying = true;
    isBossRush = bossRush;
    // The modes are loaded before the event, so start listeners find them and the core multiplier
    // in place.
    LoadHardMode(bossRush);
    EventDispatcher::Instance().Raise(GameStartEvent{});
}

// Pauses are counted by key: the first key stops time and raises the event, further keys are only
// noted, and time runs again when the last one is removed.
void LogicManager::PauseGame(std::string_view key) {
    if (!isPausing.Value()) {
        engine::Time::SetTimeScale(0);
        const INetworkManager* net = INetworkManager::Instance();
        if (net && net->IsClientActive())
            for (const auto& slot : players)
                if (IPlayerObject* c = slot ? slot->Creature() : nullptr) c->UpdateInteraction(nullptr);
        EventDispatcher::Instance().Raise(GamePauseEvent{});
    }
    // The key is set last, so listeners of GamePauseEvent still read isPausing as false.
    isPausing.SetTrue(key);
}

void LogicManager::ResumeGame(std::string_view key) {
    // The own key goes first; if another is still set, the game stays paused. The time scale then
    // returns to 1, not to a remembered earlier value.
    isPausing.SetFalse(key);
    if (isPausing.Value()) return;
    engine::Time::SetTimeScale(1);
    EventDispatcher::Instance().Raise(GameResumeEvent{});
}

void LogicManager::GameEnd() {
    // The flags are changed first so that the unloading modes and the event listeners already see
    // an ended run. The players are left alone here.
    isPrepair = false;
    isPlaying = false;
    isGameOver = true;
    isBossRush = false;
    UnloadHardMode();
    EventDispatcher::Instance().Raise(MapCloseEvent{});
    EventDispatcher::Instance().Raise(GameEndEvent{});
}

void LogicManager::GameOver() {
    if (IClientManager* client = IClientManager::Instance()) {
        const auto* stats = GameManager::GetManager<StatisticManager>();
        client->RpcGameOver(stats ? stats->oncePlayTime : 0.f);
    }
    // The conversion reads this run's counters, so it comes before the end events, whose listeners
    // may reset them. The save is requested last, after the new core total is set.
    CoinToCore();
    if (auto* ui = GameManager::GetManager<IUIManager>()) ui->OpenUIWindow(std::string(GlobalConstant::KeyUIGameOver));
    if (BGMManager* bgm = BGMManager::SharedInstance()) bgm->StopBGM();
    GameEnd();
    EventDispatcher::Instance().Raise(GameOverEvent{});
    if (auto* data = GameManager::GetManager<DataManager>()) data->WaitSave();
}

void LogicManager::GameFinish(bool bossRush) {
    if (IClientManager* client = IClientManager::Instance()) client->RpcCoinToCore();
    CoinToCore();
    GameEnd();
    // The degree survives the end: GameEnd unloads the modes but keeps the list.
    GameFinishEvent e;
    // The parameter is needed because GameEnd has just set isBossRush to false. The player list is
    // untouched by it, so characters and team size can still be read.
    e.isBossRush = bossRush;
    e.hardModeDegree = HardModeDegree();
    e.characters = GetCharacters();
    e.teamSize = static_cast<int>(players.size());
    EventDispatcher::Instance().Raise(e);
    if (auto* data = GameManager::GetManager<DataManager>()) data->WaitSave();
}

// Unlike GameOver and GameFinish, this way out converts no coins into cores.
void LogicManager::GameSuspend() {
    GameEnd();
    EventDispatcher::Instance().Raise(GameSuspendEvent{});
    // Ends the run a second time; the end listeners allow it.
    BackToBasement();
    if (auto* data = GameManager::GetManager<DataManager>()) data->WaitSave();
}

void LogicManager::BackToBasement() {
    GameEnd();
    BasementScene::SetWillShowIntro(true);
    if (IsHost())
        if (IClientManager* client = IClientManager::Instance()) client->RpcSetBasementWillShowIntro();
    // The players are destroyed in the callback, just before the scene changes, rather than at
    // once while they can still be seen.
    LoadThroughStorage(kHubScene, [this] { ClearPlayer(); });
}

void LogicManager::RestartGame() {
    // A slot whose creature is gone rules a restart out, while an empty list passes the test.
    const bool everySlotHasACreature =
        std::all_of(players.begin(), players.end(), [](const auto& slot) { return slot && slot->Creature(); });
    if (!everySlotHasACreature || !IsHost()) {
        BackToBasement();
        return;
    }
    // The run already ended (game over) or was only prepared: no end steps here.
    BasementScene::SetIsRestart(true);
    // The reset takes effect at the next room set-up, so it must be requested before the load that
    // leads there.
    if (auto* level = GameManager::GetManager<ILevelManager>()) level->WaitResetGame();
    LoadThroughStorage(kHubScene, nullptr);
}

void LogicManager::ExitGame() {
    if (engine::World* w = engine::World::Current()) w->Quit();
}

// --- players ------------------------------------------------------------------------

engine::GameObject* LogicManager::CreatePlayer(int playerId, Character character, int con,
                                               std::optional<engine::Vector3> pos) {
    // A slot without a connection of its own is treated as belonging to connection 0.
    if (con == kNoConnection) con = 0;
    engine::World* w = engine::World::Current();
    const engine::Template* t = engine::Resources::Load("Player/" + EnumToString(character));
    if (!w || !t) return nullptr;
    engine::GameObject* go = w->Instantiate(*t, pos.value_or(engine::Vector3{}), engine::Quaternion::identity());
    // The object is spawned on the network first because the call below hands it to the peers.
    if (INetworkManager* net = INetworkManager::Instance()) net->Spawn(go, con);
    if (IClientManager* client = IClientManager::Instance()) client->RpcDontDestroyOnLoad(go);
    else w->DontDestroyOnLoad(go);  // no session: this peer is the only one
    InitPlayer(go, playerId, character, con);
    // The object is returned even if InitPlayer logged an error and added no slot, so a non-null
    // result does not prove a new entry in players.
    return go;
}

void LogicManager::InitPlayer(engine::GameObject* playerGO, int playerId, Character character, int con) {
    IPlayerObject* creature = playerGO ? playerGO->GetComponent<IPlayerObject>() : nullptr;
    if (!creature) {
        engine::Log::Error("InitPlayer: {} has no player creature", playerGO ? playerGO->name() : std::string("nothing"));
        return;
    }
    std::shared_ptr<IHBPlayer> slot = PlayerSlotClasses::Create("HBPlayer", playerId, character, creature, con);
    if (!slot) {
        engine::Log::Error("InitPlayer: no player slot class is loaded");
        return;
    }
    // The slot is listed before the creature is initialised, so code run by Init can already find
    // the player, for example through GetPlayerConnection. Setup comes last and works on an
    // initialised creature.
    players.push_back(slot);
    if (IClientManager* client = IClientManager::Instance()) client->AddHBPlayer(*slot);
    creature->Init();
    slot->Setup();
}

engine::GameObject* LogicManager::ReplacePlayer(const IHBPlayer& oldPlayer, Character newCharater, engine::Vector3 pos) {
    // The slot is matched by address, so the caller must pass the record held in players, not a
    // copy.
    auto it = std::find_if(players.begin(), players.end(), [&](const auto& s) { return s.get() == &oldPlayer; });
    if (it == players.end()) return nullptr;
    // Without the new character's template the old player stays as it is.
    if (!engine::Resources::Load("Player/" + EnumToString(newCharater))) {
        engine::Log::Warning("ReplacePlayer: no player template for {}; the player is kept", EnumToString(newCharater));
        return nullptr;
    }
    std::shared_ptr<IHBPlayer> old = *it;  // keeps the record alive to the end
    // CreatePlayer appends the new slot at the end, so the order changes: with players 0 and 1,
    // replacing 0 leaves 1, 0. Identify a player by PlayerId, not by index.
    players.erase(it);
    if (IClientManager* client = IClientManager::Instance()) client->RemoveHBPlayer(*old);
    old->DestroyCreature();
    return CreatePlayer(old->PlayerId(), newCharater, old->Con(), pos);
}

void LogicManager::ResetPlayer() {
    // The old slots are moved aside because CreatePlayer appends to players, which must not grow
    // while it is being walked.
    std::vector<std::shared_ptr<IHBPlayer>> old = std::move(players);
    if (IClientManager* client = IClientManager::Instance()) client->ClearHBPlayer();
    players.clear();
    for (const auto& slot : old) {
        engine::GameObject* fresh = CreatePlayer(slot->PlayerId(), slot->GetCharacter(), slot->Con());
        engine::GameObject* before = GameObjectOf(slot->Creature());
        // The old creature is destroyed only after its position has been passed on to the new one.
        if (fresh && before) fresh->transform().SetPosition(before->transform().position());
        slot->DestroyCreature();
    }
}

void LogicManager::ClearPlayer() {
    for (const auto& slot : players)
        if (slot) slot->DestroyCreature();
    players.clear();
    if (IsHost())
        if (IClientManager* client = IClientManager::Instance()) client->ClearHBPlayer();
}

int LogicManager::GetPlayerConnection(const IPlayerObject* player) const {
    // The test on player matters: a slot whose creature is gone returns null, which would
    // otherwise match a null argument.
    for (const auto& slot : players)
        if (slot && player && slot->Creature() == player) return slot->Con();
    return kNoConnection;
}

std::vector<Character> LogicManager::GetCharacters() const {
    // A run always has a first slot; an empty list is answered with none
    // rather than failing.
    std::vector<Character> out;
    for (size_t i = 0; i < players.size() && i < 2; ++i) out.push_back(players[i]->GetCharacter());
    return out;
}

// --- monsters -----------------------------------------------------------------------------

void LogicManager::OnCreatureBorn(CreatureBornEvent& e) {
    // The health change comes before the creature is listed: a boss with HpMax 300 gets
    // MaxHPChange(100).
    ICreature* c = e.creature;
    if (!c || c->GetFaction() == Faction::Player) return;
    // Two players on one device face sturdier leaders and bosses; over the
    // network each device has one player and nothing is scaled.
    if (localTeamSize == 2 && (c->IsBoss() || c->IsLeader())) c->MaxHPChange(c->HpMax() / 3.0f);
    monsterList.emplace_back(c);
}

void LogicManager::OnCreatureDead(CreatureDeadEvent& e) {
    ICreature* c = e.creature;
    if (!c || c->GetFaction() == Faction::Player) return;
    auto it = std::find_if(monsterList.begin(), monsterList.end(), [c](const auto& r) { return r.get() == c; });
    if (it != monsterList.end()) monsterList.erase(it);
    // The count is taken after the removal, so the death of the last monster reports 0. The event
    // is raised even for a creature that was not in the list.
    EventDispatcher::Instance().Raise(MonsterReduceEvent(static_cast<int>(monsterList.size())));
}

void LogicManager::KillAllMonsters() {
    // A death can reach OnCreatureDead, which erases from monsterList and would break a walk over
    // it. The copy keeps its size, and the null test skips creatures destroyed meanwhile.
    const std::vector<engine::Ref<ICreature>> snapshot = monsterList;
    for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it)
        if (ICreature* c = it->get()) c->TryDead(false);
}

// --- hard modes -----------------------------------------------------------------------------

void LogicManager::SetHardModes(std::vector<std::shared_ptr<GameMode>> modes) {
    // The old modes must be unloaded while the list still holds them; afterwards nothing here
    // could reach them.
    UnloadHardMode();
    hardModeList.clear();
    // Null entries are dropped here, which is why the other loops use the modes without a test.
    for (auto& m : modes)
        if (m) hardModeList.push_back(std::move(m));
    // Outside play the modes are only stored, and StartGame loads them later.
    if (isPlaying) LoadHardMode(isBossRush);
}

void LogicManager::LoadHardMode(bool bossRush) {
    if (IsHost())
        if (IClientManager* client = IClientManager::Instance()) client->RpcLoadHardMode(bossRush);
    // The isLoad tests here and in UnloadHardMode let both be called repeatedly without loading or
    // unloading a mode twice.
    if (bossRush && bossRushGameMode && !bossRushGameMode->isLoad) bossRushGameMode->Load();
    for (const auto& m : hardModeList)
        if (!m->isLoad) m->Load();
    // A degree of 3 sets the multiplier to 1 + 0.2 * 3 = 1.6; UnloadHardMode puts it back to 1.
    if (auto* loot = GameManager::GetManager<ILootManager>()) loot->SetUpgradeCore(HardModeCoreUpgrade(HardModeDegree()));
}

void LogicManager::UnloadHardMode() {
    if (IsHost())
        if (IClientManager* client = IClientManager::Instance()) client->RpcUnloadHardMode();
    if (bossRushGameMode && bossRushGameMode->isLoad) bossRushGameMode->Unload();
    for (const auto& m : hardModeList)
        if (m->isLoad) m->Unload();
    if (auto* loot = GameManager::GetManager<ILootManager>()) loot->SetUpgradeCore(1);
}

bool LogicManager::IsHeartMode() const {
    // This looks at the chosen modes, loaded or not, so the answer also holds before the start and
    // after the end of a run.
    return std::any_of(hardModeList.begin(), hardModeList.end(),
                       [](const auto& m) { return m->describeTerm == kHeartModeTerm; });
}

// --- currency and inventory ----------------------------------------------------------------

void LogicManager::CoinToCore() {
    auto* data = GameManager::GetManager<DataManager>();
    auto* stats = GameManager::GetManager<StatisticManager>();
    if (!data || !stats) return;
    // The run's counters are not reset here, so a second call before they are would add the same
    // amount again.
    data->SetCore(data->Core() + stats->onceCore + stats->onceGold / GlobalConstant::Setting_CoinToCoreRate);
}

void LogicManager::ResetInventory() {
    if (inventory) inventory->Reset();
}

// --- saved run -----------------------------------------------------------------------------------

Json LogicManager::Serialize() const {
    // The hard-mode list and the inventory are all that is written; players, monsters and the run
    // flags are not.
    Json modes = Json::array();
    for (const auto& m : hardModeList) modes.push_back(m->Serialize());
    Json out = Json::object();
    out["GameModes"] = std::move(modes);
    out["Inventory"] = inventory ? inventory->Serialize() : Json();
    return out;
}

std::unique_ptr<LogicManager> LogicManager::Deserialize(const Json& node) {
    auto loaded = std::make_unique<LogicManager>();
    std::vector<std::shared_ptr<GameMode>> modes;
    const Json& saved = JsonMember(node, "GameModes");
    if (saved.is_array())
        for (const Json& child : saved)
            if (auto mode = GameMode::Deserialize(child)) modes.push_back(std::move(mode));
    // SetHardModes calls UnloadHardMode even on this temporary manager, so merely reading a save
    // sets the shared core multiplier back to 1 and, on the host, tells the clients to unload.
    loaded->SetHardModes(std::move(modes));
    const Json& store = JsonMember(node, "Inventory");
    // The inventory is created but not initialised; LoadData does that once it belongs to the live
    // manager.
    loaded->inventory = InventoryClasses::Create("Inventory", &store);
    return loaded;
}

void LogicManager::LoadData(LogicManager& loaded) {
    UnloadHardMode();
    // The list is copied but the mode objects are shared with loaded. During play they are loaded
    // at once.
    SetHardModes(loaded.hardModeList);
    if (inventory) inventory->Release();
    // The inventory is moved, so loaded has none afterwards and should be discarded. The old one
    // is released before its pointer is overwritten.
    inventory = std::move(loaded.inventory);
    if (inventory) inventory->Init();
}

}  // namespace game
