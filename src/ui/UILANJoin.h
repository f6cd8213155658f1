#pragma once
// The lobby's join panel: a search page listing up to four hosts found on
// the local network, and an address page to type a host's address (its room
// code). Joining connects to the session port of that address; once the
// host has accepted, the panel hands over to the host panel's waiting view.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/net/NetworkConnection.h"
#include "engine/net/NetworkDiscovery.h"
#include "ui/HBButton.h"
#include "ui/UIBase.h"

namespace engine {
class UIText;
}

namespace game {

// A room button: a found host's address.
class UILANJoinRoomInfo : public HBButton {
public:
    engine::Ref<engine::UIText> infoText;
    bool IsReady = false;

    void SetupRoom(const std::string& text);
    void ResetRoom();
};

class UILANJoinIPInput;

class UILANJoin : public UIBase {
public:
    static constexpr int kRoomButtons = 4;
    // Found hosts kept at most; only kRoomButtons are ever shown.
    static constexpr size_t kMaxFoundHosts = 64;
    static constexpr const char* kIpWrongTerm = "menu_label_network_ipwrong";
    static constexpr const char* kCantConnectTerm = "menu_label_network_cantConnect";

    std::function<void()> OnBack, OnJoin;
    std::vector<engine::ServerResponse> discoveredServers;
    engine::Ref<engine::NetworkDiscovery> networkDiscovery;
    engine::Ref<engine::GameObject> searchPanel, ipPanel, roomButtonPoint;
    std::string roomButtonPrefab;  // the room button's template
    engine::Ref<HBButton> joinButton, ipButton, backButton;
    engine::Ref<UILANJoinIPInput> ipInput;
    std::vector<engine::Ref<UILANJoinRoomInfo>> roomInfos;
    // The navigable buttons of the page shown.
    std::vector<engine::Ref<HBButton>> buttons;
    int index = 0;
    int roomIndex = -1;
    bool tryJoining = false;
    bool isIpPage = false;

    void Init() override;
    void OnEnable() override;
    void OnDisable() override;

    void OpenSearchPage();
    void OpenIpPage();
    // Starts (again) searching where LobbyNetwork says, and logs where.
    void StartSearch();
    void OnServerFound(const engine::ServerResponse& response);
    void RefreshRooms();
    // False when that room button stands for no host.
    bool ChooseRoom(int i);
    void Select(int newIndex);
    void Join();
    // The text typed on the address page.
    std::string TypedAddress() const;

    void OnUIVertical(bool isPositive) override;
    void OnUISubmit() override;
    void OnUICancel() override;

    void OnClientConnect(const engine::NetworkConnectionPtr& conn);
    void OnClientDisconnect(const engine::NetworkConnectionPtr& conn);

private:
    void UpdateHighlights();
    engine::ConnectionId onFound_ = 0;
};

}  // namespace game
