#pragma once
// The connection object: one per connection on each peer, the player object
// that the session makes for every connection that joins ("ClientManager"
// template). The one of the local peer's own connection is the gateway
// (Instance, and ServiceSlot<IClientManager>) through which every game-wide
// remote call travels:
//   Cmd...     from the peer that owns the object to the host, run there
//   Target...  from the host to one connection, run on that peer
//   Rpc...     from the host to every peer, the host's own included
// A body is host-skipping (the host applied the change before it sent) or
// every-peer (the host sent instead of acting), as each call's comment in
// the .cpp files says. A body whose object arrives as none does nothing; a
// value that names or indexes something is checked where it arrives, and an
// unknown one is logged and the call does nothing.
//
// The calls are grouped by family: ClientManager.cpp (life, registration,
// the relay of run events), ClientManagerRequests.cpp (commands, targeted
// calls, the card store), ClientManagerWorld.cpp (world objects and
// presentation), ClientManagerRunState.cpp (run state copied to the guest).

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/net/NetworkBehaviour.h"
#include "frame/data/GameTypes.h"
#include "frame/events/EventDispatcher.h"
#include "frame/events/GameEvents.h"
#include "frame/ports/IClientManager.h"
#include "frame/ports/IPlayerObject.h"
#include "net/WireForms.h"

namespace game {

class ILevelManager;
class IInventory;
class IUIManager;
class LogicManager;

class ClientManager : public engine::NetworkBehaviour, public IClientManager {
public:
    // The gateway, or none before the local connection object started and
    // after it is gone.
    static ClientManager* Instance();
    // Logs once per world that an object of a later subsystem is missing, so
    // a call that needs it does nothing without filling the log.
    static void NoteMissing(std::string_view what);

    // The local peer's player creature and character, as the player's set-up
    // on this peer makes them (HBPlayer::SetupPlayer).
    void SetPlayer(IPlayerObject* creature, Character playerCharacter) {
        player_ = engine::MakeRef(creature);
        character = playerCharacter;
    }
    Character character = Character::unknown;

    // Awake: it survives scene loads. Start: the local one becomes the
    // gateway; only the host's gateway listens to the run events it relays.
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    IPlayerObject* player() const override { return player_.get(); }
    Character GetCharacter() const override { return character; }

    // --- requests and targeted calls ----------------------------------------
    void CmdOpenMenu(bool isNetworkServer) override;
    void CmdOpenMap(bool isServer) override;
    void CmdGameSuspend() override;
    void CmdRestart() override;
    void CmdBackToBasement() override;
    void CmdLoadRoomNode(engine::Vector3Int pos, RoomExitLocation location) override;
    void CmdChangeCharacterInvoke(engine::GameObject* npcGO, engine::GameObject* playerGO) override;
    void CmdBodyIncreaserTrain(engine::GameObject* bodyIncreaser, engine::GameObject* playerGO) override;
    void CmdBossRushEntranceFly(engine::GameObject* bossRushEntranceGo, engine::GameObject* playerGO) override;
    void CmdSellItemSell(engine::GameObject* saleItemGo, engine::GameObject* playerGO) override;
    void OfferUse(engine::GameObject* playerGO, engine::GameObject* object) override;
    void CmdPutInInventory(const std::string& json, int index);
    void CmdTakeOutInventory(int index);

    void AddForce(ICreature* creature, engine::Vector3 force) override;
    void CostCore(IPlayerObject* playerObject, int core) override;
    void UpgradeTalent(IPlayerObject* player) override;
    void TargetSetPosition(int con, engine::GameObject* go, engine::Vector3 position) override;
    void TargetSetupPlayer(int con, engine::GameObject* playerGO, Character character, int uiIndex,
                           int controllerIndex);
    void PutInInventory(std::shared_ptr<IWeaponBuffCard> card, int index) override;
    void TakeOutInventory(const IWeaponBuffCard* card) override;
    void RpcResetInventory() override;

