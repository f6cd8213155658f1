/*
 * Runs the weapon range: a keeper creates the players, revives dummies and hands out coins, while
 * card spots and pay pads work on their own. Decisions are made on the host, and a guest leaves
 * the update early, after the parts that every peer does for itself. Work that needs the session
 * polls LiveServer each frame until it is there, then sets a flag so that it happens once. Pay
 * pads send their panel state from the server by a remote call.
 */
#include "app/RangeScene.h"

#include "creatures/CreatureObject.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "app/LocalInput.h"
#include "app/Session.h"
#include "engine/input/InputManager.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkServer.h"
#include "engine/net/RemoteCalls.h"
#include "frame/GameManager.h"
#include "frame/GlobalConstant.h"
#include "frame/LogicManager.h"
#include "frame/ports/IClientManager.h"
#include "frame/ports/IUIManager.h"
#include "loot/LootManager.h"
#include "frame/ports/INetworkManager.h"
#include "hud/UIBossHp.h"
#include "net/KTNetworkManager.h"
#include "player/PlayerObject.h"
#include "weapons/Weapon.h"

namespace app {

using engine::Vector3;

namespace {

// Looked up anew at each use and may be null, so callers check it first.
game::LogicManager* Logic() { return game::GameManager::GetManager<game::LogicManager>(); }

}  // namespace

// --- the range's run logic ----------------------------------------------------------------------

void RangeKeeper::Start() {
    // Stands before the guest check because a guest also needs its own keyboard and mouse.
    GiveKeyboardAndMouseToPlayerOne(world().Singleton<engine::InputManager>());
    // An empty reference still gets an entry, at the origin, so that stands_ and dummies share the
    // same indexes.
    for (const auto& d : dummies) stands_.push_back({d ? d->transform().position() : Vector3{}, 0});
    if (game::IsNetworkGuest()) return;
    for (const auto& d : dummies)
        if (auto* c = d ? d->GetComponent<game::CreatureObject>() : nullptr) c->Init();
}

// Bars are shown on every peer; all that follows the guest check is the host's. Players come
// before the coin key, which pays those that exist.
void RangeKeeper::Update() {
    ShowDummyBars();
    if (game::IsNetworkGuest()) return;
    if (!created_) CreatePlayers();
    GiveGuestsPlayers();
    ReviveDummies();
    CoinKey();
}

void RangeKeeper::CreatePlayers() {
    // Players are spawned: they wait for the session the game always starts.
    game::LogicManager* logic = Logic();
    // Nothing is marked yet, so the next frame tries again.
    if (!logic || !LiveServer()) return;
    // Set before the creation, so a player that could not be made is logged once and not tried
    // again each frame.
    created_ = true;
    if (!logic->CreatePlayer(0, game::Character::player_alpha, game::kNoConnection, spawn1))
        engine::Log::Error("RangeKeeper: alpha could not be made");
    if (!WaitsForGuest() && !logic->CreatePlayer(1, game::Character::player_ponpon, game::kNoConnection, spawn2))
        engine::Log::Error("RangeKeeper: ponpon could not be made");
}

// Compares guests_ with the server's connections each frame: entries whose connection is gone lose
// their player, then ready connections without an entry get one. The removal goes first, so a
// leaver's player is destroyed before newcomers are served.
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
        // The host's own connection is local and has its player from CreatePlayers; a guest still
        // joining is picked up in a later frame.
        if (!conn || conn->isLocal() || !conn->isReady()) continue;
        bool has = false;
        for (const auto& g : guests_) has |= g.first == id;
        if (has) continue;
        engine::GameObject* go = logic->CreatePlayer(1, game::Character::player_ponpon, id, spawn2);
        // The entry is kept even if no player came back, so each connection gets one attempt.
        guests_.emplace_back(id, engine::MakeRef(go));
        for (game::PlayerObject* p : Players())
            if (&p->gameObject() != go) p->UpdateUIView();
    }
}

void RangeKeeper::ReviveDummies() {
    const float dt = engine::Time::deltaTime();
    // Both sizes are checked because stands_ is filled once in Start, while dummies is a public
    // list that may change later.
    for (size_t i = 0; i < dummies.size() && i < stands_.size(); ++i) {
        engine::GameObject* go = dummies[i].get();
        auto* c = go ? go->GetComponent<game::CreatureObject>() : nullptr;
        if (!c || c->IsAlive()) continue;
        // Time adds up only while the dummy is dead. With a delay of 3 and frames of 0.5 seconds,
        // five frames reach 2.5 and go on waiting; the sixth reaches 3 and revives it.
        if ((stands_[i].deadFor += dt) < reviveDelay) continue;
        // Whole again where it stood.
        stands_[i].deadFor = 0;
        // Moved before it is activated and spawned, so it does not reappear where it died.
        go->transform().SetPosition(stands_[i].at);
        go->SetActive(true);
        if (engine::NetworkServer* server = LiveServer()) server->Spawn(*go);
        c->Init();
    }
}

