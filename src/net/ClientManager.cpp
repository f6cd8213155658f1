// The connection object's life, the registration of its 89 calls, and the
// relay through which the host repeats the run and room events on the guest.

#include "net/ClientManager.h"

#include <set>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkServer.h"
#include "frame/GameManager.h"
#include "frame/LogicManager.h"
#include "frame/data/BinaryJson.h"
#include "frame/events/EventDispatcher.h"
#include "frame/ports/ServiceSlot.h"

namespace game {
namespace {

// The connection object: its identity and this component, nothing else.
const engine::TemplateRegistration clientManagerTemplate("ClientManager", [](engine::GameObject& go) {
    go.AddComponent<engine::NetworkIdentity>();
    go.AddComponent<ClientManager>();
});

bool IsServer() { return engine::NetworkServer::IsActive(); }

// What one world has already said is missing.
struct MissingNotes {
    // std::less<> lets the set be searched with a string_view without building a string first.
    std::set<std::string, std::less<>> said;
};

}  // namespace

// Initialising this constant is what runs RegisterCalls; the value itself is always true and says
// nothing about the calls.
const bool ClientManager::registered = ClientManager::RegisterCalls();

// Null when no gateway is set, and also when the one that is set belongs to another class.
ClientManager* ClientManager::Instance() { return dynamic_cast<ClientManager*>(IClientManager::Instance()); }

// Logs each name once per world. The set is a singleton of the world, so a call repeated many
// times leaves one line, and a new world starts with an empty set. Without a current world nothing
// is logged or remembered.
void ClientManager::NoteMissing(std::string_view what) {
    engine::World* w = engine::World::Current();
    if (!w) return;
    auto& notes = w->Singleton<MissingNotes>();
    if (notes.said.count(what)) return;
    notes.said.emplace(what);
    engine::Log::Info("{}: not built yet, so the call does nothing", what);
}

// Kept across scene loads from the moment it exists: a scene load that is
// already under way when the host makes its own would otherwise take it
// before its first frame.
void ClientManager::Awake() { world().DontDestroyOnLoad(&gameObject()); }

void ClientManager::Start() {
    // Has to come before the test below, which compares Instance() with this object. On the host
    // it is the local player's connection object that becomes the gateway and so the relay.
    if (isLocalPlayer()) ServiceSlot<IClientManager>::Set(this);
    // Only the host's gateway relays: with a second connection object also
    // relaying, every event would reach the guest twice.
    if (IsServer() && Instance() == this) SubscribeRelay();
}

void ClientManager::OnDestroy() {
    // The listeners were added with this object as their target, so they are dropped before the
    // rest of it goes. On an object that never subscribed the list is empty and this does nothing.
    UnsubscribeRelay();
    NetworkBehaviour::OnDestroy();
}

// --- the relay of run events -------------------------------------------------------

void ClientManager::SubscribeRelay() {
    // A filled list means that the relay is already running; adding the listeners again would send
    // each event twice.
    if (!relay.empty()) return;
    EventDispatcher& d = EventDispatcher::Instance();
    // The parameter type of a handler decides which event it hears. The returned handles are kept
    // in relay, because UnsubscribeRelay ends the listening by clearing them.
    relay.emplace_back(d.AddListener(this, &ClientManager::OnGamePrepair));
    relay.emplace_back(d.AddListener(this, &ClientManager::OnGameStart));
    relay.emplace_back(d.AddListener(this, &ClientManager::OnGameEnd));
    relay.emplace_back(d.AddListener(this, &ClientManager::OnGameOver));
    relay.emplace_back(d.AddListener(this, &ClientManager::OnGameFinish));
    relay.emplace_back(d.AddListener(this, &ClientManager::OnCreatureDeadBefore));
    relay.emplace_back(d.AddListener(this, &ClientManager::OnLockRoom));
    relay.emplace_back(d.AddListener(this, &ClientManager::OnUnlockRoom));
    relay.emplace_back(d.AddListener(this, &ClientManager::OnUnlockItem));
}

// Destroying the handles disconnects the listeners. The list is empty afterwards, so
// SubscribeRelay could start the relay again.
void ClientManager::UnsubscribeRelay() { relay.clear(); }

// The handlers from here to OnUnlockItem share one pattern: test for the server, then send the
// call whose body repeats the event on the guest. The test is made at each event because the
// server may have stopped since Start subscribed.
void ClientManager::OnGamePrepair(GamePrepairEvent&) {
    if (IsServer()) SendRpc("RpcGamePrepair");
}
void ClientManager::OnGameStart(GameStartEvent&) {
    if (IsServer()) SendRpc("RpcGameStart");
}
void ClientManager::OnGameEnd(GameEndEvent&) {
    if (IsServer()) SendRpc("RpcGameEnd");
}
void ClientManager::OnGameOver(GameOverEvent&) {
    if (IsServer()) SendRpc("RpcGameOverEvent");
}
void ClientManager::OnGameFinish(GameFinishEvent& e) {
    // The two numbers are sent as int32_t to match the int parameters of RpcGameFinishEventBody.
    if (IsServer())
        SendRpc("RpcGameFinishEvent", e.isBossRush, int32_t(e.hardModeDegree), e.characters, int32_t(e.teamSize));
}
// The creature is sent as its game object, since a pointer to ICreature means nothing on another
// peer. The body looks the interface up again on the guest's own object.
void ClientManager::OnCreatureDeadBefore(CreatureDeadBeforeEvent& e) {
    // The optional coin count stays on the host.
    if (IsServer()) SendRpc("RpcCreatureDeadBefore", GameObjectOf(e.creature), e.isKilled);
}
void ClientManager::OnLockRoom(LockRoomEvent&) {
    if (IsServer()) SendRpc("RpcOnLockRoom");
}
void ClientManager::OnUnlockRoom(UnlockRoomEvent&) {
    if (IsServer()) SendRpc("RpcOnUnlockRoom");
}
void ClientManager::OnUnlockItem(UnlockItemEvent&) {
    if (IsServer()) SendRpc("RpcOnUnlockItem");
}

// Host-skipping: the guest raises the event again (or runs the run state
// machine's step that raises it), so its own listeners see the same values.

void ClientManager::RpcGamePrepairBody() {
    // The host must not act on its own call: PrepairGame would raise the event once more, the
    // relay would send it again, and the two would go round in a loop.
    if (IsServer()) return;
    // The guest runs the step and does not raise the event by hand, so that its own LogicManager
    // goes through the change as well.
    if (auto* logic = GameManager::GetManager<LogicManager>()) logic->PrepairGame();
}
void ClientManager::RpcGameStartBody() {
    // Raising the event here cannot send it back, since the relay is subscribed on the host alone
    // and its handlers test for the server too.
    if (!IsServer()) EventDispatcher::Instance().Raise(GameStartEvent{});
}
void ClientManager::RpcGameEndBody() {
    if (IsServer()) return;
    // The event comes out of GameEnd itself; raising it here as well would make the guest's
    // listeners hear it twice.
    if (auto* logic = GameManager::GetManager<LogicManager>()) logic->GameEnd();
}
void ClientManager::RpcGameOverEventBody() {
    if (!IsServer()) EventDispatcher::Instance().Raise(GameOverEvent{});
}
void ClientManager::RpcGameFinishEventBody(bool isBossRush, int hardModeDegree, CharacterArray characters,
                                           int teamSize) {
    if (IsServer()) return;
    // The list may be absent, and is then passed on as absent. A single undefined value drops the
    // whole event and not just that entry, so listeners never get a list that differs from the
    // host's.
    if (characters)
        for (Character c : *characters)
            if (!EnumIsDefined(c)) {
                engine::Log::Warning("RpcGameFinishEvent: {} is no character; ignored", int(c));
                return;
            }
    GameFinishEvent e;
    e.isBossRush = isBossRush;
    e.hardModeDegree = hardModeDegree;
    e.characters = std::move(characters);
    e.teamSize = teamSize;
    EventDispatcher::Instance().Raise(e);
}
void ClientManager::RpcCreatureDeadBeforeBody(engine::GameObject* creatureGO, bool isKilled) {
    // Without an object there is no creature to name, so the event is dropped; the same happens
    // below if the object has no ICreature.
    if (IsServer() || !creatureGO) return;
    // Built from two values only, as the host keeps the coin count to itself; a guest's listener
    // must not count on finding it.
    if (ICreature* creature = creatureGO->GetComponent<ICreature>())
        EventDispatcher::Instance().Raise(CreatureDeadBeforeEvent(creature, isKilled));
}
// This event and the two after it carry no values, so a newly made one tells the guest's listeners
// all there is to know.
void ClientManager::RpcOnLockRoomBody() {
    if (!IsServer()) EventDispatcher::Instance().Raise(LockRoomEvent{});
}
void ClientManager::RpcOnUnlockRoomBody() {
    if (!IsServer()) EventDispatcher::Instance().Raise(UnlockRoomEvent{});
}
void ClientManager::RpcOnUnlockItemBody() {
    if (!IsServer()) EventDispatcher::Instance().Raise(UnlockItemEvent{});
}

// --- shared helpers -----------------------------------------------------------------

engine::NetworkConnectionPtr ConnectionById(int id) {
    // Gives none when no server is active or the id is not connected. A caller may therefore pass
    // kNoConnection and test just the result, as WeaponIncreaseSeller does.
    engine::NetworkServer* server = engine::NetworkServer::Current();
    if (!server || !server->active()) return nullptr;
    auto it = server->connections().find(id);
    return it == server->connections().end() ? nullptr : it->second;
}

// Turns a document into binary JSON and then base64 text, so that it can travel as a plain string
// argument. DecodeDocument is the way back, and the two must keep to the same form.
std::string EncodeDocument(const Json& doc) { return BinaryJson::ToBase64(doc); }

// A missing text and a text that cannot be read are reported apart, each under the name in call.
// Both give none, so the caller has one result to test before using the document.
std::optional<Json> DecodeDocument(std::string_view call, const std::optional<std::string>& text) {
    if (!text) {
        engine::RefuseCommand(fmt::format("{} without a text", call), fmt::format("{}: no text arrived; ignored", call));
        return std::nullopt;
    }
    std::string error;
    std::optional<Json> doc = BinaryJson::FromBase64(*text, &error);
    // The first text stays the same for each unreadable text of a call, while the second adds the
    // particular error that FromBase64 filled in.
    if (!doc)
        engine::RefuseCommand(fmt::format("{} texts that are no document", call),
                              fmt::format("{}: the text is no document ({}); ignored", call, error));
    return doc;
}

// --- registration ----------------------------------------------------------------------

bool ClientManager::RegisterCalls() {
    using C = ClientManager;
    using engine::RegisterClientRpc;
    using engine::RegisterCommand;
    using engine::RegisterTargetRpc;
    // 2.101: the relay.
    RegisterClientRpc("RpcGamePrepair", &C::RpcGamePrepairBody);
    // The names are plain strings and must equal those used for sending: "RpcGameStart" stands
    // here and in OnGameStart. Changing one of the two still compiles, but the call no longer
    // finds its body.
    RegisterClientRpc("RpcGameStart", &C::RpcGameStartBody);
    RegisterClientRpc("RpcGameEnd", &C::RpcGameEndBody);
    RegisterClientRpc("RpcGameOverEvent", &C::RpcGameOverEventBody);
    RegisterClientRpc("RpcGameFinishEvent", &C::RpcGameFinishEventBody);
    RegisterClientRpc("RpcCreatureDeadBefore", &C::RpcCreatureDeadBeforeBody);
    RegisterClientRpc("RpcOnLockRoom", &C::RpcOnLockRoomBody);
    RegisterClientRpc("RpcOnUnlockRoom", &C::RpcOnUnlockRoomBody);
    RegisterClientRpc("RpcOnUnlockItem", &C::RpcOnUnlockItemBody);
    // 2.102: requests, targeted calls, the card store.
    RegisterCommand("CmdChangeCharacterInvoke", &C::CmdChangeCharacterInvokeBody);
    // Commands go from a client to the host. None of those in this group waives authority, unlike
    // CmdBuyWeaponBuff of the seller, so the engine's default rule on who may send them applies.
    RegisterCommand("CmdBodyIncreaserTrain", &C::CmdBodyIncreaserTrainBody);
    RegisterCommand("CmdBossRushEntranceFly", &C::CmdBossRushEntranceFlyBody);
    RegisterCommand("CmdSellItemSell", &C::CmdSellItemSellBody);
    RegisterCommand("CmdOpenMenu", &C::CmdOpenMenuBody);
    RegisterCommand("CmdOpenMap", &C::CmdOpenMapBody);
    RegisterCommand("CmdGameSuspend", &C::CmdGameSuspendBody);
    RegisterCommand("CmdRestart", &C::CmdRestartBody);
    RegisterCommand("CmdBackToBasement", &C::CmdBackToBasementBody);
    RegisterCommand("CmdLoadRoomNode", &C::CmdLoadRoomNodeBody);
    RegisterCommand("CmdPutInInventory", &C::CmdPutInInventoryBody);
    RegisterCommand("CmdTakeOutInventory", &C::CmdTakeOutInventoryBody);
    // Target calls reach a single connection, which the sender has to name, for example with the
    // result of ConnectionById. The client calls around them are sent without one.
    RegisterTargetRpc("TargetSetPosition", &C::TargetSetPositionBody);
    RegisterTargetRpc("TargetSetupPlayer", &C::TargetSetupPlayerBody);
    RegisterTargetRpc("TargetAddForce", &C::TargetAddForceBody);
    RegisterTargetRpc("TargetCostCore", &C::TargetCostCoreBody);
    RegisterTargetRpc("TargetUpgradeTalent", &C::TargetUpgradeTalentBody);
    // This call and TargetOpenMap have commands of the same stem above. They are separate calls
    // running the other way, from the host to one client.
    RegisterTargetRpc("TargetOpenMenu", &C::TargetOpenMenuBody);
    RegisterTargetRpc("TargetOpenMap", &C::TargetOpenMapBody);
    // Shares its stem with a command above, as RpcTakeOutInventory does, but runs from the host to
    // the clients. Each direction has its own name and its own body.
    RegisterClientRpc("RpcPutInInventory", &C::RpcPutInInventoryBody);
    RegisterClientRpc("RpcTakeOutInventory", &C::RpcTakeOutInventoryBody);
    RegisterClientRpc("RpcResetInventory", &C::RpcResetInventoryBody);
    // 2.103: world objects and presentation.
    RegisterClientRpc("RpcDontDestroyOnLoad", &C::RpcDontDestroyOnLoadBody);
    RegisterClientRpc("RpcSetActive", &C::RpcSetActiveBody);
    RegisterClientRpc("RpcSetActiveOnlyClient", &C::RpcSetActiveOnlyClientBody);
    RegisterClientRpc("RpcSetPosition", &C::RpcSetPositionBody);
    RegisterClientRpc("RpcSpawnWithTransform", &C::RpcSpawnWithTransformBody);
    // Calls are told apart by name and not by their arguments, so the variants of a spawn cannot
    // be overloads under one name; each needs its own.
    RegisterClientRpc("RpcSpawnWithPosAndScale", &C::RpcSpawnWithPosAndScaleBody);
    RegisterClientRpc("RpcSpawn", &C::RpcSpawnBody);
    RegisterClientRpc("RpcPlaySound", &C::RpcPlaySoundBody);
    RegisterClientRpc("RpcPlay3DSound", &C::RpcPlay3DSoundBody);
    RegisterClientRpc("RpcSpawnWarning", &C::RpcSpawnWarningBody);
    RegisterClientRpc("RpcFocusBoss", &C::RpcFocusBossBody);
    RegisterClientRpc("RpcClearTrack", &C::RpcClearTrackBody);
    RegisterClientRpc("RpcClearTracks", &C::RpcClearTracksBody);
    RegisterClientRpc("RpcPlaySoundMod", &C::RpcPlaySoundModBody);
    RegisterClientRpc("RpcAccumulate", &C::RpcAccumulateBody);
    RegisterClientRpc("RpcCancelAccumulate", &C::RpcCancelAccumulateBody);
    RegisterClientRpc("RpcSetAnimation", &C::RpcSetAnimationBody);
    RegisterClientRpc("RpcEnterRoomStart", &C::RpcEnterRoomStartBody);
    RegisterClientRpc("RpcEnterRoomEnd", &C::RpcEnterRoomEndBody);
    RegisterClientRpc("RpcAddSineMove", &C::RpcAddSineMoveBody);
    RegisterClientRpc("RpcAddTrackMove", &C::RpcAddTrackMoveBody);
    RegisterClientRpc("RpcSetFollowRotate", &C::RpcSetFollowRotateBody);
    RegisterClientRpc("RpcDOMove", &C::RpcDOMoveBody);
    RegisterClientRpc("RpcAddBossCameraTarget", &C::RpcAddBossCameraTargetBody);
    // 2.104: run state copied to the guest.
    RegisterClientRpc("RpcCoinToCore", &C::RpcCoinToCoreBody);
    // Not the relay's RpcGameOverEvent, which raises GameOverEvent again on the guest: this is a
    // call of its own with another body, and the two names are easy to mix up.
    RegisterClientRpc("RpcGameOver", &C::RpcGameOverBody);
    RegisterClientRpc("RpcSetBasementWillShowIntro", &C::RpcSetBasementWillShowIntroBody);
    RegisterClientRpc("RpcOpenPlayerSelect", &C::RpcOpenPlayerSelectBody);
    RegisterClientRpc("RpcLoadHardMode", &C::RpcLoadHardModeBody);
    RegisterClientRpc("RpcUnloadHardMode", &C::RpcUnloadHardModeBody);
    RegisterClientRpc("RpcAddHBPlayer", &C::RpcAddHBPlayerBody);
    RegisterClientRpc("RpcRemoveHBPlayer", &C::RpcRemoveHBPlayerBody);
    RegisterClientRpc("RpcClearHBPlayer", &C::RpcClearHBPlayerBody);
    RegisterClientRpc("RpcAddLootObject", &C::RpcAddLootObjectBody);
    RegisterClientRpc("RpcOpenLootObject", &C::RpcOpenLootObjectBody);
    RegisterClientRpc("RpcCloseAllLootObject", &C::RpcCloseAllLootObjectBody);
    RegisterClientRpc("RpcClearLootObject", &C::RpcClearLootObjectBody);
    RegisterClientRpc("RpcSyncMap", &C::RpcSyncMapBody);
    RegisterClientRpc("RpcSyncCurrentRoom", &C::RpcSyncCurrentRoomBody);
    RegisterClientRpc("RpcClearCurrentRoom", &C::RpcClearCurrentRoomBody);
    RegisterClientRpc("RpcMonumentTimeTask", &C::RpcMonumentTimeTaskBody);
    RegisterClientRpc("RpcResetExploreStatus", &C::RpcResetExploreStatusBody);
    RegisterClientRpc("RpcExplorePos", &C::RpcExplorePosBody);
    RegisterClientRpc("RpcSetExplore", &C::RpcSetExploreBody);
    RegisterClientRpc("RpcSetLoad", &C::RpcSetLoadBody);
    RegisterClientRpc("RpcSetLoadCorridor", &C::RpcSetLoadCorridorBody);
    RegisterClientRpc("RpcRaiseRepaintEvent", &C::RpcRaiseRepaintEventBody);
    RegisterClientRpc("RpcRaiseUpdateEvent", &C::RpcRaiseUpdateEventBody);
    RegisterClientRpc("RpcShowAllMap", &C::RpcShowAllMapBody);
    RegisterClientRpc("RpcLostCurrentMap", &C::RpcLostCurrentMapBody);
    RegisterClientRpc("RpcResetLevel", &C::RpcResetLevelBody);
    RegisterClientRpc("RpcAddGameMode", &C::RpcAddGameModeBody);
    RegisterClientRpc("RpcResetFog", &C::RpcResetFogBody);
    RegisterClientRpc("RpcSaveCurrentScene", &C::RpcSaveCurrentSceneBody);
    RegisterClientRpc("RpcSetSceneKey", &C::RpcSetSceneKeyBody);
    RegisterClientRpc("RpcFadeIn", &C::RpcFadeInBody);
    RegisterClientRpc("RpcFadeOut", &C::RpcFadeOutBody);
    RegisterClientRpc("RpcFadeOutEnd", &C::RpcFadeOutEndBody);
    // A new call of this class needs its line above this return, under a name not yet taken here,
    // before any peer sends it.
    return true;
}

}  // namespace game