    // --- world objects and presentation ---------------------------------------
    void RpcDontDestroyOnLoad(engine::GameObject* go) override;
    void RpcSetActive(engine::GameObject* go, bool active) override;
    void RpcSetActiveOnlyClient(engine::GameObject* go, bool active) override;
    void RpcSetPosition(engine::GameObject* go, engine::Vector3 position) override;
    void RpcSpawnWithTransform(const std::string& name, engine::Vector3 pos, engine::Quaternion rot) override;
    void RpcSpawnWithPosAndScale(const std::string& name, engine::Vector3 pos, engine::Vector3 localScale) override;
    void RpcSpawn(const std::string& name) override;
    void RpcPlaySound(const std::string& key) override;
    void RpcPlay3DSound(const std::string& key, engine::Vector3 pos) override;
    void RpcSpawnWarning(const std::string& key, engine::Vector3 pos, engine::Quaternion rot, float maxDistance,
                         float fixedDistance) override;
    void RpcFocusBoss(engine::GameObject* go) override;
    void RpcPlaySoundMod(engine::GameObject* go) override;
    void RpcAccumulate(int id, engine::GameObject* playerGO, float duration, int level, bool isDisplay) override;
    void RpcCancelAccumulate(int id) override;
    void RpcEnterRoomStart(engine::GameObject* go) override;
    void RpcEnterRoomEnd(engine::GameObject* go) override;
    void RpcAddSineMove(engine::GameObject* go) override;
    void RpcAddTrackMove(engine::GameObject* go) override;
    void RpcSetFollowRotate(engine::GameObject* soul, engine::GameObject* owner) override;
    void RpcDOMove(engine::GameObject* go, engine::Vector3 startPos, engine::Vector3 targetPos,
                   float duration) override;
    void RpcAddBossCameraTarget(engine::GameObject* target) override;
    void ClearTrack(engine::SkeletonAnimation* animation, int track) override;
    void ClearTracks(engine::SkeletonAnimation* animation) override;
    void SetAnimation(engine::SkeletonAnimation* animation, const engine::TrackEntry& track) override;

    // --- run state copied to the guest ------------------------------------------
    void RpcLoadHardMode(bool isBossRush) override;
    void RpcUnloadHardMode() override;
    void RpcGameOver(float playTime) override;
    void RpcCoinToCore() override;
    void RpcSetBasementWillShowIntro() override;
    void RpcOpenPlayerSelect() override;
    void AddHBPlayer(IHBPlayer& slot) override;
    void RemoveHBPlayer(IHBPlayer& slot) override;
    void ClearHBPlayer() override;
    void RpcAddLootObject(engine::GameObject* go, engine::Vector3Int pos) override;
    void RpcOpenLootObject(engine::Vector3Int pos) override;
    void RpcCloseAllLootObject() override;
    void RpcClearLootObject() override;
    void SyncMap(const Json* map) override;
    void RpcSyncCurrentRoom(engine::Vector3Int pos) override;
    void RpcClearCurrentRoom() override;
    void SyncMonumentTimeTask(const Json* task) override;
    void RpcResetExploreStatus() override;
    void RpcExplorePos(engine::Vector3Int pos) override;
    void RpcSetExplore(engine::Vector3Int pos) override;
    void RpcSetLoad(engine::Vector3Int pos) override;
    void RpcSetLoadCorridor(engine::Vector3 pos) override;
    void RpcRaiseRepaintEvent() override;
    void RpcRaiseUpdateEvent() override;
    void RpcShowAllMap() override;
    void RpcLostCurrentMap() override;
    void RpcResetLevel() override;
    void RpcAddGameMode(const GameMode& mode) override;
    void RpcResetFog() override;
    void RpcSaveCurrentScene(const std::string& saveKey) override;
    void RpcSetSceneKey(const std::optional<std::string>& saveKey) override;
    void RpcFadeIn() override;
    void RpcFadeOut() override;
    void RpcFadeOutEnd() override;

private:
    // Registers the 89 calls under their names, once per process.
    static bool RegisterCalls();
    static const bool registered;

    // --- the relay of run events (host gateway only) ----------------------------
    void SubscribeRelay();
    void UnsubscribeRelay();
    void OnGamePrepair(GamePrepairEvent& e);
    void OnGameStart(GameStartEvent& e);
    void OnGameEnd(GameEndEvent& e);
    void OnGameOver(GameOverEvent& e);
    void OnGameFinish(GameFinishEvent& e);
    void OnCreatureDeadBefore(CreatureDeadBeforeEvent& e);
    void OnLockRoom(LockRoomEvent& e);
    void OnUnlockRoom(UnlockRoomEvent& e);
    void OnUnlockItem(UnlockItemEvent& e);
    std::vector<EventDispatcher::Subscription> relay;

