/*
 * Runs the join panel's two pages over one navigation list: buttons holds the page shown, index
 * the selected entry and roomIndex the chosen host. Hosts arrive through the discovery callback
 * into discoveredServers, whose order is that of the room buttons, so one number addresses both.
 * Navigation, click and hover go through Select, and a submit acts on the selected button. Joining
 * sets tryJoining, which holds back further submits until the network manager reports a
 * connection, which hides the panel, or a failure, which empties the list and searches again. Init
 * has to come first, as it finds the discovery component and builds the room buttons.
 */
#include "ui/UILANJoin.h"

#include <algorithm>

#include "engine/core/ComponentFields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/net/NetworkTransport.h"
#include "engine/ui/UIText.h"
#include "frame/GameManager.h"
#include "frame/ports/INetworkManager.h"
#include "frame/ports/IUIManager.h"
#include "ui/UILANGame.h"
#include "ui/UILANJoinIPInput.h"

namespace game {

namespace {

const auto roomFields = engine::ComponentFields<UILANJoinRoomInfo>("UILANJoinRoomInfo")
    .Inherits<HBButton>()
    .Ref("infoText", &UILANJoinRoomInfo::infoText);

const auto joinFields = engine::ComponentFields<UILANJoin>("UILANJoin")
    .Ref("searchPanel", &UILANJoin::searchPanel)
    .Ref("ipPanel", &UILANJoin::ipPanel)
    .Ref("roomButtonPoint", &UILANJoin::roomButtonPoint)
    .Template("roomButtonPrefab", &UILANJoin::roomButtonPrefab)
    .Ref("joinButton", &UILANJoin::joinButton)
    .Ref("ipButton", &UILANJoin::ipButton)
    .Ref("ipInput", &UILANJoin::ipInput)
    .Ref("backButton", &UILANJoin::backButton);

void Message(const char* term) {
    if (auto* ui = GameManager::GetManager<IUIManager>()) ui->OpenMessageWindow(term, "", nullptr);
}

}  // namespace

// --- a room button ---------------------------------------------------------------------------

void UILANJoinRoomInfo::SetupRoom(const std::string& text) {
    IsReady = true;
    if (infoText) infoText->SetText(text);
}

void UILANJoinRoomInfo::ResetRoom() {
    IsReady = false;
    if (infoText) infoText->SetText("");
}

// --- the panel ---------------------------------------------------------------------------------

void UILANJoin::Init() {
    UIBase::Init();
    engine::Ref<UILANJoin> self = engine::MakeRef(this);
    // Walks up from the parent and stops at the nearest discovery component; the panel's own
    // object is not looked at. Without one a typed address can still be joined, since StartSearch
    // and OnDisable check for null.
    for (engine::Transform* p = transform().parent(); p && !networkDiscovery; p = p->parent())
        networkDiscovery = engine::MakeRef(p->gameObject().GetComponent<engine::NetworkDiscovery>());
    if (networkDiscovery)
        onFound_ = networkDiscovery->OnServerFound.Connect([self](const engine::ServerResponse& r) {
            if (self) self->OnServerFound(r);
        });
    else
        engine::Log::Error("UILANJoin: no discovery among the panel's parents");
    if (backButton)
        backButton->OnClick.AddListener([self] {
            if (self) self->OnUICancel();
        });
    const engine::Template* t = roomButtonPrefab.empty() ? nullptr : world().FindTemplate(roomButtonPrefab);
    if (!t) engine::Log::Error("UILANJoin: no room button template '{}'", roomButtonPrefab);
    roomInfos.clear();
    for (int i = 0; t && roomButtonPoint && i < kRoomButtons; ++i) {
        engine::GameObject* go = world().Instantiate(*t, roomButtonPoint.get());
        if (!go) continue;
        // Moves the new button to the last place but one, so the child that was last under the
        // point stays last and the rooms stand before it in creation order.
        go->transform().SetSiblingIndex(int(roomButtonPoint->transform().childCount()) - 2);
        go->transform().SetLocalScale({1, 1, 1});
        if (auto* room = go->GetComponent<UILANJoinRoomInfo>()) {
            room->ResetRoom();
            roomInfos.push_back(engine::MakeRef(room));
        }
    }
    // A click selects the button and submits; entering selects it.
    std::vector<HBButton*> all;
    for (auto& r : roomInfos) all.push_back(r.get());
    all.push_back(joinButton.get());
    all.push_back(ipButton.get());
    all.push_back(ipInput.get());
    for (HBButton* b : all) {
        if (!b) continue;
        engine::Ref<HBButton> button = engine::MakeRef(b);
        // Looks the position up when the event comes, because buttons is rebuilt on a page change:
        // with four rooms the join button is 4 on the search page and 1 on the address page. A
        // button that is not on the current page gives -1 and is ignored.
        auto at = [self, button]() -> int {
            if (!self) return -1;
            for (size_t i = 0; i < self->buttons.size(); ++i)
                if (self->buttons[i].get() == button.get()) return int(i);
            return -1;
        };
        b->OnClick.AddListener([self, at] {
            if (!self) return;
            if (int i = at(); i >= 0) {
                self->Select(i);
                self->OnUISubmit();
            }
        });
        b->OnEnter.AddListener([self, at] {
            if (!self) return;
            if (int i = at(); i >= 0) self->Select(i);
        });
    }
}

void UILANJoin::OnEnable() {
    UIBase::OnEnable();
    if (INetworkManager* net = INetworkManager::Instance()) {
        net->OnClientConnectEvent.Add(this, &UILANJoin::OnClientConnect);
        net->OnClientDisconnectEvent.Add(this, &UILANJoin::OnClientDisconnect);
    }
    // Hiding the panel removes the handlers that clear this flag, so an attempt cut short could
    // leave it set and block submits.
    tryJoining = false;
    OpenSearchPage();
    StartSearch();
}

void UILANJoin::OnDisable() {
    UIBase::OnDisable();
    if (INetworkManager* net = INetworkManager::Instance()) {
        net->OnClientConnectEvent.Remove(this, &UILANJoin::OnClientConnect);
        net->OnClientDisconnectEvent.Remove(this, &UILANJoin::OnClientDisconnect);
    }
    if (networkDiscovery) networkDiscovery->StopDiscovery();
}

void UILANJoin::StartSearch() {
    if (!networkDiscovery) return;
    networkDiscovery->StopDiscovery();
    networkDiscovery->searchAddress = LobbyNetwork::searchAddress;
    networkDiscovery->discoveryPort = LobbyNetwork::discoveryPort;
    engine::Log::Info("Lobby: searching on {}:{}", networkDiscovery->searchAddress, networkDiscovery->discoveryPort);
    if (!networkDiscovery->StartDiscovery()) engine::Log::Error("Lobby: the search did not start");
}

void UILANJoin::OpenSearchPage() {
    isIpPage = false;
    if (searchPanel) searchPanel->SetActive(true);
    if (ipPanel) ipPanel->SetActive(false);
    buttons.clear();
    // Rooms go in first so that a room's position in buttons equals its number in roomInfos;
    // OnUISubmit passes index straight to ChooseRoom on that ground.
    for (auto& r : roomInfos) buttons.push_back(engine::MakeRef<HBButton>(r.get()));
    buttons.push_back(joinButton);
    buttons.push_back(ipButton);
    // The address field is no longer in buttons, so UpdateHighlights would not reach it; cleared
    // by hand, it gives up the keyboard.
    if (ipInput) ipInput->SetHighlighted(false);
    discoveredServers.clear();
    RefreshRooms();
    // The join button is last but one: with four rooms the list has six entries and 4 is selected.
    Select(int(buttons.size()) - 2);
}

void UILANJoin::OpenIpPage() {
    isIpPage = true;
    if (searchPanel) searchPanel->SetActive(false);
    if (ipPanel) ipPanel->SetActive(true);
    for (auto& r : roomInfos)
        if (r) r->SetHighlighted(false);
    buttons.clear();
    buttons.push_back(engine::MakeRef<HBButton>(ipInput.get()));
    buttons.push_back(joinButton);
    buttons.push_back(ipButton);
    Select(0);
}

void UILANJoin::OnServerFound(const engine::ServerResponse& response) {
    // Repeated answers from one host are dropped by id, so the first one stays. Hosts past the
    // fourth are kept but have no button.
    for (const auto& known : discoveredServers)
        if (known.serverId == response.serverId) return;
    if (discoveredServers.size() >= kMaxFoundHosts) return;
    discoveredServers.push_back(response);
    RefreshRooms();
    // The first host found is chosen at once, so a submit on the preselected join button joins it
    // without a visit to the list.
    if (roomIndex == -1) ChooseRoom(0);
}

void UILANJoin::RefreshRooms() {
    for (size_t i = 0; i < roomInfos.size(); ++i) {
        if (!roomInfos[i]) continue;
        if (i < discoveredServers.size()) roomInfos[i]->SetupRoom(discoveredServers[i].endPoint);
        else roomInfos[i]->ResetRoom();
    }
    // A choice past the end of the list is dropped; after the list is cleared this holds for
    // whatever was chosen.
    if (roomIndex >= int(discoveredServers.size())) roomIndex = -1;
    UpdateHighlights();
}

bool UILANJoin::ChooseRoom(int i) {
    // -1 is let through to mean no host; other numbers need an existing button that is ready.
    if (i != -1 && (i < 0 || size_t(i) >= roomInfos.size() || !roomInfos[size_t(i)] || !roomInfos[size_t(i)]->IsReady))
        return false;
    roomIndex = i;
    UpdateHighlights();
    return true;
}

void UILANJoin::UpdateHighlights() {
    HBButton* current = index >= 0 && size_t(index) < buttons.size() ? buttons[size_t(index)].get() : nullptr;
    for (auto& b : buttons)
        if (b) b->SetHighlighted(b.get() == current);
    // The chosen room stays lit along with the selected button, so the player sees which host the
    // join button stands for.
    if (!isIpPage && roomIndex >= 0 && size_t(roomIndex) < roomInfos.size() && roomInfos[size_t(roomIndex)])
        roomInfos[size_t(roomIndex)]->SetHighlighted(true);
}

void UILANJoin::Select(int newIndex) {
    if (buttons.empty()) return;
    index = std::clamp(newIndex, 0, int(buttons.size()) - 1);
    UpdateHighlights();
}

void UILANJoin::OnUIVertical(bool isPositive) {
    if (!TimeControl(true)) return;
    // Positive is up, towards index 0. Select clamps, so the list does not wrap: down from 5 of
    // six entries asks for 6 and stays at 5.
    Select(index + (isPositive ? -1 : 1));
}

std::string UILANJoin::TypedAddress() const { return ipInput ? ipInput->Text() : std::string(); }

void UILANJoin::OnUISubmit() {
    UIBase::OnUISubmit();
    if (tryJoining || !TimeControl(false)) return;
    HBButton* current = index >= 0 && size_t(index) < buttons.size() ? buttons[size_t(index)].get() : nullptr;
    if (!current) return;
    if (current == joinButton.get()) return Join();
    if (current == ipButton.get()) {
        if (isIpPage) OpenSearchPage();
        else OpenIpPage();
        if (ipButton) ipButton->Pressed();
        return;
    }
    // An empty room button makes ChooseRoom fail and the selection stays; otherwise it moves to
    // the join button, so the next submit joins.
    if (!isIpPage && ChooseRoom(index)) {
        for (size_t i = 0; i < buttons.size(); ++i)
            if (buttons[i].get() == joinButton.get()) Select(int(i));
    }
}

void UILANJoin::Join() {
    INetworkManager* net = INetworkManager::Instance();
    std::string address;
    if (isIpPage) {
        const std::string typed = TypedAddress();
        if (!engine::NetworkAddress::IsIPv4(typed)) {
            engine::Log::Info("Lobby: '{}' is no IPv4 address", typed);
            Message(kIpWrongTerm);
            return;
        }
        address = "tcp4://" + UILANGame::CodeToIp(typed) + ":" + std::to_string(net ? net->SessionPort() : 7777);
    } else {
        if (roomIndex < 0 || size_t(roomIndex) >= discoveredServers.size()) return;
        address = discoveredServers[size_t(roomIndex)].uri;
    }
    engine::Log::Info("Lobby: joining {}", address);
    if (index >= 0 && size_t(index) < buttons.size() && buttons[size_t(index)]) buttons[size_t(index)]->Pressed();
    // Set before the call, so that a result reported from within JoinAddress is not overwritten
    // afterwards. A refused start or a missing manager takes the same path as a lost connection,
    // which clears the flag again.
    tryJoining = true;
    if (!net || !net->JoinAddress(address)) OnClientDisconnect(nullptr);
}

void UILANJoin::OnUICancel() {
    UIBase::OnUICancel();
    gameObject().SetActive(false);
    if (OnBack) OnBack();
}

void UILANJoin::OnClientConnect(const engine::NetworkConnectionPtr&) {
    tryJoining = false;
    gameObject().SetActive(false);
    if (OnJoin) OnJoin();
}

void UILANJoin::OnClientDisconnect(const engine::NetworkConnectionPtr&) {
    if (joinButton) joinButton->Reset();
    tryJoining = false;
    discoveredServers.clear();
    RefreshRooms();
    engine::Log::Info("Lobby: the connection failed; searching again");
    Message(kCantConnectTerm);
    StartSearch();
}

}  // namespace game
