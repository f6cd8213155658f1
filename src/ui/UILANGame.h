#pragma once
// The local-network lobby's window, the whole of the "LANGame" scene's
// interface: a menu of two buttons (host, join) and back, over a host panel
// (UILANHost) and a join panel (UILANJoin). Showing the menu stops any
// session, so the hub's solo host goes when the lobby opens and a panel's
// host or client goes when the player comes back to the menu. Cancel leaves
// for the hub.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "ui/HBButton.h"
#include "ui/UIBase.h"

namespace game {

class UILANHost;
class UILANJoin;

// Where the lobby's discovery talks. The real game started by a person
// searches the whole local network (main sets the broadcast address);
// everything else (tests, the automatic player) stays on this machine.
struct LobbyNetwork {
    static constexpr const char* kBroadcastAddress = "255.255.255.255";
    // UDP port of the lobby's discovery (--discovery-port).
    static uint16_t discoveryPort;
    // Where the search page sends its requests.
    static std::string searchAddress;
};

class UILANGame : public UIBase {
public:
    enum ButtonIndex { Host = 0, Join = 1 };

    std::vector<engine::Ref<HBButton>> buttons;
    engine::Ref<engine::GameObject> menuPanel;
    engine::Ref<UILANHost> hostPanel;
    engine::Ref<UILANJoin> joinPanel;
    engine::Ref<HBButton> backButton;
    int index = 0;

    // The room code: the first IPv4 address of this device that others can
    // reach; empty when there is none.
    static std::string GetLocalIpCode();
    // The code is the address itself.
    static std::string IpToCode(const std::string& ip) { return ip; }
    static std::string CodeToIp(const std::string& code) { return code; }

    void Init() override;
    // First frame: the menu (which stops the session the hub left running).
    void Start() override;

    // No fade left, no session, the menu with the host button selected.
    void ShowMenu();
    void Select(int newIndex);

    void OnUIHorizontal(bool isPositive) override;
    void OnUISubmit() override;
    // To the hub.
    void OnUICancel() override;
};

}  // namespace game
