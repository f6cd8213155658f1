/*
 * Runs the room panel for host and guest, from empty slots to the start of the run. StartHost
 * opens the session and advertises it; the receiver holds the player statuses, and its change
 * signal leads to RefreshStatus, which redraws the slots. On the server OnUISubmit opens character
 * select, and once no status has an unknown character RefreshStatus calls StartGame. Two flags,
 * cleared on enabling, keep these steps from running twice.
 */
#include "ui/UILANHost.h"

#include "engine/core/ComponentFields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/net/NetworkDiscovery.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "frame/GameManager.h"
#include "frame/LogicManager.h"
#include "frame/ports/IClientManager.h"
#include "frame/ports/ILANGameNetworkReceiver.h"
#include "frame/ports/INetworkManager.h"
#include "frame/ports/IUIManager.h"
#include "ui/UILANGame.h"

namespace game {

namespace {

constexpr const char* kDisconnectTerm = "menu_label_network_onDisconnect";

const auto statusFields = engine::ComponentFields<UILANHostPlayerStatus>("UILANHostPlayerStatus")
    .Ref("ready", &UILANHostPlayerStatus::ready)
    .Ref("notReady", &UILANHostPlayerStatus::notReady)
    .Ref("indexImage", &UILANHostPlayerStatus::indexImage)
    .Ref("platformImage", &UILANHostPlayerStatus::platformImage)
    .NameList("indexSprites", &UILANHostPlayerStatus::indexSprites, "look")
    .List<int>("iconPlatforms", &UILANHostPlayerStatus::iconPlatforms)
    .NameList("iconSprites", &UILANHostPlayerStatus::iconSprites, "look");

const auto hostFields = engine::ComponentFields<UILANHost>("UILANHost")
    .Ref("waitStartText", &UILANHost::waitStartText)
    .Ref("ipRoot", &UILANHost::ipRoot)
    .Ref("ipText", &UILANHost::ipText)
    .Ref("uiStatusPoint", &UILANHost::uiStatusPoint)
    .Template("uiStatusPrefab", &UILANHost::uiStatusPrefab)
    .Ref("startButton", &UILANHost::startButton)
    .Ref("backButton", &UILANHost::backButton)
    .Int("maxCount", &UILANHost::maxCount);

IUIManager* UI() { return GameManager::GetManager<IUIManager>(); }

}  // namespace

// --- a slot ------------------------------------------------------------------------------

void UILANHostPlayerStatus::Awake() {
    // Pairs the two lists by position and drops what has no partner: three platforms with two
    // sprites give two icons.
    icons.clear();
    for (size_t i = 0; i < iconPlatforms.size() && i < iconSprites.size(); ++i)
        icons.push_back({engine::RuntimePlatform(iconPlatforms[i]), iconSprites[i]});
}

void UILANHostPlayerStatus::Init(int index) {
    if (!indexImage || index < 0 || size_t(index) >= indexSprites.size()) return;
    indexImage->SetLook(indexSprites[size_t(index)]);
    indexImage->SetNativeSize();
}

void UILANHostPlayerStatus::Setup(engine::RuntimePlatform platform) {
    if (ready) ready->SetActive(true);
    if (notReady) notReady->SetActive(false);
    for (const PlatformIcon& icon : icons) {
        if (icon.platform != platform) continue;
        if (platformImage) {
            platformImage->SetLook(icon.sprite);
            platformImage->SetNativeSize();
        }
        return;
    }
}

void UILANHostPlayerStatus::Reset() {
    if (ready) ready->SetActive(false);
    if (notReady) notReady->SetActive(true);
}

// --- the panel ------------------------------------------------------------------------------

ILANGameNetworkReceiver* UILANHost::Receiver() const { return ILANGameNetworkReceiver::Instance(); }

void UILANHost::Init() {
    UIBase::Init();
    engine::Ref<UILANHost> self = engine::MakeRef(this);
    if (startButton) {
        startButton->OnClick.AddListener([self] {
            if (self) self->OnUISubmit();
        });
        startButton->OnEnter.AddListener([self] {
            if (self && self->startButton) self->startButton->SetHighlighted(true);
        });
    }
    if (backButton)
        backButton->OnClick.AddListener([self] {
            if (self) self->OnUICancel();
        });
    // Takes the nearest ancestor's discovery, starting at the parent. If none has one the ref
    // stays null, and StartHost then hosts without advertising.
    for (engine::Transform* p = transform().parent(); p && !networkDiscovery; p = p->parent())
        networkDiscovery = engine::MakeRef(p->gameObject().GetComponent<engine::NetworkDiscovery>());
    const engine::Template* t = uiStatusPrefab.empty() ? nullptr : world().FindTemplate(uiStatusPrefab);
    if (!t) engine::Log::Error("UILANHost: no slot template '{}'", uiStatusPrefab);
    uiStatuses.clear();
    for (int i = 0; t && uiStatusPoint && i < maxCount; ++i) {
        engine::GameObject* go = world().Instantiate(*t, uiStatusPoint.get());
        if (!go) continue;
        // The count includes the new slot, so count - 2 puts it just before the last child. With A
        // and B already there the count is 3 and the slot goes to 1, giving A, slot, B; the next
        // goes to 2, after the first. The point must hold a child beforehand, or the index is
        // negative.
        const size_t children = uiStatusPoint->transform().childCount();
        go->transform().SetSiblingIndex(int(children) - 2);
        go->transform().SetLocalScale({1, 1, 1});
        auto* status = go->GetComponent<UILANHostPlayerStatus>();
        if (!status) continue;
        status->Init(i);
        uiStatuses.push_back(engine::MakeRef(status));
    }
}

void UILANHost::OnEnable() {
    UIBase::OnEnable();
    if (INetworkManager* net = INetworkManager::Instance())
        net->OnClientDisconnectEvent.Add(this, &UILANHost::OnClientDisconnect);
    subscribed_ = true;
    // Cleared on each showing, or a room opened again could neither open character select nor
    // start its run.
    hadStartSelectCharacter = false;
    hadStartGame = false;
    Follow(Receiver());
    RefreshStatus();
    // This is the guest's view, waiting text alone; StartHost reverses these three for the host.
    if (startButton) startButton->gameObject().SetActive(false);
    if (ipRoot) ipRoot->SetActive(false);
    if (waitStartText) waitStartText->SetActive(true);
}

void UILANHost::OnDisable() {
    UIBase::OnDisable();
    if (INetworkManager* net = INetworkManager::Instance())
        net->OnClientDisconnectEvent.Remove(this, &UILANHost::OnClientDisconnect);
    subscribed_ = false;
    Follow(nullptr);
    if (networkDiscovery) networkDiscovery->StopDiscovery();
}

void UILANHost::Follow(ILANGameNetworkReceiver* receiver) {
    if (followed_.get() == receiver && (receiver == nullptr || onPlayerChange_)) return;
    // A destroyed receiver reads as null here, so just a live one is disconnected; 0 then marks no
    // connection.
    if (ILANGameNetworkReceiver* old = followed_.get(); old && onPlayerChange_) old->OnPlayerChange.Disconnect(onPlayerChange_);
    onPlayerChange_ = 0;
    followed_ = engine::MakeRef(receiver);
    if (!receiver) return;
    engine::Ref<UILANHost> self = engine::MakeRef(this);
    onPlayerChange_ = receiver->OnPlayerChange.Connect([self] {
        if (self) self->RefreshStatus();
    });
}

void UILANHost::StartHost() {
    if (startButton) startButton->gameObject().SetActive(true);
    const std::string code = UILANGame::GetLocalIpCode();
    if (ipRoot) ipRoot->SetActive(true);
    if (ipText) ipText->SetText(code);
    if (waitStartText) waitStartText->SetActive(false);
    engine::Log::Info("Lobby: room code {}", code);
    // The receiver is given the player count before the session opens, so it is ready when the
    // first player connects.
    if (ILANGameNetworkReceiver* r = Receiver()) r->SetupHost(maxCount);
    INetworkManager* net = INetworkManager::Instance();
    if (!net || !net->StartLocalHost(maxCount)) {
        engine::Log::Error("Lobby: the host did not start");
        return;
    }
    if (networkDiscovery) {
        // Searchers ask on discoveryPort; the reply offers advertisedPort, which is read after the
        // start because it belongs to the running session.
        networkDiscovery->discoveryPort = LobbyNetwork::discoveryPort;
        networkDiscovery->advertisedPort = net->SessionPort();
        if (!networkDiscovery->AdvertiseServer())
            engine::Log::Error("Lobby: can't advertise the host on UDP port {}", LobbyNetwork::discoveryPort);
    }
}

void UILANHost::RefreshStatus() {
    ILANGameNetworkReceiver* r = Receiver();
    if (!r) {
        for (auto& s : uiStatuses)
            if (s) s->Reset();
        return;
    }
    const std::vector<PlayerStatus>& statuses = r->playerStatuses();
    for (size_t i = 0; i < uiStatuses.size() && i < statuses.size(); ++i) {
        if (!uiStatuses[i]) continue;
        if (statuses[i].isReady) uiStatuses[i]->Setup(statuses[i].platform);
        else uiStatuses[i]->Reset();
    }
    // Guests just draw. The empty list is stopped here because the loop below would find no
    // unknown character in it and start a run without players.
    if (!IsNetworkServer() || statuses.empty()) return;
    for (const PlayerStatus& s : statuses)
        if (s.selectCharacter == Character::unknown) return;
    StartGame();
}

void UILANHost::Update() {
    ILANGameNetworkReceiver* r = Receiver();
    // The receiver may appear or be replaced after OnEnable; refreshing at once catches changes
    // made before the handler was connected.
    if (r != followed_.get()) {
        Follow(r);
        RefreshStatus();
    }
    const bool ready = r && r->IsReady();
    if (hadStartSelectCharacter) {
        if (!ready) {
            engine::Log::Info("Lobby: the guest has gone; character select closes");
            if (IUIManager* ui = UI()) ui->CloseUIWindow(kPlayerSelectKey);
            hadStartSelectCharacter = false;
        }
    } else if (startButton) {
        startButton->SetDisable(!ready);
    }
}

void UILANHost::OnUISubmit() {
    UIBase::OnUISubmit();
    ILANGameNetworkReceiver* r = Receiver();
    // A guest's submit also lands here and is dropped, as is a second one while character select
    // is open.
    if (!IsNetworkServer() || !r || !r->IsReady() || hadStartSelectCharacter) return;
    if (startButton) startButton->Pressed();
    hadStartSelectCharacter = true;
    // Old choices must be wiped before selecting starts, or RefreshStatus could find every
    // character known and start the run with them.
    r->ResetCharacter();
    if (IClientManager* client = IClientManager::Instance()) client->RpcOpenPlayerSelect();
}

void UILANHost::OnUICancel() {
    UIBase::OnUICancel();
    if (IUIManager* ui = UI()) ui->CloseUIWindow(kPlayerSelectKey);
    // Hidden before OnBack: OnDisable removes the disconnect handler first, so when OnBack leads
    // to ShowMenu and the session stops, the panel does not report its own stop.
    gameObject().SetActive(false);
    if (OnBack) OnBack();
}

void UILANHost::StartGame() {
    if (hadStartGame) return;
    // Set before players are created, since a change of the list can lead through RefreshStatus
    // back to this method.
    hadStartGame = true;
    auto* logic = GameManager::GetManager<LogicManager>();
    ILANGameNetworkReceiver* r = Receiver();
    if (!logic || !r) return;
    // Copied: creating a player may change the list.
    const std::vector<PlayerStatus> statuses = r->playerStatuses();
    // List position i serves as player id and connection key alike: entry 0 becomes player 0 with
    // ConnectionOf(0).
    for (size_t i = 0; i < statuses.size(); ++i) {
        // The slot's choice, never its highlight: a pointer resting on
        // another card after the pick moves only the highlight.
        logic->CreatePlayer(int(i), statuses[i].selectCharacter, r->ConnectionOf(int(i)));
    }
    engine::Log::Info("Lobby: both players have chosen; the run starts");
    logic->PrepairGame();
    logic->RestartGame();
}

void UILANHost::OnClientDisconnect(const engine::NetworkConnectionPtr&) {
    IUIManager* ui = UI();
    // With no manager to show the message the panel leaves at once; otherwise it waits for the
    // message's callback.
    if (!ui) return OnUICancel();
    engine::Ref<UILANHost> self = engine::MakeRef(this);
    ui->OpenMessageWindow(kDisconnectTerm, "", [self] {
        if (self) self->OnUICancel();
    });
}

}  // namespace game
