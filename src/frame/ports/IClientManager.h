#pragma once
// What the frame and the later subsystems send through the local connection
// object (ClientManager, in the net folder), the gateway of every game-wide
// remote call. The local peer's own connection object fills
// ServiceSlot<IClientManager> when it starts; before that (and after it is
// gone) there is none and callers skip the call.
//
// Each call is named as it travels. Rpc... broadcasts are sent by the host
// (on a peer without a server they are refused and logged); Cmd... requests
// go from any peer, the host included, to the host; the wrappers decide on
// the host what to send. Objects travel as their network identity: one that
// is not networked arrives as none.

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "frame/data/GameTypes.h"
#include "frame/data/Json.h"
#include "frame/ports/ServiceSlot.h"

namespace engine {
class GameObject;
class SkeletonAnimation;
class TrackEntry;
}  // namespace engine

namespace game {

class GameMode;
class ICreature;
class IHBPlayer;
class IPlayerObject;
class IWeaponBuffCard;

class IClientManager {
public:
    virtual ~IClientManager() = default;

    // The local peer's player creature and its character (set by the
    // player's set-up on the peer that owns it); none before.
    virtual IPlayerObject* player() const = 0;
    virtual Character GetCharacter() const = 0;

    // --- requests to the host ----------------------------------------------
    // The flag says whether the sender is the host; the host answers the
    // sending peer whatever it says.
    virtual void CmdOpenMenu(bool isNetworkServer) = 0;
    virtual void CmdOpenMap(bool isServer) = 0;
    virtual void CmdGameSuspend() = 0;
    virtual void CmdRestart() = 0;
    virtual void CmdBackToBasement() = 0;
    // Travel on the map: the room's cell and the side the players enter it on.
    virtual void CmdLoadRoomNode(engine::Vector3Int pos, RoomExitLocation location) = 0;
    // Hub stations and sale items, used by a player. From a guest, the host
    // honours one only for a use it forwarded to that player (OfferUse).
    virtual void CmdChangeCharacterInvoke(engine::GameObject* npcGO, engine::GameObject* playerGO) = 0;
    virtual void CmdBodyIncreaserTrain(engine::GameObject* bodyIncreaser, engine::GameObject* playerGO) = 0;
    virtual void CmdBossRushEntranceFly(engine::GameObject* bossRushEntranceGo, engine::GameObject* playerGO) = 0;
    virtual void CmdSellItemSell(engine::GameObject* saleItemGo, engine::GameObject* playerGO) = 0;
    // Host: the use of `object` by `player` was forwarded to the player's peer,
    // so one station or sale command of that peer for the pair is honoured.
    virtual void OfferUse(engine::GameObject* playerGO, engine::GameObject* object) = 0;

    // --- a player creature is moved and charged on its own peer (host) ------
    // Knock-back: a player creature's goes to its peer, any other creature's
    // is applied here.
    virtual void AddForce(ICreature* creature, engine::Vector3 force) = 0;
    // A core price paid on the player's own peer; a core of 0 or less is refused.
    virtual void CostCore(IPlayerObject* playerObject, int core) = 0;
    virtual void UpgradeTalent(IPlayerObject* player) = 0;
    // Sets the object's position on the peer of connection `con`.
    virtual void TargetSetPosition(int con, engine::GameObject* go, engine::Vector3 position) = 0;

    // --- the shared card store ---------------------------------------------------
    // On the guest a request to the host; on the host the change and its broadcast.
    virtual void PutInInventory(std::shared_ptr<IWeaponBuffCard> card, int index) = 0;
    virtual void TakeOutInventory(const IWeaponBuffCard* card) = 0;
    // Every peer empties its store.
    virtual void RpcResetInventory() = 0;