void RangeKeeper::ShowDummyBars() {
    // Keeps one slot per dummy; added slots start empty and get their bar below.
    bars_.resize(dummies.size());
    for (size_t i = 0; i < dummies.size(); ++i) {
        engine::GameObject* go = dummies[i].get();
        auto* addon = go ? go->GetComponent<game::HpBarAddon>() : nullptr;
        auto* c = go ? go->GetComponent<game::CreatureObject>() : nullptr;
        // A bar goes with its dummy's death; the dummy's return brings a new one.
        if (addon && c && c->IsAlive() && !bars_[i]) bars_[i] = engine::MakeRef(addon->Active());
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

// Slots without a PlayerObject are left out, so a position in the result need not be the slot's
// number. The pointers are not owned and are meant for use at once.
std::vector<game::PlayerObject*> RangeKeeper::Players() const {
    std::vector<game::PlayerObject*> out;
    if (game::LogicManager* logic = Logic())
        for (const auto& slot : logic->GetPlayers())
            if (auto* p = slot ? dynamic_cast<game::PlayerObject*>(slot->Creature()) : nullptr) out.push_back(p);
    return out;
}

// --- card spots ---------------------------------------------------------------------------------

void RangeCardSpot::Update() {
    if (done_ || game::IsNetworkGuest() || !LiveServer()) return;
    // One attempt per spot, even if no card can be made.
    done_ = true;
    auto* loot = game::GameManager::GetManager<game::LootManager>();
    engine::GameObject* go = loot ? loot->GenerateChestWeaponBuffItem(card) : nullptr;
    if (!go) return;  // logged by the loot service
    laid = engine::MakeRef(go);
    const Vector3 at = transform().position();
    // With a client manager the position goes out as a remote call, so that peers place the card
    // too; without one it is set here.
    if (game::IClientManager* client = game::IClientManager::Instance())
        client->RpcSetPosition(go, at);
    else
        go->transform().SetPosition(at);
}

// --- pay pads ---------------------------------------------------------------------------------------

namespace {
// The name must equal the one UpdateHighlight sends.
const bool padCalls = engine::RegisterClientRpc("RpcPadPanels", &RangePayPad::RpcShowPanelsBody);
}  // namespace

// Charges on the host alone. The player's own method decides whether the price can be paid, and a
// refusal leaves the count as it was.
void RangePayPad::OnInteractionStart(game::IPlayerObject& target) {
    auto* p = dynamic_cast<game::PlayerObject*>(&target);
    if (!p || !HostSide()) return;
    bool ok = false;
    if (pay == "Coin") ok = p->UseCoin(amount);
    else if (pay == "Hp") ok = p->UseHp(amount);
    else if (pay == "HpMax") ok = p->UseHpMax(amount);
    else engine::Log::Warning("RangePayPad: '{}' is no way of paying (Coin, Hp, HpMax)", pay);
    // The bool adds 1 for a payment taken and 0 otherwise.
    paid += ok;
}

// Three cases: a server sends the call to its clients, a pure client does nothing and waits for
// that call, and a pad with neither role shows the panels directly.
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
    // Any other text than the two health kinds gets the plain price panel.
    const std::string price(pay == "Hp"      ? game::GlobalConstant::KeyPanelPriceHp
                            : pay == "HpMax" ? game::GlobalConstant::KeyPanelPriceHpMax
                                             : game::GlobalConstant::KeyPanelPrice);
    const std::string tip(game::GlobalConstant::KeyPanelTip);
    auto* player = playerGO ? playerGO->GetComponent<game::PlayerObject>() : nullptr;
    if (!player) {
        // Both panels are opened and closed with this pad as the key, so other pads' panels stay.
        ui->CloseUIPanel(price, this);
        ui->CloseUIPanel(tip, this);
        return;
    }
    ui->OpenUIPanel(price, this, InfoPosition(), amount);
    // The hint sits 0.7 above the price: with the price at height 1, the hint is at 1.7.
    ui->OpenUIPanel(tip, this, InfoPosition() + Vector3{0, 0.7f, 0}, static_cast<game::IPlayerObject*>(player));
}

}  // namespace app
