#pragma once
// The lobby's networked object, placed in the "LANGame" scene on both peers:
// the synchronised player slots and the two commands either peer sends to
// the host without owning the object. The host decides every slot by the
// connection a command came on; the commands' isServer flag still travels
// but is not believed, so a peer can only take one slot and change its own.

#include <vector>

#include "engine/net/NetworkBehaviour.h"
#include "engine/net/NetworkConnection.h"
#include "frame/ports/ILANGameNetworkReceiver.h"
#include "net/SyncListPlayerStatus.h"

namespace game {

class UILANGameNetworkReceiver : public engine::NetworkBehaviour, public ILANGameNetworkReceiver {
public:
    // The lobby object of the lobby scene, once its client side started.
    static UILANGameNetworkReceiver* Instance();

    SyncListPlayerStatus playerStatusList{this};
    // Host only: the connection holding each slot, same index.
    std::vector<engine::NetworkConnectionPtr> connections;
    // Number of slots the host makes when its client side starts.
    int maxCount = 2;

    // --- ILANGameNetworkReceiver ---------------------------------------------------
    const std::vector<PlayerStatus>& playerStatuses() const override { return playerStatusList.items(); }
    void CmdSelectCharacter(bool isServer, Character highlight, Character select) override;
    void SetupHost(int count) override { maxCount = count; }
    void ResetCharacter() override;
    int ConnectionOf(int slot) const override;

    // Sent by each peer when its client side starts.
    void CmdSendConnection(bool isServer, engine::RuntimePlatform platform);

    // Host-side slot changes.
    // The first empty slot becomes the connection's; nothing when the
    // connection holds one already or every slot is taken.
    void AddPlayer(const engine::NetworkConnectionPtr& connection, bool isServer, engine::RuntimePlatform platform);
    // The connection's slot is emptied.
    void RemovePlayer(const engine::NetworkConnectionPtr& connection);
    // The connection's slot takes the highlight and choice; a connection
    // without a slot changes nothing.
    void SelectCharacter(const engine::NetworkConnectionPtr& connection, Character highlight, Character select);
    // The slot of the connection; -1 for none.
    int SlotOf(const engine::NetworkConnectionPtr& connection) const;

    void Awake() override;
    void OnDestroy() override;
    void OnStartServer() override;
    void OnStopServer() override;
    void OnStartClient() override;
    void OnStopClient() override;

    // The command bodies, run on the host with the sending connection.
    void CmdSendConnectionBody(const engine::NetworkConnectionPtr& sender, bool isServer, int32_t platform);
    void CmdSelectCharacterBody(const engine::NetworkConnectionPtr& sender, bool isServer, int32_t highlight,
                                int32_t select);

private:
    static const bool registered;
    static bool RegisterCalls();

    engine::ScopedConnection<engine::SyncListOperation, int, const PlayerStatus&, const PlayerStatus&> listChanged_;
};

}  // namespace game
