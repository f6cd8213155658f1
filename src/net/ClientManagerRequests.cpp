// Requests of a peer to the host (Cmd...), the host's calls to one peer
// (Target...) and the broadcasts that keep the guest's card store equal to
// the host's. Every peer sends its requests through its own gateway, the
// host's peer too; a player creature is moved and charged on the peer that
// owns it, so each device pays from its own cores.

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputManager.h"
#include "engine/net/NetworkServer.h"
#include "engine/physics/Rigidbody2D.h"
#include "frame/DataManager.h"
#include "frame/GameManager.h"
#include "frame/GlobalConstant.h"
#include "frame/LogicManager.h"
#include "frame/ports/IInventory.h"
#include "frame/ports/ILevelManager.h"
#include "frame/ports/IPlayerObject.h"
#include "frame/ports/IUIManager.h"
#include "net/ClientManager.h"
#include "net/GuestCardHand.h"
#include "net/HBPlayer.h"
#include "net/SessionPorts.h"

namespace game {
namespace {

// Tells the host from a guest by whether a network server runs in this process. The host-skipping
// bodies and the store methods below branch on it.
bool IsServer() { return engine::NetworkServer::IsActive(); }

// Gives none when no logic manager is registered, so every caller tests the result and treats none
// as no run, no connection or no store.
LogicManager* Logic() { return GameManager::GetManager<LogicManager>(); }

// The card store hangs on the logic manager, so it is none both when that manager is missing and
// when the manager has no store. Callers need only the one test.
IInventory* Store() {
    LogicManager* logic = Logic();
    return logic ? logic->GetInventory() : nullptr;
}

// The menu and the map open only during a run that is not paused.
bool WindowsAllowed() {
    // Without a logic manager the answer is no. Preparation and the started run both count, but a
    // run that is over or pausing closes the windows in either state.
    const LogicManager* logic = Logic();
    return logic && !logic->IsGameOver() && (logic->IsGamePrepair() || logic->IsGameStart()) && !logic->IsPausing();
}

// Valid slots run from 0 to kSlots - 1. The value -1 is no slot here; the calls that accept it as
// a put position test for it separately.
bool IsSlot(int index) { return index >= 0 && index < IInventory::kSlots; }

// Only writes the log line and refuses nothing, so the callers go on to the run change whatever it
// finds. A call without a sender leaves no line, and the address is asked for only when the
// connection is not the host's own.
void NoteRunRequest(const engine::NetworkConnectionPtr& sender, std::string_view call, std::string_view what) {
    if (!sender) return;
    engine::Log::Info("{}: connection {}{} asked for {}", call, sender->connectionId(),
                      sender->isLocal() ? " (this host)" : fmt::format(" ({})", sender->address()), what);
}

// Pushes an object in the plane; z is dropped, so a force of (3, 4, 9) acts as (3, 4). AddForce
// uses it directly for creatures that are no player, and TargetAddForceBody uses it on the peer
// that owns a player.
void ApplyImpulse(engine::GameObject* go, engine::Vector3 force) {
    if (!go) return;
    // The first component that is a creature takes the push and ends the search, so the rigidbody
    // below is never pushed on top of it. An object with neither is left alone.
    for (const auto& comp : go->components())
        if (auto* creature = dynamic_cast<ICreature*>(comp.get())) return creature->Push({force.x, force.y});
    if (auto* body = go->GetComponent<engine::Rigidbody2D>())
        body->AddForce({force.x, force.y}, engine::ForceMode2D::Impulse);
}

// Station and sale uses the host forwarded to a guest's player, one command each.
struct PendingUses {
    // One offer is a pair of player and object. AcceptUse needs both to match, so an offer for one
    // station does not open another, nor the same station for another player.
    struct Use {
        engine::Ref<engine::GameObject> player, object;
    };
    // Kept as a singleton of the world, so OfferUse and AcceptUse work on the same list even when
    // they run on different connection objects.
    std::vector<Use> uses;
};

}  // namespace

// --- senders -------------------------------------------------------------------------

void ClientManager::CmdOpenMenu(bool isNetworkServer) { SendCommand("CmdOpenMenu", isNetworkServer); }
// The string must be the name under which the call is registered, and the arguments must keep the
// order the matching body takes after its sender. A rename or reorder on one side needs the same
// on the other.
void ClientManager::CmdOpenMap(bool isServer) { SendCommand("CmdOpenMap", isServer); }
void ClientManager::CmdGameSuspend() { SendCommand("CmdGameSuspend"); }
void ClientManager::CmdRestart() { SendCommand("CmdRestart"); }
void ClientManager::CmdBackToBasement() { SendCommand("CmdBackToBasement"); }
// Only asks. The host decides in CmdLoadRoomNodeBody whether the travel is allowed, and a refusal
// is logged there without an answer to the caller.
void ClientManager::CmdLoadRoomNode(engine::Vector3Int pos, RoomExitLocation location) {
    SendCommand("CmdLoadRoomNode", pos, location);
}
// On a guest this passes only after the host called OfferUse for the same player and object, as
// AcceptUse looks for that offer. The same holds for the trainer and the boss rush entrance, but
// not for the sale command.
void ClientManager::CmdChangeCharacterInvoke(engine::GameObject* npcGO, engine::GameObject* playerGO) {
    SendCommand("CmdChangeCharacterInvoke", npcGO, playerGO);
}
void ClientManager::CmdBodyIncreaserTrain(engine::GameObject* bodyIncreaser, engine::GameObject* playerGO) {
    SendCommand("CmdBodyIncreaserTrain", bodyIncreaser, playerGO);
}
void ClientManager::CmdBossRushEntranceFly(engine::GameObject* bossRushEntranceGo, engine::GameObject* playerGO) {
    SendCommand("CmdBossRushEntranceFly", bossRushEntranceGo, playerGO);
}
void ClientManager::CmdSellItemSell(engine::GameObject* saleItemGo, engine::GameObject* playerGO) {
    SendCommand("CmdSellItemSell", saleItemGo, playerGO);
}
// The parameter called json carries the text EncodeDocument makes, which is Base64 and not
// readable JSON. ReadCard decodes it on the host.
void ClientManager::CmdPutInInventory(const std::string& json, int index) {
    SendCommand("CmdPutInInventory", json, index);
}
void ClientManager::CmdTakeOutInventory(int index) { SendCommand("CmdTakeOutInventory", index); }

// Records on the host that a player may use an object once. It must run before the guest's command
// arrives, or AcceptUse refuses that command. On a guest, or with either object missing, it does
// nothing.
void ClientManager::OfferUse(engine::GameObject* playerGO, engine::GameObject* object) {
    if (!IsServer() || !playerGO || !object) return;
    auto& pending = world().Singleton<PendingUses>().uses;
    // Offers whose player or object is gone can no longer be matched, so they are dropped here;
    // otherwise offers that were never used would pile up.
    std::erase_if(pending, [](const PendingUses::Use& u) { return !u.player || !u.object; });
    // The same offer made twice before it is used stays one entry, so it still lets through just
    // one command.
    for (const auto& u : pending)
        if (u.player == playerGO && u.object == object) return;
    pending.push_back({engine::MakeRef(playerGO), engine::MakeRef(object)});
}

// A creature that is no player is pushed at once on the calling peer. A player is pushed by a
// targeted call to the connection that the logic manager lists for it.
void ClientManager::AddForce(ICreature* creature, engine::Vector3 force) {
    engine::GameObject* go = GameObjectOf(creature);
    if (!go) return;
    auto* player = dynamic_cast<IPlayerObject*>(creature);
    if (!player) {
        ApplyImpulse(go, force);
        return;
    }
    // The owning peer moves its player, the host's own through connection 0.
    LogicManager* logic = Logic();
    // Without a logic manager, or when the id has no connection, ConnectionById gives none and the
    // push is dropped.
    if (auto conn = ConnectionById(logic ? logic->GetPlayerConnection(player) : kNoConnection))
        SendTarget(conn, "TargetAddForce", go, force);
}

// Host side of a payment: it finds the connection of the paying player and sends the price there.
// The cores themselves are counted in TargetCostCoreBody on that peer.
void ClientManager::CostCore(IPlayerObject* playerObject, int core) {
    // A price of -5 would turn the subtraction on the paying peer into a gain of 5, so zero and
    // negative prices stop here. The receiving body repeats the test for values that arrive over
    // the wire.
    if (core <= 0) {
        engine::Log::Warning("CostCore: a price of {} is refused: a payment never adds cores", core);
        return;
    }
    LogicManager* logic = Logic();
    if (auto conn = ConnectionById(logic ? logic->GetPlayerConnection(playerObject) : kNoConnection))
        SendTarget(conn, "TargetCostCore", core);
}

// The talent is raised in the data of the peer that owns the player, so only the character's key
// travels. TargetUpgradeTalentBody checks that key before it uses it.
void ClientManager::UpgradeTalent(IPlayerObject* player) {
    LogicManager* logic = Logic();
    if (auto conn = ConnectionById(logic ? logic->GetPlayerConnection(player) : kNoConnection))
        SendTarget(conn, "TargetUpgradeTalent", player->Key());
}

// Takes the connection id directly instead of looking it up from a player. An id with no
// connection sends nothing, which is always the case on a guest.
void ClientManager::TargetSetPosition(int con, engine::GameObject* go, engine::Vector3 position) {
    if (auto conn = ConnectionById(con)) SendTarget(conn, "TargetSetPosition", go, position);
}

// Sends the set-up to the one peer that will control this player. The controller index is checked
// there, since it refers to that peer's own input players.
void ClientManager::TargetSetupPlayer(int con, engine::GameObject* playerGO, Character character, int uiIndex,
                                      int controllerIndex) {
    if (auto conn = ConnectionById(con))
        SendTarget(conn, "TargetSetupPlayer", playerGO, character, uiIndex, controllerIndex);
}

// Puts a card into the shared store from either side. A guest's call becomes a command, whose body
// calls this method again on the host; the host changes its store and then broadcasts the same put
// for the guest to repeat.
void ClientManager::PutInInventory(std::shared_ptr<IWeaponBuffCard> card, int index) {
    if (!card) return;
    // Encoded first: putting it in may merge it and change its level.
    const std::string text = EncodeDocument(card->Serialize());
    if (!IsServer()) {
        // The guest's store changes when the host's broadcast comes back.
        CmdPutInInventory(text, index);
        return;
    }
    IInventory* store = Store();
    if (!store) return;
    // The card is moved away here, so nothing after this line may read it. If two level 1 cards
    // merge into level 2 here, the text still says level 1, and the guest reaches level 2 by doing
    // the same merge on its copy.
    store->PutInBuff(std::move(card), index);
    SendRpc("RpcPutInInventory", text, index);
}

// Mirrors PutInInventory for removal, but sends only the slot number, because each peer holds its
// own card objects and a pointer means nothing on another one.
void ClientManager::TakeOutInventory(const IWeaponBuffCard* card) {
    if (!card) return;
    // Read before the store lets go of the card, because the broadcast still needs the slot it was
    // in.
    const int index = card->Index();
    if (!IsServer()) {
        CmdTakeOutInventory(index);
        return;
    }
    IInventory* store = Store();
    if (!store) return;
    store->TakeOutBuff(card);
    SendRpc("RpcTakeOutInventory", index);
}

// Changes nothing by itself. The host's store is reset when the broadcast runs on the host too, so
// RpcResetInventoryBody must not skip the host.
void ClientManager::RpcResetInventory() { SendRpc("RpcResetInventory"); }

// --- shared checks -------------------------------------------------------------------------

bool ClientManager::AcceptUse(const engine::NetworkConnectionPtr& sender, std::string_view call,
                              engine::GameObject* station, bool isOfKind, std::string_view kind,
                              engine::GameObject* playerGO) {
    if (!station || !playerGO) return false;  // gone on the way
    // The caller looks the component up first and passes the result as this flag. It may use that
    // pointer only after this method answered true.
    if (!isOfKind) {
        engine::RefuseCommand(fmt::format("{} on objects of another kind", call),
                              fmt::format("{} refused: '{}' is no {}", call, station->name(), kind));
        return false;
    }
    IPlayerObject* player = playerGO->GetComponent<IPlayerObject>();
    if (!player) {
        engine::RefuseCommand(fmt::format("{} for objects that are no player", call),
                              fmt::format("{} refused: '{}' is no player creature", call, playerGO->name()));
        return false;
    }
    // The host's own peer is trusted: it forwards purchases for a guest's player itself.
    if (!sender || sender->isLocal()) return true;
    // The player must belong to the connection that sent the command. Without a logic manager
    // ownership cannot be shown, so the use is refused.
    LogicManager* logic = Logic();
    if (!logic || logic->GetPlayerConnection(player) != sender->connectionId()) {
        engine::RefuseCommand(fmt::format("{} for another connection's player", call),
                              fmt::format("{} from connection {} refused: '{}' is not that connection's player", call,
                                          sender->connectionId(), playerGO->name()));
        return false;
    }
    // Reached only by remote connections: the pair of this player and this station must be among
    // the uses recorded by OfferUse.
    auto& pending = world().Singleton<PendingUses>().uses;
    auto it = std::find_if(pending.begin(), pending.end(),
                           [&](const PendingUses::Use& u) { return u.player == playerGO && u.object == station; });
    if (it == pending.end()) {
        engine::RefuseCommand(fmt::format("{} of uses the host did not offer", call),
                              fmt::format("{} from connection {} refused: the host offered '{}' no use of '{}'", call,
                                          sender->connectionId(), playerGO->name(), station->name()));
        return false;
    }
    // The offer is used up, so a second command for the same use is refused until the host offers
    // it again. It goes only after all checks passed, so a refused command does not cost the
    // player the offer.
    pending.erase(it);
    return true;
}

// Turns wire text into a card in steps: decode, rebuild the buff, then check its kind, table row,
// level and slot. The first failure gives none. The host's put command and the guest's broadcast
// body share it, so both sides accept the same cards.
std::shared_ptr<IWeaponBuffCard> ClientManager::ReadCard(std::string_view call,
                                                         const std::optional<std::string>& text) const {
    std::optional<Json> doc = DecodeDocument(call, text);
    if (!doc) return nullptr;
    if (!BuffRecord::HasReader()) {
        NoteMissing("The buff reader (BuffCreater), which rebuilds weapon-buff cards,");
        return nullptr;
    }
    // Kept only for the log lines below, so that a refused card can be read there in plain form.
    const std::string form = JsonToString(*doc);
    std::unique_ptr<IBuff> buff = BuffRecord::Deserialize(*doc);
    if (!buff) {
        engine::RefuseCommand(fmt::format("{} cards that name no buff", call),
                              fmt::format("{}: '{}' names no buff; ignored", call, form));
        return nullptr;
    }
    // The reader can rebuild any kind of buff, while the store takes only weapon-buff cards. This
    // pointer does not own the object; the buff above still does.
    auto* card = dynamic_cast<IWeaponBuffCard*>(buff.get());
    if (!card) {
        engine::RefuseCommand(fmt::format("{} buffs that are no card", call),
                              fmt::format("{}: '{}' is no weapon-buff card; ignored", call, form));
        return nullptr;
    }
    // Without the data manager or its config no key counts as known, so every card is refused
    // until the tables are there.
    const auto* data = GameManager::GetManager<DataManager>();
    const Config* config = data ? data->config.get() : nullptr;
    const bool knownKey = config && std::any_of(config->WeaponBuff.begin(), config->WeaponBuff.end(),
                                                [&](const WeaponBuffDefine& d) { return d.Key == card->BuffKey(); });
    if (!knownKey) {
        engine::RefuseCommand(fmt::format("{} cards of no table row", call),
                              fmt::format("{}: '{}' names no row of the weapon-buff table; ignored", call, form));
        return nullptr;
    }
    // Levels 1, 2 and 3 pass; 0 and 4 are refused, each under its own heading in the log.
    if (card->Level() < 1 || card->Level() > 3) {
        engine::RefuseCommand(fmt::format("{} cards {} level", call, card->Level() < 1 ? "below the first" : "above the third"),
                              fmt::format("{}: '{}' has level {}, not 1 to 3; ignored", call, form, card->Level()));
        return nullptr;
    }
    // This is the slot written inside the card, separate from the slot argument of the call, which
    // the callers check themselves. A card with -1 sits in no slot and passes.
    if (card->Index() != -1 && !IsSlot(card->Index())) {
        engine::RefuseCommand(fmt::format("{} cards in slots the store lacks", call),
                              fmt::format("{}: '{}' sits in slot {}, which the store does not have; ignored", call,
                                          form, card->Index()));
        return nullptr;
    }
    // The returned pointer shares ownership with the whole buff but points at its card part. The
    // object is therefore deleted through IBuff, the type that the reader handed out, when the
    // last holder lets go.
    std::shared_ptr<IBuff> owner(std::move(buff));
    return std::shared_ptr<IWeaponBuffCard>(owner, card);
}

// --- command bodies (host) ----------------------------------------------------------------

void ClientManager::CmdChangeCharacterInvokeBody(const engine::NetworkConnectionPtr& sender, engine::GameObject* npcGO,
                                                 engine::GameObject* playerGO) {
    // Looked up before the check because the result also tells AcceptUse whether the object is of
    // the right kind. A missing object gives none, and the check then answers false before the
    // pointer is used.
    auto* npc = npcGO ? npcGO->GetComponent<INPCCharacter>() : nullptr;
    if (AcceptUse(sender, "CmdChangeCharacterInvoke", npcGO, npc, "NPCCharacter", playerGO))
        npc->ChangeCharacterInvoke(playerGO->GetComponent<IPlayerObject>());
}

void ClientManager::CmdBodyIncreaserTrainBody(const engine::NetworkConnectionPtr& sender,
                                              engine::GameObject* bodyIncreaser, engine::GameObject* playerGO) {
    auto* trainer = bodyIncreaser ? bodyIncreaser->GetComponent<IBodyIncreaser>() : nullptr;
    if (AcceptUse(sender, "CmdBodyIncreaserTrain", bodyIncreaser, trainer, "BodyIncreaser", playerGO))
        trainer->Train(playerGO);
}

void ClientManager::CmdBossRushEntranceFlyBody(const engine::NetworkConnectionPtr& sender, engine::GameObject* entrance,
                                               engine::GameObject* playerGO) {
    auto* gate = entrance ? entrance->GetComponent<IBossRushEntrance>() : nullptr;
    if (AcceptUse(sender, "CmdBossRushEntranceFly", entrance, gate, "BossRushEntrance", playerGO)) gate->Fly(playerGO);
}

void ClientManager::CmdSellItemSellBody(const engine::NetworkConnectionPtr& sender, engine::GameObject* saleItemGo,
                                        engine::GameObject* playerGO) {
    // The goods check the command against the payment they took or asked
    // for, so the host's own peer may buy for a guest's player and a core
    // buyer's peer only for a payment the host recorded.
    auto* item = saleItemGo ? saleItemGo->GetComponent<ISaleItem>() : nullptr;
    // An object that was gone by the time the command arrived is no offence, so this returns
    // without a log line. It must come before the refusals below, which read the objects' names.
    if (!saleItemGo || !playerGO) return;
    if (!item) {
        engine::RefuseCommand("CmdSellItemSell on objects that are no SaleItem",
                              fmt::format("CmdSellItemSell refused: '{}' is no SaleItem", saleItemGo->name()));
        return;
    }
    if (!playerGO->GetComponent<IPlayerObject>()) {
        engine::RefuseCommand("CmdSellItemSell for objects that are no player",
                              fmt::format("CmdSellItemSell refused: '{}' is no player creature", playerGO->name()));
        return;
    }
    // A call without a sender counts as the host's own. A command from connection 2 reaches the
    // goods as (false, 2), one from the host as (true, 0).
    const bool fromHostPeer = !sender || sender->isLocal();
    item->BuyCommand(playerGO, fromHostPeer, fromHostPeer ? 0 : sender->connectionId());
}

// The window opens on the peer that asked: the connection that owns this
// connection object. The flag in the message is not trusted for that.
void ClientManager::CmdOpenMenuBody(const engine::NetworkConnectionPtr& sender, bool) {
    // The run state is tested on the host when the request arrives, so a request sent just before
    // a pause or the end of the run opens nothing.
    if (WindowsAllowed()) SendTarget(sender, "TargetOpenMenu");
}

// Follows the same path as the menu: the host tests the run state, and the window opens in
// TargetOpenMapBody on the asking peer.
void ClientManager::CmdOpenMapBody(const engine::NetworkConnectionPtr& sender, bool) {
    if (WindowsAllowed()) SendTarget(sender, "TargetOpenMap");
}

// A guest may suspend, restart or leave the shared run; the log says who asked.
void ClientManager::CmdGameSuspendBody(const engine::NetworkConnectionPtr& sender) {
    NoteRunRequest(sender, "CmdGameSuspend", "the way back to the hub from the pause menu");
    // The run is changed only on the host. With no logic manager the request has been logged and
    // nothing else happens.
    if (LogicManager* logic = Logic()) logic->GameSuspend();
}
void ClientManager::CmdRestartBody(const engine::NetworkConnectionPtr& sender) {
    NoteRunRequest(sender, "CmdRestart", "a restart of the run");
    if (LogicManager* logic = Logic()) logic->RestartGame();
}
void ClientManager::CmdBackToBasementBody(const engine::NetworkConnectionPtr& sender) {
    NoteRunRequest(sender, "CmdBackToBasement", "the way back to the hub");
    if (LogicManager* logic = Logic()) logic->BackToBasement();
}

void ClientManager::CmdLoadRoomNodeBody(const engine::NetworkConnectionPtr& sender, engine::Vector3Int pos,
                                        RoomExitLocation location) {
    // An enum from the wire can hold any number, so it is checked before the level manager uses it
    // as a side of a room.
    if (!EnumIsDefined(location)) {
        engine::RefuseCommand("CmdLoadRoomNode with no side of a room",
                              fmt::format("CmdLoadRoomNode: {} is no side of a room; ignored", int(location)));
        return;
    }
    auto* level = GameManager::GetManager<ILevelManager>();
    if (!level) return;
    // The host re-checks the map page's rules: a peer could name any cell.
    std::string refusal;
    // The level manager fills in the reason when it says no. That reason goes into both log texts,
    // while the connection and the cell appear only in the detailed one.
    if (!level->CanTravelTo(pos, location, refusal)) {
        engine::RefuseCommand(fmt::format("CmdLoadRoomNode travels refused: {}", refusal),
                              fmt::format("CmdLoadRoomNode from connection {} to ({}, {}, {}) refused: {}",
                                          sender ? sender->connectionId() : -1, pos.x, pos.y, pos.z, refusal));
        return;
    }
    level->LoadRoom(pos, location);
}

// Host side of a guest's put. The slot, the card and the guest's right to it are checked in that
// order, and only then does the card enter the store through the gateway, which also broadcasts
// it.
void ClientManager::CmdPutInInventoryBody(const engine::NetworkConnectionPtr& sender, std::optional<std::string> json,
                                          int index) {
    if (index != -1 && !IsSlot(index)) {
        engine::RefuseCommand("CmdPutInInventory to slots the store lacks",
                              fmt::format("CmdPutInInventory: slot {} is not in the store; ignored", index));
        return;
    }
    auto card = ReadCard("CmdPutInInventory", json);
    if (!card) return;
    // A connection may put back only a card it took out before, as recorded by Hold in
    // CmdTakeOutInventoryBody. Without this test a peer could make up a valid card and add it to
    // the shared store. It comes after ReadCard because it needs the rebuilt card.
    if (sender && !world().Singleton<GuestCardHand>().Release(sender->connectionId(), *card)) {
        engine::RefuseCommand("CmdPutInInventory of cards never taken out",
                              fmt::format("CmdPutInInventory: connection {} never took out a card {} of level {}; "
                                          "ignored",
                                          sender->connectionId(), card->BuffKey(), card->Level()));
        return;
    }
    // The host sends its own encoding of the accepted card, never the peer's text.
    Gateway().PutInInventory(std::move(card), index);
}

void ClientManager::CmdTakeOutInventoryBody(const engine::NetworkConnectionPtr& sender, int index) {
    // Unlike a put, a take-out needs a real slot, so -1 is refused as well.
    if (!IsSlot(index)) {
        engine::RefuseCommand(index < 0 ? "CmdTakeOutInventory from slots below the first"
                                        : "CmdTakeOutInventory from slots beyond the last",
                              fmt::format("CmdTakeOutInventory: slot {} is not in the store; ignored", index));
        return;
    }
    IInventory* store = Store();
    auto card = store ? store->GetBuff(index) : nullptr;
    // The slot may have been emptied while the command was on its way; then nothing is held and
    // nothing is broadcast.
    if (!card) return;
    // Notes that this connection now has the card in hand. Without the note its later
    // CmdPutInInventory would be refused and the card would be lost to the run.
    if (sender) world().Singleton<GuestCardHand>().Hold(sender->connectionId(), *card);
    Gateway().TakeOutInventory(card.get());
}

// --- targeted bodies (the peer of the chosen connection) -------------------------------------

void ClientManager::TargetSetPositionBody(engine::GameObject* go, engine::Vector3 position) {
    if (go) go->transform().SetPosition(position);
}

void ClientManager::TargetSetupPlayerBody(engine::GameObject* playerGO, Character character, int uiIndex,
                                          int controllerIndex) {
    if (!playerGO) return;
    // Both values are checked before the set-up starts, so a bad one leaves the creature as it was
    // and not half set up.
    if (!EnumIsDefined(character)) {
        engine::Log::Warning("TargetSetupPlayer: {} is no character; ignored", int(character));
        return;
    }
    if (!world().Singleton<engine::InputManager>().GetPlayer(controllerIndex)) {
        engine::Log::Warning("TargetSetupPlayer: there is no input player {}; ignored", controllerIndex);
        return;
    }
    HBPlayer::SetupPlayer(playerGO, character, uiIndex, controllerIndex);
}

void ClientManager::TargetAddForceBody(engine::GameObject* creatureGO, engine::Vector3 force) {
    ApplyImpulse(creatureGO, force);
}

// Runs on the paying peer and takes the price from that device's own core count. With 10 cores
// held and a price of 4, the count is set to 6.
void ClientManager::TargetCostCoreBody(int core) {
    if (core <= 0) {
        engine::Log::Warning("TargetCostCore: a price of {} changes nothing: a payment never adds cores", core);
        return;
    }
    auto* data = GameManager::GetManager<DataManager>();
    if (!data) return;
    const int held = data->Core();
    // The buyer's peer tested its cores before the host granted the purchase.
    if (core > held)
        engine::Log::Error("TargetCostCore: a price of {} with {} cores held is {} short; the count stops at 0", core,
                           held, core - held);
    data->SetCore(held - core);
}

void ClientManager::TargetUpgradeTalentBody(std::optional<std::string> playerKey) {
    // The key arrives as free text. Only one that names a character may reach the talent data; a
    // missing key is logged as an empty one.
    if (!playerKey || !EnumFromString<Character>(*playerKey)) {
        engine::Log::Warning("TargetUpgradeTalent: '{}' is no character's key; ignored", playerKey.value_or(""));
        return;
    }
    if (auto* data = GameManager::GetManager<DataManager>()) data->UpgradeTalent(*playerKey);
}

void ClientManager::TargetOpenMenuBody() {
    if (auto* ui = GameManager::GetManager<IUIManager>()) ui->OpenUIWindow(std::string(GlobalConstant::KeyUIPause));
}

void ClientManager::TargetOpenMapBody() {
    if (auto* ui = GameManager::GetManager<IUIManager>()) ui->OpenUIWindow(std::string(GlobalConstant::KeyUITab));
    // Goes out after the window was opened, so that the selection reaches a window that is already
    // there.
    EventDispatcher::Instance().Raise(UITabSelectEvent(1));
}

// --- card-store broadcasts ----------------------------------------------------------------------

// Host-skipping: the guest repeats the host's put on its copy, so equal
// cards merge on both stores from the same state.
void ClientManager::RpcPutInInventoryBody(std::optional<std::string> json, int index) {
    // The host already put the card in before it sent this; doing it again here would store or
    // merge it twice.
    if (IsServer()) return;
    if (index != -1 && !IsSlot(index)) {
        engine::Log::Warning("RpcPutInInventory: slot {} is not in the store; ignored", index);
        return;
    }
    IInventory* store = Store();
    if (!store) return;
    // The card is rebuilt from the text as a new object of this peer and passes the same checks as
    // on the host. The slot argument is the one the host used, so both stores make the same put.
    if (auto card = ReadCard("RpcPutInInventory", json)) store->PutInBuff(std::move(card), index);
}

void ClientManager::RpcTakeOutInventoryBody(int index) {
    if (IsServer()) return;
    if (!IsSlot(index)) {
        engine::Log::Warning("RpcTakeOutInventory: slot {} is not in the store; ignored", index);
        return;
    }
    IInventory* store = Store();
    // Finds this peer's own card by its slot, as the host's card object is not known here. An
    // empty slot changes nothing. The stores must hold the same cards in the same slots for this
    // to remove the right one.
    if (auto card = store ? store->GetBuff(index) : nullptr) store->TakeOutBuff(card.get());
}

// Every peer.
void ClientManager::RpcResetInventoryBody() {
    // No host test here: RpcResetInventory only sends, so this line is also what empties the store
    // on the host.
    if (LogicManager* logic = Logic()) logic->ResetInventory();
}

}  // namespace game
