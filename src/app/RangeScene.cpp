#include "app/RangeScene.h"

#include <fmt/format.h>

#include <cmath>

#include "creatures/CreatureObject.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/InputManager.h"
#include "engine/l10n/Localization.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkServer.h"
#include "engine/net/RemoteCalls.h"
#include "engine/render/Renderer.h"
#include "frame/GameManager.h"
#include "frame/GlobalConstant.h"
#include "frame/LogicManager.h"
#include "frame/ports/IUIManager.h"
#include "frame/ports/INetworkManager.h"
#include "net/KTNetworkManager.h"
#include "player/PlayerObject.h"
#include "weapons/Weapon.h"

namespace app {

using engine::Vector3;

namespace {

engine::NetworkServer* LiveServer() {
    engine::NetworkServer* s = engine::NetworkServer::Current();
    return s && s->active() ? s : nullptr;
}

// A host that listens for a network guest keeps the second player for it.
bool WaitsForGuest() {
    game::KTNetworkManager* net = game::KTNetworkManager::Instance();
    return net && net->maxConnections > 1;
}

game::LogicManager* Logic() { return game::GameManager::GetManager<game::LogicManager>(); }

}  // namespace

// --- the range's run logic ----------------------------------------------------------------------

void RangeKeeper::Start() {
    engine::InputManager& input = world().Singleton<engine::InputManager>();
    if (engine::InputPlayer* one = input.GetPlayer(0)) {
        one->AddController(input.keyboard(), true);
        one->AddController(input.mouse(), true);
        one->SetMapsEnabled(true, 0, engine::ControllerType::Keyboard);
        one->SetMapsEnabled(true, 0, engine::ControllerType::Mouse);
    }
    for (const auto& d : dummies) stands_.push_back({d ? d->transform().position() : Vector3{}, 0});
    if (game::IsNetworkGuest()) return;
    for (const auto& d : dummies)
        if (auto* c = d ? d->GetComponent<game::CreatureObject>() : nullptr) c->Init();
}

void RangeKeeper::Update() {
    if (game::IsNetworkGuest()) return;
    if (!created_) CreatePlayers();
    GiveGuestsPlayers();
    ReviveDummies();
    CoinKey();
}

void RangeKeeper::CreatePlayers() {
    // Players are spawned: they wait for the session the game always starts.
    game::LogicManager* logic = Logic();
    if (!logic || !LiveServer()) return;
    created_ = true;
    if (!logic->CreatePlayer(0, game::Character::player_alpha, game::kNoConnection, spawn1))
        engine::Log::Error("RangeKeeper: alpha could not be made");
    if (!WaitsForGuest() && !logic->CreatePlayer(1, game::Character::player_ponpon, game::kNoConnection, spawn2))
        engine::Log::Error("RangeKeeper: ponpon could not be made");
}

void RangeKeeper::GiveGuestsPlayers() {
    engine::NetworkServer* server = LiveServer();
    game::LogicManager* logic = Logic();
    if (!server || !logic || !WaitsForGuest()) return;
    std::erase_if(guests_, [&](const auto& g) {
        if (server->connections().count(g.first)) return false;
        if (engine::GameObject* go = g.second.get()) server->Destroy(*go);
        return true;
    });
    for (const auto& [id, conn] : server->connections()) {
        if (!conn || conn->isLocal() || !conn->isReady()) continue;
        bool has = false;
        for (const auto& g : guests_) has |= g.first == id;
        if (has) continue;
        engine::GameObject* go = logic->CreatePlayer(1, game::Character::player_ponpon, id, spawn2);
        guests_.emplace_back(id, engine::MakeRef(go));
        for (game::PlayerObject* p : Players())
            if (&p->gameObject() != go) p->UpdateUIView();
    }
}

void RangeKeeper::ReviveDummies() {
    const float dt = engine::Time::deltaTime();
    for (size_t i = 0; i < dummies.size() && i < stands_.size(); ++i) {
        engine::GameObject* go = dummies[i].get();
        auto* c = go ? go->GetComponent<game::CreatureObject>() : nullptr;
        if (!c || c->IsAlive()) continue;
        if ((stands_[i].deadFor += dt) < reviveDelay) continue;
        // Whole again where it stood.
        stands_[i].deadFor = 0;
        go->transform().SetPosition(stands_[i].at);
        go->SetActive(true);
        if (engine::NetworkServer* server = LiveServer()) server->Spawn(*go);
        c->Init();
    }
}

void RangeKeeper::CoinKey() {
    engine::InputManager& input = world().Singleton<engine::InputManager>();
    const engine::ControllerElement* c = input.keyboard().FindElement("C");
    if (!c || !input.keyboard().GetButtonDown(c->id)) return;
    // Coins come from the host's decision: its own players only.
    for (game::PlayerObject* p : Players())
        if (p->IsAlive() && p->hasAuthority()) p->LootCoin(coinGift, false);
}

std::vector<game::PlayerObject*> RangeKeeper::Players() const {
    std::vector<game::PlayerObject*> out;
    if (game::LogicManager* logic = Logic())
        for (const auto& slot : logic->GetPlayers())
            if (auto* p = slot ? dynamic_cast<game::PlayerObject*>(slot->Creature()) : nullptr) out.push_back(p);
    return out;
}

// --- pay pads ---------------------------------------------------------------------------------------

namespace {
const bool padCalls = engine::RegisterClientRpc("RpcPadPanels", &RangePayPad::RpcShowPanelsBody);
}  // namespace

void RangePayPad::OnInteractionStart(game::IPlayerObject& target) {
    auto* p = dynamic_cast<game::PlayerObject*>(&target);
    if (!p || !HostSide()) return;
    bool ok = false;
    if (pay == "Coin") ok = p->UseCoin(amount);
    else if (pay == "Hp") ok = p->UseHp(amount);
    else if (pay == "HpMax") ok = p->UseHpMax(amount);
    else engine::Log::Warning("RangePayPad: '{}' is no way of paying (Coin, Hp, HpMax)", pay);
    paid += ok;
}

void RangePayPad::UpdateHighlight() {
    InteractiveObject::UpdateHighlight();
    game::PlayerObject* nearest = CurrentInteractor();
    engine::GameObject* go = nearest ? &nearest->gameObject() : nullptr;
    if (isServer()) SendRpc("RpcPadPanels", go);
    else if (!isClient()) RpcShowPanelsBody(go);
}

void RangePayPad::RpcShowPanelsBody(engine::GameObject* playerGO) {
    auto* ui = game::GameManager::GetManager<game::IUIManager>();
    if (!ui) return;
    const std::string price(pay == "Hp"      ? game::GlobalConstant::KeyPanelPriceHp
                            : pay == "HpMax" ? game::GlobalConstant::KeyPanelPriceHpMax
                                             : game::GlobalConstant::KeyPanelPrice);
    const std::string tip(game::GlobalConstant::KeyPanelTip);
    auto* player = playerGO ? playerGO->GetComponent<game::PlayerObject>() : nullptr;
    if (!player) {
        ui->CloseUIPanel(price, this);
        ui->CloseUIPanel(tip, this);
        return;
    }
    ui->OpenUIPanel(price, this, InfoPosition(), amount);
    ui->OpenUIPanel(tip, this, InfoPosition() + Vector3{0, 0.7f, 0}, static_cast<game::IPlayerObject*>(player));
}

// --- the readout ------------------------------------------------------------------------------------

void RangeReadout::Start() {
    startsLink_ = world().Singleton<game::PlayerStarts>().started.Connect([this](game::PlayerObject& p) {
        if (!player_ && p.Key() == playerKey) Bind(p);
    });
}

void RangeReadout::Update() {
    if (!player_) {
        unlinks_.clear();  // the signals went with the player
        for (game::PlayerObject* p : world().FindObjectsOfType<game::PlayerObject>())
            if (p->Key() == playerKey) {
                Bind(*p);
                break;
            }
    }
    if (dirty_) Refresh();
}

void RangeReadout::OnDestroy() {
    if (auto* starts = world().FindSingleton<game::PlayerStarts>()) starts->started.Disconnect(startsLink_);
    Unbind();
}

void RangeReadout::Unbind() {
    if (player_)
        for (auto& u : unlinks_) u();
    unlinks_.clear();
    player_ = {};
}

template <class... A, class F>
static std::function<void()> Link(engine::Signal<A...>& s, F fn) {
    const engine::ConnectionId id = s.Connect(std::move(fn));
    return [&s, id] { s.Disconnect(id); };
}

void RangeReadout::Bind(game::PlayerObject& p) {
    Unbind();
    player_ = engine::MakeRef(static_cast<engine::Component*>(&p));
    shown_ = {};
    shown_.hp = p.CurrentHp();
    shown_.hpMax = p.HpMax();
    shown_.shield = p.CurrentShield();
    shown_.shieldMax = p.ShieldMax();
    shown_.energy = p.currentEnergy;
    shown_.energyMax = p.energyMax.Get();
    shown_.coins = p.Coin();
    for (const std::string& w : p.GetWeaponList()) shown_.weapons.push_back(w);
    dirty_ = true;
    unlinks_.push_back(Link(p.OnHPChanged, [this](float v, float m) { shown_.hp = v, shown_.hpMax = m, dirty_ = true; }));
    unlinks_.push_back(
        Link(p.OnShieldChanged, [this](float v, float m) { shown_.shield = v, shown_.shieldMax = m, dirty_ = true; }));
    unlinks_.push_back(
        Link(p.OnEnegryChanged, [this](float v, float m) { shown_.energy = v, shown_.energyMax = m, dirty_ = true; }));
    unlinks_.push_back(Link(p.OnCoinChanged, [this](int c) { shown_.coins = c, dirty_ = true; }));
    unlinks_.push_back(Link(p.OnAmmoChanged, [this](game::Weapon*, float v, float m) {
        if (v != shown_.ammo || m != shown_.ammoMax) shown_.ammo = v, shown_.ammoMax = m, dirty_ = true;
    }));
    unlinks_.push_back(Link(p.OnSkillUpdate, [this](float timer, float cd, int countMax, float) {
        const int charges = cd > 0 ? int(std::floor(timer / cd + 1e-4f)) : 0;
        if (charges != shown_.charges || countMax != shown_.chargesMax)
            shown_.charges = charges, shown_.chargesMax = countMax, dirty_ = true;
    }));
    unlinks_.push_back(Link(p.OnWeaponChanged, [this](const std::vector<game::Weapon*>& list) {
        shown_.weapons.clear();
        for (game::Weapon* w : list)
            if (w) shown_.weapons.push_back(w->keyName);
        dirty_ = true;
    }));
}

void RangeReadout::Refresh() {
    dirty_ = false;
    if (!player_) {
        text_ = fmt::format("{}: -", title);
    } else {
        std::string weapons;
        // A weapon's keyName is its term: shown in the player's language.
        auto& terms = world().Singleton<engine::Localization>();
        for (const std::string& w : shown_.weapons) weapons += (weapons.empty() ? "" : ", ") + terms.GetTranslation(w);
        text_ = fmt::format("{}  HP {:g}/{:g}  shield {:g}/{:g}  energy {:.1f}/{:g}  coins {}\n"
                            "ammo {:g}/{:g}  item {}/{}  weapons {}",
                            title, shown_.hp, shown_.hpMax, shown_.shield, shown_.shieldMax, shown_.energy,
                            shown_.energyMax, shown_.coins, shown_.ammo, shown_.ammoMax, shown_.charges,
                            shown_.chargesMax, weapons.empty() ? "-" : weapons);
    }
    if (auto* t = GetComponent<engine::TextRenderer>()) t->SetText(text_);
}

}  // namespace app