    // --- bodies -------------------------------------------------------------------
    // 2.101 relay (host-skipping)
    void RpcGamePrepairBody();
    void RpcGameStartBody();
    void RpcGameEndBody();
    void RpcGameOverEventBody();
    void RpcGameFinishEventBody(bool isBossRush, int hardModeDegree, CharacterArray characters, int teamSize);
    void RpcCreatureDeadBeforeBody(engine::GameObject* creatureGO, bool isKilled);
    void RpcOnLockRoomBody();
    void RpcOnUnlockRoomBody();
    void RpcOnUnlockItemBody();

    // 2.102 commands (host), targeted calls, card-store broadcasts
    void CmdChangeCharacterInvokeBody(const engine::NetworkConnectionPtr& sender, engine::GameObject* npcGO,
                                      engine::GameObject* playerGO);
    void CmdBodyIncreaserTrainBody(const engine::NetworkConnectionPtr& sender, engine::GameObject* bodyIncreaser,
                                   engine::GameObject* playerGO);
    void CmdBossRushEntranceFlyBody(const engine::NetworkConnectionPtr& sender, engine::GameObject* entrance,
                                    engine::GameObject* playerGO);
    void CmdSellItemSellBody(const engine::NetworkConnectionPtr& sender, engine::GameObject* saleItemGo,
                             engine::GameObject* playerGO);
    void CmdOpenMenuBody(const engine::NetworkConnectionPtr& sender, bool isNetworkServer);
    void CmdOpenMapBody(const engine::NetworkConnectionPtr& sender, bool isServer);
    void CmdGameSuspendBody(const engine::NetworkConnectionPtr& sender);
    void CmdRestartBody(const engine::NetworkConnectionPtr& sender);
    void CmdBackToBasementBody(const engine::NetworkConnectionPtr& sender);
    void CmdLoadRoomNodeBody(const engine::NetworkConnectionPtr& sender, engine::Vector3Int pos,
                             RoomExitLocation location);
    void CmdPutInInventoryBody(const engine::NetworkConnectionPtr& sender, std::optional<std::string> json, int index);
    void CmdTakeOutInventoryBody(const engine::NetworkConnectionPtr& sender, int index);
    void TargetSetPositionBody(engine::GameObject* go, engine::Vector3 position);
    void TargetSetupPlayerBody(engine::GameObject* playerGO, Character character, int uiIndex, int controllerIndex);
    void TargetAddForceBody(engine::GameObject* creatureGO, engine::Vector3 force);
    void TargetCostCoreBody(int core);
    void TargetUpgradeTalentBody(std::optional<std::string> playerKey);
    void TargetOpenMenuBody();
    void TargetOpenMapBody();
    void RpcPutInInventoryBody(std::optional<std::string> json, int index);
    void RpcTakeOutInventoryBody(int index);
    void RpcResetInventoryBody();

    // 2.103 world objects and presentation
    void RpcDontDestroyOnLoadBody(engine::GameObject* go);
    void RpcSetActiveBody(engine::GameObject* go, bool active);
    void RpcSetActiveOnlyClientBody(engine::GameObject* go, bool active);
    void RpcSetPositionBody(engine::GameObject* go, engine::Vector3 position);
    void RpcSpawnWithTransformBody(std::optional<std::string> name, engine::Vector3 pos, engine::Quaternion rot);
    void RpcSpawnWithPosAndScaleBody(std::optional<std::string> name, engine::Vector3 pos, engine::Vector3 localScale);
    void RpcSpawnBody(std::optional<std::string> name);
    void RpcPlaySoundBody(std::optional<std::string> key);
    void RpcPlay3DSoundBody(std::optional<std::string> key, engine::Vector3 pos);
    void RpcSpawnWarningBody(std::optional<std::string> key, engine::Vector3 pos, engine::Quaternion rot,
                             float maxDistance, float fixedDistance);
    void RpcFocusBossBody(engine::GameObject* go);
    void RpcClearTrackBody(engine::GameObject* go, int track);
    void RpcClearTracksBody(engine::GameObject* go);
    void RpcPlaySoundModBody(engine::GameObject* go);
    void RpcAccumulateBody(int id, engine::GameObject* playerGO, float duration, int level, bool isDisplay);
    void RpcCancelAccumulateBody(int id);
    void RpcSetAnimationBody(engine::GameObject* go, int trackId, std::optional<std::string> aniName, bool isLoop,
                             float timeScale, float time);
    void RpcEnterRoomStartBody(engine::GameObject* go);
    void RpcEnterRoomEndBody(engine::GameObject* go);
    void RpcAddSineMoveBody(engine::GameObject* go);
    void RpcAddTrackMoveBody(engine::GameObject* go);
    void RpcSetFollowRotateBody(engine::GameObject* soul, engine::GameObject* owner);
    void RpcDOMoveBody(engine::GameObject* go, engine::Vector3 startPos, engine::Vector3 targetPos, float duration);
    void RpcAddBossCameraTargetBody(engine::GameObject* target);

