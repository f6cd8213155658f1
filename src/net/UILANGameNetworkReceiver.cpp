/*
 * Runs the lobby's slot table on the host and mirrors it to the peers through a synchronised list.
 * A peer's client start sends a join command; its host-side body gives the sending connection a
 * slot, and later select commands change the characters of that slot. The connections vector
 * exists beside playerStatusList and shares its indices, so both must change together. A lost
 * connection reaches RemovePlayer through the network manager's event, and a list change is passed
 * on as OnPlayerChange.
 */
#include "net/UILANGameNetworkReceiver.h"

#include "engine/core/ComponentFields.h"
#include "engine/core/Log.h"
#include "engine/net/NetworkServer.h"
#include "engine/net/RemoteCalls.h"
#include "frame/ports/INetworkManager.h"

namespace game {

namespace {

const auto fields =
    engine::ComponentFields<UILANGameNetworkReceiver>("UILANGameNetworkReceiver").Int("maxCount", &UILANGameNetworkReceiver::maxCount);

// A character of the select window, or none (99).
bool IsCharacterValue(int32_t v) {
    for (const EnumName& n : EnumTraits<Character>::names)
        if (n.value == v) return true;
    return false;
}

}  // namespace

// The fields carry no tags, so NetRead must take them in exactly this order. A new field means
// changing both functions and kPlayerStatusBytes together.
void NetWrite(engine::NetworkWriter& w, const PlayerStatus& v) {
    w.WriteBool(v.isReady);
    w.WriteInt32(int32_t(v.platform));
    w.WriteInt32(int32_t(v.highlightCharacter));
    w.WriteInt32(int32_t(v.selectCharacter));
}

void NetRead(engine::NetworkReader& r, PlayerStatus& v) {
    v.isReady = r.ReadBool();
    v.platform = engine::RuntimePlatform(r.ReadInt32());
    v.highlightCharacter = Character(r.ReadInt32());
    v.selectCharacter = Character(r.ReadInt32());
}

// The initialiser exists for its side effect: it registers the commands during static
// initialisation.
const bool UILANGameNetworkReceiver::registered = UILANGameNetworkReceiver::RegisterCalls();

bool UILANGameNetworkReceiver::RegisterCalls() {
    using C = UILANGameNetworkReceiver;
    // The names must match the strings given to SendCommand, and the body's parameters after the
    // sender must match the sent values in order and type. With authority waived, the bodies
    // identify the player by the sender connection.
    engine::RegisterCommand("CmdSendConnection", &C::CmdSendConnectionBody, engine::Authority::Waived);
    engine::RegisterCommand("CmdSelectCharacter", &C::CmdSelectCharacterBody, engine::Authority::Waived);
    return true;
}

// Null when no receiver is set or when the one set is of another class.
UILANGameNetworkReceiver* UILANGameNetworkReceiver::Instance() {
    return dynamic_cast<UILANGameNetworkReceiver*>(ILANGameNetworkReceiver::Instance());
}

void UILANGameNetworkReceiver::Awake() {
    listChanged_ = {playerStatusList.Callback,
                    [this](engine::SyncListOperation, int, const PlayerStatus&, const PlayerStatus&) {
                        OnPlayerChange.Raise();
                    }};
}

void UILANGameNetworkReceiver::OnDestroy() {
    // The callback captures this, so it must be detached before the object goes.
    listChanged_.Reset();
    ServiceSlot<ILANGameNetworkReceiver>::Reset(this);
    engine::NetworkBehaviour::OnDestroy();
}

void UILANGameNetworkReceiver::OnStartServer() {
    if (INetworkManager* n = INetworkManager::Instance())
        n->OnServerDisconnectEvent.Add(this, &UILANGameNetworkReceiver::RemovePlayer);
}

void UILANGameNetworkReceiver::OnStopServer() {
    if (INetworkManager* n = INetworkManager::Instance())
        n->OnServerDisconnectEvent.Remove(this, &UILANGameNetworkReceiver::RemovePlayer);
    // With the vector empty, SlotOf finds nobody and AddPlayer has no slot to give until
    // OnStartClient sizes it again.
    connections.clear();
}

void UILANGameNetworkReceiver::OnStartClient() {
    ServiceSlot<ILANGameNetworkReceiver>::Set(this);
    // The host builds the slots here, before its own join command below, since AddPlayer only
    // fills existing slots. Clearing first keeps a second start from doubling them.
    if (isServer()) {
        playerStatusList.Clear();
        for (int i = 0; i < maxCount; ++i) playerStatusList.Add(PlayerStatus::Empty());
        // The clamp matters for a negative maxCount: -1 converted to size_t would ask for a huge
        // vector, while the loop above simply adds nothing.
        connections.assign(size_t(std::max(0, maxCount)), nullptr);
    }
    CmdSendConnection(isServer(), engine::CurrentPlatform());
}

void UILANGameNetworkReceiver::OnStopClient() { ServiceSlot<ILANGameNetworkReceiver>::Reset(this); }

void UILANGameNetworkReceiver::CmdSendConnection(bool isServerFlag, engine::RuntimePlatform platform) {
    SendCommand("CmdSendConnection", isServerFlag, int32_t(platform));
}

void UILANGameNetworkReceiver::CmdSelectCharacter(bool isServerFlag, Character highlight, Character select) {
    SendCommand("CmdSelectCharacter", isServerFlag, int32_t(highlight), int32_t(select));
}

void UILANGameNetworkReceiver::CmdSendConnectionBody(const engine::NetworkConnectionPtr& sender, bool isServerFlag,
                                                     int32_t platform) {
    if (!isServer()) {
        engine::Log::Error("Command CmdSendConnection called on client.");
        return;
    }
    // The flag is the sender's word; the slot follows the connection. The
    // host's own connection is the one whose slot starts on alpha.
    (void)isServerFlag;
    // Connection id 0 gives true and id 1 gives false, whatever flag was sent.
    const bool fromHost = sender && sender->connectionId() == 0;
    AddPlayer(sender, fromHost, engine::RuntimePlatform(platform));
}

void UILANGameNetworkReceiver::CmdSelectCharacterBody(const engine::NetworkConnectionPtr& sender, bool isServerFlag,
                                                      int32_t highlight, int32_t select) {
    if (!isServer()) {
        engine::Log::Error("Command CmdSelectCharacter called on client.");
        return;
    }
    (void)isServerFlag;
    // Checked while the values are still plain integers, before the casts to Character. One bad
    // value refuses the whole request and leaves the slot as it was.
    if (!IsCharacterValue(highlight) || !IsCharacterValue(select)) {
        engine::Log::Warning("Lobby: connection {} sent the characters {} and {}; refused: neither is a character or 99",
                             sender ? sender->connectionId() : -1, highlight, select);
        return;
    }
    SelectCharacter(sender, Character(highlight), Character(select));
}

int UILANGameNetworkReceiver::SlotOf(const engine::NetworkConnectionPtr& connection) const {
    // Free slots hold a null connection, so a null argument would otherwise match the first free
    // one.
    if (!connection) return -1;
    for (size_t i = 0; i < connections.size() && i < playerStatusList.size(); ++i)
        if (connections[i] == connection) return int(i);
    return -1;
}

int UILANGameNetworkReceiver::ConnectionOf(int slot) const {
    // The negative test comes before the cast to size_t. A free slot and an index out of range
    // give the same answer.
    if (slot < 0 || size_t(slot) >= connections.size() || !connections[size_t(slot)]) return kNoConnection;
    return connections[size_t(slot)]->connectionId();
}

void UILANGameNetworkReceiver::AddPlayer(const engine::NetworkConnectionPtr& connection, bool fromHost,
                                         engine::RuntimePlatform platform) {
    if (!connection) return;
    // A repeated join command must not take a second slot.
    if (SlotOf(connection) >= 0) {
        engine::Log::Warning("Lobby: connection {} holds a slot already; no second one", connection->connectionId());
        return;
    }
    for (int i = 0; i < playerStatusList.Count() && size_t(i) < connections.size(); ++i) {
        // The ready flag decides whether a slot is taken, and the lowest free index wins: with
        // slot 0 ready and slot 1 not, the newcomer gets slot 1.
        if (playerStatusList[size_t(i)].isReady) continue;
        // Stored before the status, so that code reacting to the list change can already resolve
        // the slot through ConnectionOf.
        connections[size_t(i)] = connection;
        playerStatusList.Set(i, PlayerStatus::Joined(platform, fromHost));
        return;
    }
    engine::Log::Warning("Lobby: connection {} found no free slot", connection->connectionId());
}

void UILANGameNetworkReceiver::RemovePlayer(const engine::NetworkConnectionPtr& connection) {
    const int slot = SlotOf(connection);
    if (slot < 0) return;
    // The slot is emptied in place, not erased, so the other players keep their indices.
    connections[size_t(slot)] = nullptr;
    playerStatusList.Set(slot, PlayerStatus::Empty());
}

void UILANGameNetworkReceiver::SelectCharacter(const engine::NetworkConnectionPtr& connection, Character highlight,
                                               Character select) {
    const int slot = SlotOf(connection);
    if (slot < 0) return;
    // Works on a copy and writes it back through Set, so the list sees one change holding both
    // characters; ready flag and platform stay as they were.
    PlayerStatus s = playerStatusList[size_t(slot)];
    s.highlightCharacter = highlight;
    s.selectCharacter = select;
    playerStatusList.Set(slot, s);
}

// Puts only the first ready slot back to the host's joining state, keeping its platform; later
// slots are untouched.
void UILANGameNetworkReceiver::ResetCharacter() {
    if (!isServer()) return;
    for (int i = 0; i < playerStatusList.Count(); ++i) {
        const PlayerStatus& s = playerStatusList[size_t(i)];
        if (!s.isReady) continue;
        playerStatusList.Set(i, PlayerStatus::Joined(s.platform, true));
        return;
    }
}

}  // namespace game
