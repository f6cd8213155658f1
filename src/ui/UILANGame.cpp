/*
 * Switches the lobby between its menu, host and join panels and keeps the selection among the
 * menu's buttons. Init ties clicks to the same methods the keys use, so both kinds of input end in
 * Select, OnUISubmit or OnUICancel. ShowMenu is the common reset, run at Start and from either
 * panel's OnBack: it stops the session, hides both panels and selects the first button.
 */
#include "ui/UILANGame.h"

#include <algorithm>

#include "engine/core/ComponentFields.h"
#include "engine/core/GameObject.h"
#include "engine/net/NetworkDiscovery.h"
#include "engine/net/NetworkTransport.h"
#include "frame/GameManager.h"
#include "frame/LogicManager.h"
#include "frame/ports/INetworkManager.h"
#include "frame/services/SceneTransition.h"
#include "ui/UILANHost.h"
#include "ui/UILANJoin.h"

namespace game {

uint16_t LobbyNetwork::discoveryPort = engine::NetworkDiscovery::kDefaultDiscoveryPort;
std::string LobbyNetwork::searchAddress = "127.0.0.1";

namespace {

const auto fields = engine::ComponentFields<UILANGame>("UILANGame")
    .RefList("buttons", &UILANGame::buttons)
    .Ref("menuPanel", &UILANGame::menuPanel)
    .Ref("hostPanel", &UILANGame::hostPanel)
    .Ref("joinPanel", &UILANGame::joinPanel)
    .Ref("backButton", &UILANGame::backButton);

}  // namespace

std::string UILANGame::GetLocalIpCode() { return IpToCode(engine::NetworkAddress::LocalIPv4()); }

void UILANGame::Init() {
    UIBase::Init();
    engine::Ref<UILANGame> self = engine::MakeRef(this);
    for (size_t i = 0; i < buttons.size(); ++i) {
        HBButton* b = buttons[i].get();
        if (!b) continue;
        // Null buttons are skipped but keep their place, so an index still matches ButtonIndex.
        b->SetIndex(int(i));
        b->OnClick.AddListener([self, i] {
            if (!self) return;
            // Selected first, because OnUISubmit acts on index and not on the button clicked.
            self->Select(int(i));
            self->OnUISubmit();
        });
        b->OnEnter.AddListener([self, i] {
            if (self) self->Select(int(i));
        });
    }
    if (backButton)
        backButton->OnClick.AddListener([self] {
            if (self) self->OnUICancel();
        });
    if (hostPanel)
        hostPanel->OnBack = [self] {
            if (self) self->ShowMenu();
        };
    if (joinPanel) {
        joinPanel->OnBack = [self] {
            if (self) self->ShowMenu();
        };
        joinPanel->OnJoin = [self] {
            // Shown without StartHost: the guest sees the slots and the waiting text, with no
            // start button or room code.
            if (self && self->hostPanel) self->hostPanel->gameObject().SetActive(true);
        };
    }
}

void UILANGame::Start() { ShowMenu(); }

void UILANGame::ShowMenu() {
    if (SceneTransition* fade = SceneTransition::Instance()) fade->ClearFading();
    if (INetworkManager* net = INetworkManager::Instance()) {
        // A host runs a server and a client, so both sides are stopped; a guest has just the
        // client.
        net->StopHostSide();
        net->StopClientSide();
    }
    if (menuPanel) menuPanel->SetActive(true);
    if (hostPanel) hostPanel->gameObject().SetActive(false);
    if (joinPanel) joinPanel->gameObject().SetActive(false);
    Select(0);
}

void UILANGame::Select(int newIndex) {
    if (buttons.empty()) return;
    // The ends stop rather than wrap: with two buttons, index 1 plus 1 is 2 and is clamped back to
    // 1.
    index = std::clamp(newIndex, 0, int(buttons.size()) - 1);
    for (size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i]) buttons[i]->SetHighlighted(int(i) == index);
}

void UILANGame::OnUIHorizontal(bool isPositive) {
    if (!TimeControl(true)) return;
    Select(index + (isPositive ? 1 : -1));
}

void UILANGame::OnUISubmit() {
    if (!TimeControl(false)) return;
    if (index < 0 || size_t(index) >= buttons.size() || !buttons[size_t(index)]) return;
    buttons[size_t(index)]->Pressed();
    if (index == Join) {
        if (menuPanel) menuPanel->SetActive(false);
        if (joinPanel) joinPanel->gameObject().SetActive(true);
    } else if (index == Host) {
        if (menuPanel) menuPanel->SetActive(false);
        if (hostPanel) {
            // Activated before StartHost, because the panel's OnEnable hides the start button and
            // room code that StartHost then shows.
            hostPanel->gameObject().SetActive(true);
            hostPanel->StartHost();
        }
    }
}

void UILANGame::OnUICancel() {
    if (auto* logic = GameManager::GetManager<LogicManager>()) logic->BackToBasement();
}

}  // namespace game
