// Broadcasts that copy the run's state to the guest: the run's end and its
// cores, the hub's intro flag, the character choice, the hard modes, the
// player slots, the loot holders, the level map with its flags, the current
// room, the monument time task, the game modes, the room-state store and the
// scene fades. The owners of that state send them from their own setters; a
// guest's body calls the same setter, which on a guest only stores.

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/net/NetworkServer.h"
#include "frame/GameManager.h"
#include "frame/GameMode.h"
#include "frame/GlobalConstant.h"
#include "frame/LogicManager.h"
#include "frame/StatisticManager.h"
#include "frame/ports/ILevelManager.h"
#include "frame/ports/ILootManager.h"
#include "frame/ports/IPlayerObject.h"
#include "frame/ports/ISceneStorageManager.h"
#include "frame/ports/IUIManager.h"
#include "frame/services/BGMManager.h"
#include "frame/services/BasementScene.h"
#include "frame/services/SceneTransition.h"
#include "net/ClientManager.h"
#include "net/HBPlayer.h"
#include "net/SessionPorts.h"

namespace game {
namespace {

// The role test for the whole file. Map, slot and document senders use it to stay silent on a
// guest, and the guest-only bodies use it to return at once on the host, whose state is the source
// of the broadcast.
bool IsServer() { return engine::NetworkServer::IsActive(); }

// This and the two getters below may give null, so callers test the result and skip their work
// when the manager is absent.
LogicManager* Logic() { return GameManager::GetManager<LogicManager>(); }
ILevelManager* Level() { return GameManager::GetManager<ILevelManager>(); }
ILootManager* Loot() { return GameManager::GetManager<ILootManager>(); }

// Does nothing when there is no UI manager, so a body can go on with its other steps.
void OpenWindow(std::string_view key) {
    if (auto* ui = GameManager::GetManager<IUIManager>()) ui->OpenUIWindow(std::string(key));
}

// A run has the players 0 and 1.
bool IsPlayerId(int id) { return id == 0 || id == 1; }

// Shared by the bodies whose level call returns false for an unknown cell. The call's name is
// passed in so that the log tells which message missed.
void WarnNoRoom(std::string_view call, engine::Vector3Int pos) {
    engine::Log::Warning("{}: the level map has no room at ({}, {}, {}); ignored", call, pos.x, pos.y, pos.z);
}

}  // namespace

// --- senders (host) --------------------------------------------------------------------

void ClientManager::RpcLoadHardMode(bool isBossRush) { SendRpc("RpcLoadHardMode", isBossRush); }
void ClientManager::RpcUnloadHardMode() { SendRpc("RpcUnloadHardMode"); }
void ClientManager::RpcGameOver(float playTime) { SendRpc("RpcGameOver", playTime); }
void ClientManager::RpcCoinToCore() { SendRpc("RpcCoinToCore"); }
void ClientManager::RpcSetBasementWillShowIntro() { SendRpc("RpcSetBasementWillShowIntro"); }
void ClientManager::RpcOpenPlayerSelect() { SendRpc("RpcOpenPlayerSelect"); }

// The arguments go out in the order RpcAddHBPlayerBody takes them: object, id, character. The slot
// itself does not travel; the guest builds its own from these three.
void ClientManager::AddHBPlayer(IHBPlayer& slot) {
    if (IsServer()) SendRpc("RpcAddHBPlayer", GameObjectOf(slot.Creature()), slot.PlayerId(), slot.GetCharacter());
}
// Only the creature's object is sent, because the guest finds its slots by that object and not by
// player id.
void ClientManager::RemoveHBPlayer(IHBPlayer& slot) {
    if (IsServer()) SendRpc("RpcRemoveHBPlayer", GameObjectOf(slot.Creature()));
}
void ClientManager::ClearHBPlayer() {
    if (IsServer()) SendRpc("RpcClearHBPlayer");
}

void ClientManager::RpcAddLootObject(engine::GameObject* go, engine::Vector3Int pos) {
    SendRpc("RpcAddLootObject", go, pos);
}
void ClientManager::RpcOpenLootObject(engine::Vector3Int pos) { SendRpc("RpcOpenLootObject", pos); }
void ClientManager::RpcCloseAllLootObject() { SendRpc("RpcCloseAllLootObject"); }
void ClientManager::RpcClearLootObject() { SendRpc("RpcClearLootObject"); }

// The host test comes before the encoding, so a guest that gets here neither builds the text nor
// sends it.
void ClientManager::SyncMap(const Json* map) {
    if (!IsServer()) return;
    // A null map is a message of its own, sent as an empty optional. The receiver can then tell
    // "there is no map now" from text that fails to decode.
    if (map)
        SendRpc("RpcSyncMap", EncodeDocument(*map));
    else
        SendRpc("RpcSyncMap", std::optional<std::string>());
}
void ClientManager::RpcSyncCurrentRoom(engine::Vector3Int pos) { SendRpc("RpcSyncCurrentRoom", pos); }
// A separate call, because RpcSyncCurrentRoom carries a plain position and has no value for "no
// room".
void ClientManager::RpcClearCurrentRoom() { SendRpc("RpcClearCurrentRoom"); }
// Follows SyncMap: null travels as an empty optional and clears the guest's task, while anything
// else travels as an encoded document.
void ClientManager::SyncMonumentTimeTask(const Json* task) {
    if (!IsServer()) return;
    if (task)
        SendRpc("RpcMonumentTimeTask", EncodeDocument(*task));
    else
        SendRpc("RpcMonumentTimeTask", std::optional<std::string>());
}
void ClientManager::RpcResetExploreStatus() { SendRpc("RpcResetExploreStatus"); }
void ClientManager::RpcExplorePos(engine::Vector3Int pos) { SendRpc("RpcExplorePos", pos); }
void ClientManager::RpcSetExplore(engine::Vector3Int pos) { SendRpc("RpcSetExplore", pos); }
void ClientManager::RpcSetLoad(engine::Vector3Int pos) { SendRpc("RpcSetLoad", pos); }
// Takes an engine::Vector3, where the room calls take an integer cell; a corridor is looked up by
// that position and not by a room's cell.
void ClientManager::RpcSetLoadCorridor(engine::Vector3 pos) { SendRpc("RpcSetLoadCorridor", pos); }
void ClientManager::RpcRaiseRepaintEvent() { SendRpc("RpcRaiseRepaintEvent"); }
void ClientManager::RpcRaiseUpdateEvent() { SendRpc("RpcRaiseUpdateEvent"); }
void ClientManager::RpcShowAllMap() { SendRpc("RpcShowAllMap"); }
void ClientManager::RpcLostCurrentMap() { SendRpc("RpcLostCurrentMap"); }
void ClientManager::RpcResetLevel() { SendRpc("RpcResetLevel"); }
// The mode crosses as its serialized document and is rebuilt by GameMode::Deserialize, so the
// guest gets only what Serialize writes.
void ClientManager::RpcAddGameMode(const GameMode& mode) {
    SendRpc("RpcAddGameMode", EncodeDocument(mode.Serialize()));
}
void ClientManager::RpcResetFog() { SendRpc("RpcResetFog"); }
void ClientManager::RpcSaveCurrentScene(const std::string& saveKey) { SendRpc("RpcSaveCurrentScene", saveKey); }
// The key may be empty here and is sent as such, unlike the one of RpcSaveCurrentScene, which is
// always a string.
void ClientManager::RpcSetSceneKey(const std::optional<std::string>& saveKey) { SendRpc("RpcSetSceneKey", saveKey); }

// --- run life and hub ----------------------------------------------------------------------

// Guest only: each device turns its own run's coins into cores of its own.
void ClientManager::RpcCoinToCoreBody() {
    if (!IsServer()) LogicManager::CoinToCore();
}

void ClientManager::RpcGameOverBody(float playTime) {
    if (IsServer()) return;
    // The game-over screen shows the host's clock, the run's own, on both peers.
    if (std::isfinite(playTime) && playTime >= 0) {
        // Reached for 0 and any finite positive time; NaN, infinity and -1 take the other branch.
        // The value is stored before the window opens below.
        if (auto* stats = GameManager::GetManager<StatisticManager>()) stats->oncePlayTime = playTime;
    } else {
        engine::Log::Warning("RpcGameOver: the host's play time {} is no time; this peer's own is shown", playTime);
    }
    // Runs whether or not the host's time was accepted: a bad clock costs only the displayed time,
    // and the cores, the window and the music stop still follow.
    LogicManager::CoinToCore();
    OpenWindow(GlobalConstant::KeyUIGameOver);
    if (BGMManager* bgm = BGMManager::SharedInstance()) bgm->StopBGM();
}

// Every peer.
void ClientManager::RpcSetBasementWillShowIntroBody() { BasementScene::SetWillShowIntro(true); }
void ClientManager::RpcOpenPlayerSelectBody() { OpenWindow(GlobalConstant::KeyUIPlayerSelect); }

void ClientManager::RpcLoadHardModeBody(bool isBossRush) {
    if (IsServer()) return;
    if (LogicManager* logic = Logic()) logic->LoadHardMode(isBossRush);
}
void ClientManager::RpcUnloadHardModeBody() {
    if (IsServer()) return;
    if (LogicManager* logic = Logic()) logic->UnloadHardMode();
}

// --- player slots (guest) -----------------------------------------------------------------------

void ClientManager::RpcAddHBPlayerBody(engine::GameObject* playerGO, int playerId, Character character) {
    if (IsServer() || !playerGO) return;
    // Both values come off the wire, so they are checked before a slot is built. Player id 2
    // fails, and so does a number that names no Character; the log prints that number as an int.
    if (!IsPlayerId(playerId) || !EnumIsDefined(character)) {
        engine::Log::Warning("RpcAddHBPlayer: player {} with character {} is no slot of a run; ignored", playerId,
                             int(character));
        return;
    }
    LogicManager* logic = Logic();
    IPlayerObject* creature = playerGO->GetComponent<IPlayerObject>();
    // An object without an IPlayerObject component adds no slot, so a slot made here starts with a
    // creature that is not null.
    if (!logic || !creature) return;
    // Appends without looking for an earlier slot, so slots stand in the order their messages
    // arrive and a repeated message gives a second one. The removal below takes out all that
    // match.
    logic->GetPlayers().push_back(std::make_shared<HBPlayer>(playerId, character, creature));
}

void ClientManager::RpcRemoveHBPlayerBody(engine::GameObject* playerGO) {
    if (IsServer() || !playerGO) return;
    LogicManager* logic = Logic();
    if (!logic) return;
    // Every slot of that creature, not only the first.
    std::erase_if(logic->GetPlayers(), [&](const std::shared_ptr<IHBPlayer>& slot) {
        // Empty pointers in the list are skipped and stay. As playerGO was tested above, a slot
        // for which GameObjectOf gives null cannot match.
        return slot && GameObjectOf(slot->Creature()) == playerGO;
    });
}

void ClientManager::RpcClearHBPlayerBody() {
    if (IsServer()) return;
    if (LogicManager* logic = Logic()) logic->GetPlayers().clear();
}

// --- loot holders -------------------------------------------------------------------------------

void ClientManager::RpcAddLootObjectBody(engine::GameObject* go, engine::Vector3Int pos) {
    // An object that arrives as null is dropped here, so the loot manager is never handed one for
    // a position.
    if (IsServer() || !go) return;
    if (ILootManager* loot = Loot()) loot->AddLootObject(go, pos);
}
// Every peer.
void ClientManager::RpcOpenLootObjectBody(engine::Vector3Int pos) {
    if (ILootManager* loot = Loot()) loot->OpenLootObject(pos);
}
// Every peer.
void ClientManager::RpcCloseAllLootObjectBody() {
    if (ILootManager* loot = Loot()) loot->CloseAllLootObject();
}
void ClientManager::RpcClearLootObjectBody() {
    if (IsServer()) return;
    if (ILootManager* loot = Loot()) loot->ClearLootObject();
}

// --- the level map (guest) -------------------------------------------------------------------------

bool ClientManager::HasMap(std::string_view call, ILevelManager*& level) const {
    // The out parameter is written on failure too and may then be null, so callers use level only
    // after a true result.
    level = Level();
    if (level && level->HasMap()) return true;
    // One warning covers both a missing level manager and a manager without a map.
    engine::Log::Warning("{}: there is no level map; dropped", call);
    return false;
}

void ClientManager::RpcSyncMapBody(std::optional<std::string> mapJson) {
    if (IsServer()) return;
    ILevelManager* level = Level();
    if (!level) return;
    // An empty optional is the host's word that there is no map, so the guest's record is cleared.
    // It must be handled before decoding, where an empty result means a failure.
    if (!mapJson) {
        level->SetMapRecord(nullptr);
        return;
    }
    // Text that does not decode leaves the present record as it was. The decoded document lives
    // only to the end of this statement, so the pointer is valid for the duration of the call and
    // no longer.
    if (std::optional<Json> map = DecodeDocument("RpcSyncMap", mapJson)) level->SetMapRecord(&*map);
}

void ClientManager::RpcSyncCurrentRoomBody(engine::Vector3Int pos) {
    ILevelManager* level = nullptr;
    // IsServer stands first so that the host leaves before HasMap can log a warning about a
    // missing map.
    if (IsServer() || !HasMap("RpcSyncCurrentRoom", level)) return;
    if (!level->SetCurrentRoom(pos)) WarnNoRoom("RpcSyncCurrentRoom", pos);
}

void ClientManager::RpcClearCurrentRoomBody() {
    if (IsServer()) return;
    // Needs only the manager and not a map, so it skips HasMap and logs nothing when there is no
    // level.
    if (ILevelManager* level = Level()) level->ClearCurrentRoom();
}

void ClientManager::RpcMonumentTimeTaskBody(std::optional<std::string> taskJson) {
    if (IsServer()) return;
    ILevelManager* level = Level();
    if (!level) return;
    // The same three outcomes as for the map: no text clears the task, readable text replaces it,
    // and unreadable text leaves it alone.
    if (!taskJson) {
        level->SetMonumentTimeTask(nullptr);
        return;
    }
    if (std::optional<Json> task = DecodeDocument("RpcMonumentTimeTask", taskJson)) level->SetMonumentTimeTask(&*task);
}

void ClientManager::RpcResetExploreStatusBody() {
    ILevelManager* level = nullptr;
    if (!IsServer() && HasMap("RpcResetExploreStatus", level)) level->ResetExploreStatus();
}

void ClientManager::RpcExplorePosBody(engine::Vector3Int pos) {
    ILevelManager* level = nullptr;
    if (IsServer() || !HasMap("RpcExplorePos", level)) return;
    if (!level->ExplorePos(pos)) WarnNoRoom("RpcExplorePos", pos);
}

void ClientManager::RpcSetExploreBody(engine::Vector3Int pos) {
    ILevelManager* level = nullptr;
    if (IsServer() || !HasMap("RpcSetExplore", level)) return;
    if (!level->SetExplore(pos)) WarnNoRoom("RpcSetExplore", pos);
}

void ClientManager::RpcSetLoadBody(engine::Vector3Int pos) {
    ILevelManager* level = nullptr;
    if (IsServer() || !HasMap("RpcSetLoad", level)) return;
    if (!level->SetLoad(pos)) WarnNoRoom("RpcSetLoad", pos);
}

void ClientManager::RpcSetLoadCorridorBody(engine::Vector3 pos) {
    ILevelManager* level = nullptr;
    if (IsServer() || !HasMap("RpcSetLoadCorridor", level)) return;
    // Has a warning of its own, since WarnNoRoom takes an integer cell and speaks of a room.
    if (!level->SetLoadCorridor(pos))
        engine::Log::Warning("RpcSetLoadCorridor: the level map has no corridor at ({}, {}, {}); ignored", pos.x, pos.y,
                             pos.z);
}

void ClientManager::RpcRaiseRepaintEventBody() {
    if (IsServer()) return;
    // The event is raised on the guest's own level manager, so its listeners on this device
    // respond. No map is required.
    if (ILevelManager* level = Level()) level->RaiseRepaintEvent();
}
void ClientManager::RpcRaiseUpdateEventBody() {
    if (IsServer()) return;
    if (ILevelManager* level = Level()) level->RaiseUpdateEvent();
}
void ClientManager::RpcShowAllMapBody() {
    if (IsServer()) return;
    if (ILevelManager* level = Level()) level->ShowAllMap();
}
void ClientManager::RpcLostCurrentMapBody() {
    ILevelManager* level = nullptr;
    // Unlike RpcShowAllMapBody, this one requires a map and warns when there is none.
    if (!IsServer() && HasMap("RpcLostCurrentMap", level)) level->LostCurrentMap();
}
void ClientManager::RpcResetLevelBody() {
    if (IsServer()) return;
    if (ILevelManager* level = Level()) level->ResetLevel();
}

void ClientManager::RpcAddGameModeBody(std::optional<std::string> json) {
    if (IsServer()) return;
    // Text becomes a document, then a mode. A failure at either step returns early, so AddGameMode
    // never receives null.
    std::optional<Json> doc = DecodeDocument("RpcAddGameMode", json);
    if (!doc) return;
    std::shared_ptr<GameMode> mode = GameMode::Deserialize(*doc);
    if (!mode) return;  // the mode's reader logged the name
    if (ILevelManager* level = Level()) level->AddGameMode(std::move(mode));
}

// Every peer; nothing in the game sends it.
void ClientManager::RpcResetFogBody() {
    for (engine::GameObject* go : world().FindGameObjectsWithTag("FogOfWar")) {
        // A tagged object without the component is noted and the loop goes on, so the other fog
        // objects are still reset.
        if (auto* fog = go->GetComponent<IFogOfWar>())
            fog->Reset();
        else
            NoteMissing("The component FogOfWar");
    }
}

// --- the room-state store (guest) -------------------------------------------------------------------

void ClientManager::RpcSaveCurrentSceneBody(std::optional<std::string> saveKey) {
    if (IsServer()) return;
    // Must come before the dereference below. The sender takes a plain string, so an absent key is
    // treated as a bad message and nothing is saved.
    if (!saveKey) {
        engine::Log::Warning("RpcSaveCurrentScene: no save key arrived; ignored");
        return;
    }
    if (ISceneStorageManager* storage = ISceneStorageManager::SharedInstance())
        storage->SaveCurrentSceneFunction(*saveKey);
}

void ClientManager::RpcSetSceneKeyBody(std::optional<std::string> saveKey) {
    if (IsServer()) return;
    // The optional is passed on as it came: here an absent key is a legal value and gets no
    // warning, unlike in the save above.
    if (ISceneStorageManager* storage = ISceneStorageManager::SharedInstance()) storage->SetScenekey(saveKey);
}

// --- the guest's scene fades --------------------------------------------------------------------

void ClientManager::RpcFadeIn() { SendRpc("RpcFadeIn"); }
void ClientManager::RpcFadeOut() { SendRpc("RpcFadeOut"); }
void ClientManager::RpcFadeOutEnd() { SendRpc("RpcFadeOutEnd"); }

// Guest only. The ramps run on this connection object, at the host's pace
// of 0.1 a frame.
void ClientManager::RpcFadeInBody() {
    if (IsServer()) return;
    // The body only starts the ramp and returns; the fade goes on over later frames. At 0.1 a
    // frame, a change of 1 in alpha takes about ten frames. Without a SceneTransition no routine
    // starts.
    if (SceneTransition* fade = SceneTransition::Instance()) StartRoutine(fade->GuestFadeIn());
}
void ClientManager::RpcFadeOutBody() {
    if (IsServer()) return;
    if (SceneTransition* fade = SceneTransition::Instance()) StartRoutine(fade->GuestFadeOut());
}
void ClientManager::RpcFadeOutEndBody() {
    if (IsServer()) return;
    // Sets the alpha in one step and starts no routine, so the end of the fade-out does not depend
    // on how many frames the guest's ramp has run.
    if (SceneTransition* fade = SceneTransition::Instance()) fade->SetAlpha(1);
}

}  // namespace game