    // --- world objects and presentation (every peer unless said) -------------------
    virtual void RpcDontDestroyOnLoad(engine::GameObject* go) = 0;
    virtual void RpcSetActive(engine::GameObject* go, bool active) = 0;
    // Guest only: the host sets its own copy itself.
    virtual void RpcSetActiveOnlyClient(engine::GameObject* go, bool active) = 0;
    virtual void RpcSetPosition(engine::GameObject* go, engine::Vector3 position) = 0;
    // A pooled object by pool key, placed.
    virtual void RpcSpawnWithTransform(const std::string& name, engine::Vector3 pos, engine::Quaternion rot) = 0;
    virtual void RpcSpawnWithPosAndScale(const std::string& name, engine::Vector3 pos, engine::Vector3 localScale) = 0;
    virtual void RpcSpawn(const std::string& name) = 0;
    virtual void RpcPlaySound(const std::string& key) = 0;
    virtual void RpcPlay3DSound(const std::string& key, engine::Vector3 pos) = 0;
    // A distance of -1 leaves the warning line's distance as it is.
    virtual void RpcSpawnWarning(const std::string& key, engine::Vector3 pos, engine::Quaternion rot,
                                 float maxDistance, float fixedDistance) = 0;
    // Guest only: the camera's boss focus.
    virtual void RpcFocusBoss(engine::GameObject* go) = 0;
    virtual void RpcPlaySoundMod(engine::GameObject* go) = 0;
    // Guest only: charge bars (the host shows its own).
    virtual void RpcAccumulate(int id, engine::GameObject* playerGO, float duration, int level, bool isDisplay) = 0;
    virtual void RpcCancelAccumulate(int id) = 0;
    // Switch the smoothing of the object's synchronised position off and on.
    virtual void RpcEnterRoomStart(engine::GameObject* go) = 0;
    virtual void RpcEnterRoomEnd(engine::GameObject* go) = 0;
    // Bullet movements added to a damage object.
    virtual void RpcAddSineMove(engine::GameObject* go) = 0;
    virtual void RpcAddTrackMove(engine::GameObject* go) = 0;
    virtual void RpcSetFollowRotate(engine::GameObject* soul, engine::GameObject* owner) = 0;
    // Guest only: places the object at startPos and tweens it to targetPos.
    virtual void RpcDOMove(engine::GameObject* go, engine::Vector3 startPos, engine::Vector3 targetPos,
                           float duration) = 0;
    virtual void RpcAddBossCameraTarget(engine::GameObject* target) = 0;
    // Skeleton tracks: cleared or set here, then on the guest.
    virtual void ClearTrack(engine::SkeletonAnimation* animation, int track) = 0;
    virtual void ClearTracks(engine::SkeletonAnimation* animation) = 0;
    // The caller has set the track here already.
    virtual void SetAnimation(engine::SkeletonAnimation* animation, const engine::TrackEntry& track) = 0;

    // --- run state copied to the guest (guest only unless said) ----------------
    virtual void RpcLoadHardMode(bool isBossRush) = 0;
    virtual void RpcUnloadHardMode() = 0;
    // With the host's play time of the run, which both peers show.
    virtual void RpcGameOver(float playTime) = 0;
    virtual void RpcCoinToCore() = 0;
    // Every peer.
    virtual void RpcSetBasementWillShowIntro() = 0;
    // Every peer.
    virtual void RpcOpenPlayerSelect() = 0;
    // The guest's copy of the slot list follows these.
    virtual void AddHBPlayer(IHBPlayer& slot) = 0;
    virtual void RemoveHBPlayer(IHBPlayer& slot) = 0;
    virtual void ClearHBPlayer() = 0;
    // Loot holders; opening and closing run on every peer.
    virtual void RpcAddLootObject(engine::GameObject* go, engine::Vector3Int pos) = 0;
    virtual void RpcOpenLootObject(engine::Vector3Int pos) = 0;
    virtual void RpcCloseAllLootObject() = 0;
    virtual void RpcClearLootObject() = 0;
    // The level map as its record (none for no map), then its flags.
    virtual void SyncMap(const Json* map) = 0;
    virtual void RpcSyncCurrentRoom(engine::Vector3Int pos) = 0;
    virtual void RpcClearCurrentRoom() = 0;
    // The monument time task as its record (none for no task).
    virtual void SyncMonumentTimeTask(const Json* task) = 0;
    virtual void RpcResetExploreStatus() = 0;
    virtual void RpcExplorePos(engine::Vector3Int pos) = 0;
    virtual void RpcSetExplore(engine::Vector3Int pos) = 0;
    virtual void RpcSetLoad(engine::Vector3Int pos) = 0;
    virtual void RpcSetLoadCorridor(engine::Vector3 pos) = 0;
    virtual void RpcRaiseRepaintEvent() = 0;
    virtual void RpcRaiseUpdateEvent() = 0;
    virtual void RpcShowAllMap() = 0;
    virtual void RpcLostCurrentMap() = 0;
    virtual void RpcResetLevel() = 0;
    virtual void RpcAddGameMode(const GameMode& mode) = 0;
    // Every peer: the fog of every "FogOfWar" object starts over.
    virtual void RpcResetFog() = 0;
    // The room-state store.
    virtual void RpcSaveCurrentScene(const std::string& saveKey) = 0;
    virtual void RpcSetSceneKey(const std::optional<std::string>& saveKey) = 0;
    // The guest's scene fades.
    virtual void RpcFadeIn() = 0;
    virtual void RpcFadeOut() = 0;
    virtual void RpcFadeOutEnd() = 0;

    static IClientManager* Instance() { return ServiceSlot<IClientManager>::Find(); }
};

}  // namespace game