    // 2.104 run state
    void RpcCoinToCoreBody();
    void RpcGameOverBody(float playTime);
    void RpcSetBasementWillShowIntroBody();
    void RpcOpenPlayerSelectBody();
    void RpcLoadHardModeBody(bool isBossRush);
    void RpcUnloadHardModeBody();
    void RpcAddHBPlayerBody(engine::GameObject* playerGO, int playerId, Character character);
    void RpcRemoveHBPlayerBody(engine::GameObject* playerGO);
    void RpcClearHBPlayerBody();
    void RpcAddLootObjectBody(engine::GameObject* go, engine::Vector3Int pos);
    void RpcOpenLootObjectBody(engine::Vector3Int pos);
    void RpcCloseAllLootObjectBody();
    void RpcClearLootObjectBody();
    void RpcSyncMapBody(std::optional<std::string> mapJson);
    void RpcSyncCurrentRoomBody(engine::Vector3Int pos);
    void RpcClearCurrentRoomBody();
    void RpcMonumentTimeTaskBody(std::optional<std::string> taskJson);
    void RpcResetExploreStatusBody();
    void RpcExplorePosBody(engine::Vector3Int pos);
    void RpcSetExploreBody(engine::Vector3Int pos);
    void RpcSetLoadBody(engine::Vector3Int pos);
    void RpcSetLoadCorridorBody(engine::Vector3 pos);
    void RpcRaiseRepaintEventBody();
    void RpcRaiseUpdateEventBody();
    void RpcShowAllMapBody();
    void RpcLostCurrentMapBody();
    void RpcResetLevelBody();
    void RpcAddGameModeBody(std::optional<std::string> json);
    void RpcResetFogBody();
    void RpcSaveCurrentSceneBody(std::optional<std::string> saveKey);
    void RpcSetSceneKeyBody(std::optional<std::string> saveKey);
    void RpcFadeInBody();
    void RpcFadeOutBody();
    void RpcFadeOutEndBody();

    // --- shared by the families -------------------------------------------------------
    // Broadcasts go out on the gateway; this object when there is none.
    ClientManager& Gateway() {
        ClientManager* g = Instance();
        return g ? *g : *this;
    }
    // A station or sale command may run: both objects arrived, the station is
    // of its kind, and (from a guest) the player is that guest's and the host
    // forwarded the use. Logs the refusal.
    bool AcceptUse(const engine::NetworkConnectionPtr& sender, std::string_view call, engine::GameObject* station,
                   bool isOfKind, std::string_view kind, engine::GameObject* playerGO);
    // The card a peer's text stands for, when it passes every check (logged otherwise).
    std::shared_ptr<IWeaponBuffCard> ReadCard(std::string_view call, const std::optional<std::string>& text) const;
    // The map's room flags need a map; logs and answers false without one.
    bool HasMap(std::string_view call, ILevelManager*& level) const;

    engine::Ref<IPlayerObject> player_;
};

// The host's connection with this id, or none (a guest has none).
engine::NetworkConnectionPtr ConnectionById(int id);
// The text form of a document for the wire: Base64 of its binary JSON form.
std::string EncodeDocument(const Json& doc);
// The document back from the wire; nothing (logged, naming the call) when
// the text is none or does not decode.
std::optional<Json> DecodeDocument(std::string_view call, const std::optional<std::string>& text);

}  // namespace game
