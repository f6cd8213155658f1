#pragma once
// The lobby's host panel. On the host: the room code, the slots and a start
// button that opens character select on both peers once a guest has joined;
// when both have chosen, the host creates both players and starts the run.
// On a guest (after joining): the same slots under a waiting text.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "engine/net/NetworkConnection.h"
#include "frame/services/PlatformIcon.h"
#include "ui/HBButton.h"
#include "ui/UIBase.h"

namespace engine {
class NetworkDiscovery;
class UIImage;
class UIText;
}  // namespace engine

namespace game {

class ILANGameNetworkReceiver;

// One slot of the host panel: an index picture ("1P", "2P"), and either the
// ready view with the peer's platform icon or the not-ready view.
class UILANHostPlayerStatus : public engine::Component {
public:
    engine::Ref<engine::GameObject> ready, notReady;
    engine::Ref<engine::UIImage> indexImage, platformImage;
    std::vector<PlatformIcon> icons;
    std::vector<std::string> indexSprites;  // looks, one per slot index
    // The data form of icons: platform numbers and their looks, same order.
    std::vector<int> iconPlatforms;
    std::vector<std::string> iconSprites;

    // icons from the data form.
    void Awake() override;
    // The index picture of that slot, at its native size.
    void Init(int index);
    // Ready, showing the icon of the first entry of that platform (at its
    // native size); no entry leaves the icon as it is.
    void Setup(engine::RuntimePlatform platform);
    void Reset();
};

class UILANHost : public UIBase {
public:
    static constexpr const char* kPlayerSelectKey = "UIPlayerSelect";

    std::function<void()> OnBack;
    engine::Ref<engine::GameObject> waitStartText;
    engine::Ref<engine::GameObject> ipRoot;  // the room code with its label
    engine::Ref<engine::UIText> ipText;
    engine::Ref<engine::GameObject> uiStatusPoint;
    std::string uiStatusPrefab;  // the slot widget's template
    engine::Ref<HBButton> startButton, backButton;
    std::vector<engine::Ref<UILANHostPlayerStatus>> uiStatuses;
    engine::Ref<engine::NetworkDiscovery> networkDiscovery;
    bool hadStartSelectCharacter = false;
    bool hadStartGame = false;
    int maxCount = 2;

    void Init() override;
    // Shown (both peers): the waiting view; the host follows with StartHost.
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Host: the room code and start button, a listening host for maxCount
    // players, advertised on the local network.
    void StartHost();
    // The slot widgets from the slots; on the host, the run starts once
    // every slot has a choice.
    void RefreshStatus();
    // Host, once a guest has joined: character select on both peers.
    void OnUISubmit() override;
    // Back to the lobby's menu.
    void OnUICancel() override;
    // Host: both players from their slots' choices, then the run.
    void StartGame();
    // The local client lost the host while shown.
    void OnClientDisconnect(const engine::NetworkConnectionPtr& conn);

    // The lobby object the panel follows now (nullptr before it exists).
    ILANGameNetworkReceiver* Receiver() const;

private:
    void Follow(ILANGameNetworkReceiver* receiver);
    engine::Ref<ILANGameNetworkReceiver> followed_;
    engine::ConnectionId onPlayerChange_ = 0;
    bool subscribed_ = false;
};

}  // namespace game
