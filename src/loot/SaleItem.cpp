/*
 * Shows goods with their price, takes the payment and hands the goods over once. OnInteraction
 * starts a purchase: coin and health prices are taken there and set reserved_, while a core price
 * is recorded in corePayments_ and charged on the buyer's device. Both ways go on through
 * SendBuyCommand to BuyCommand, which checks the reservation or the record before it calls Sell.
 * Highlighting runs beside this, with UpdateHighlight sending position and price to the peers'
 * panels.
 */
#include "loot/SaleItem.h"

#include <algorithm>

#include "engine/core/ComponentFields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/net/NetworkServer.h"
#include "engine/net/RemoteCalls.h"
#include "frame/DataManager.h"
#include "frame/GameManager.h"
#include "frame/GlobalConstant.h"
#include "frame/LogicManager.h"
#include "frame/TextRead.h"
#include "frame/events/EventDispatcher.h"
#include "frame/events/GameEvents.h"
#include "frame/ports/IClientManager.h"
#include "frame/ports/INetworkManager.h"
#include "frame/ports/IUIManager.h"
#include "level/LevelManager.h"
#include "loot/ConsumableItem.h"
#include "loot/PetItem.h"
#include "net/ClientManager.h"
#include "player/PlayerObject.h"
#include "weapons/Weapon.h"

namespace game {
namespace {

const bool registered = [] {
    // The same strings appear in the SendRpc, SendTarget and SendWeaponPanel calls and have to
    // match them.
    engine::RegisterClientRpc("RpcUpdateHighlight", &SaleItem::RpcUpdateHighlightBody);
    engine::RegisterTargetRpc("TargetWeaponPanelOpen", &SaleItem::TargetWeaponPanelOpenBody);
    engine::RegisterTargetRpc("TargetOnInteraction_Core", &SaleItem::TargetOnInteraction_CoreBody);
    engine::RegisterTargetRpc("TargetRefundCore", &SaleItem::TargetRefundCoreBody);
    engine::RegisterClientRpc("RpcSetPriceType", &SaleItem::RpcSetPriceTypeBody);
    return true;
}();

const auto fields = engine::ComponentFields<SaleItem>("SaleItem").Inherits<InteractiveObject>();

IUIManager* Panels() { return GameManager::GetManager<IUIManager>(); }

std::string PriceTagKey(PriceType type) {
    // Coin has no case of its own and takes the default tag.
    switch (type) {
        case PriceType::Core: return std::string(GlobalConstant::KeyPanelCore);
        case PriceType::Hp: return std::string(GlobalConstant::KeyPanelPriceHp);
        case PriceType::MaxHp: return std::string(GlobalConstant::KeyPanelPriceHpMax);
        default: return std::string(GlobalConstant::KeyPanelPrice);
    }
}

// Relies on the price types running from 0 with MaxHp as the last; one added after it would be
// refused here.
bool KnownPriceType(int type) { return type >= 0 && type <= int(PriceType::MaxHp); }

}  // namespace

ItemObject* SaleItem::Item() const {
    if (!item_) item_ = engine::MakeRef(GetComponent<ItemObject>());
    return item_.get();
}

bool SaleItem::IsWeapon() const { return dynamic_cast<Weapon*>(Item()) != nullptr; }

int SaleItem::Price() const {
    const auto* level = GameManager::GetManager<LevelManager>();
    // A free shop gives 0 for every price type, so the payment steps still run, with nothing to
    // pay.
    if (level && level->IsShopFree) return 0;
    const ItemObject* goods = Item();
    return goods ? goods->price : 0;
}

void SaleItem::SetPriceType(PriceType type) {
    // The type travels as an int, which is why the body checks its range before casting it back.
    if (isServer()) SendRpc("RpcSetPriceType", int(type));
    else RpcSetPriceTypeBody(int(type));
}

void SaleItem::RpcSetPriceTypeBody(int type) {
    if (!KnownPriceType(type)) {
        engine::Log::Warning("SaleItem '{}': price type {} is none; ignored", gameObject().name(), type);
        return;
    }
    if (ItemObject* goods = Item()) goods->priceType = PriceType(type);
}

// --- life ----------------------------------------------------------------------------------------

void SaleItem::Init() { InteractiveObject::Init(); }

void SaleItem::OnEnable() {
    InteractiveObject::OnEnable();
    ResetInteraction();
}

void SaleItem::OnDisable() {
    // Skips an interaction that has already ended, so it is not ended twice.
    if (!enabled() && !isEndInteraction) EndInteraction();
}

void SaleItem::EndInteraction() {
    InteractiveObject::EndInteraction();
    // The listeners are dropped on the host alone, and Sell raises OnSale before it comes here.
    if (!HostSide()) return;
    SwitchOffAfterEnd();
    OnSale.DisconnectAll();
}

void SaleItem::Update() {
    InteractiveObject::Update();
    // A weapon card also depends on the weapon in the nearest player's hand, so a change there
    // needs a redraw.
    if (IsWeapon() && NearestWeaponChanged(weapon)) UpdateHighlight();
}

// --- highlighting (host) ---------------------------------------------------------------------------

void SaleItem::OnHighlighted(IPlayerObject& target) {
    InteractiveObject::OnHighlighted(target);
    if (auto* p = dynamic_cast<PlayerObject*>(&target); p && IsWeapon()) WeaponPanelOpen(*p, true);
}

void SaleItem::OnCancelHighlight(IPlayerObject& target) {
    InteractiveObject::OnCancelHighlight(target);
    if (auto* p = dynamic_cast<PlayerObject*>(&target); p && IsWeapon()) WeaponPanelOpen(*p, false);
}

void SaleItem::WeaponPanelOpen(PlayerObject& target, bool active) {
    SendWeaponPanel("TargetWeaponPanelOpen", target, active);
}

void SaleItem::TargetWeaponPanelOpenBody(engine::GameObject* playerGO, bool active) {
    RaiseWeaponPanel(playerGO, active);
}

void SaleItem::UpdateHighlight() {
    InteractiveObject::UpdateHighlight();
    PlayerObject* nearest = CurrentInteractor();
    engine::GameObject* playerGO = nearest ? &nearest->gameObject() : nullptr;
    // Without a set PricePosition the tag hangs one unit above the goods. Position and price are
    // worked out here and sent along, so peers show the host's values and not their own.
    const engine::Vector3 at = PricePosition ? *PricePosition : transform().position() + engine::Vector3{0, 1, 0};
    const bool on = !interactors.empty();
    if (isServer()) SendRpc("RpcUpdateHighlight", on, playerGO, at, Price());
    else if (!isClient()) RpcUpdateHighlightBody(on, playerGO, at, Price());
}

void SaleItem::RpcUpdateHighlightBody(bool isHighlight, engine::GameObject* playerGO, engine::Vector3 pricePos,
                                      int price) {
    IUIManager* ui = Panels();
    ItemObject* goods = Item();
    if (!ui || !goods) return;
    const std::string tag = PriceTagKey(goods->priceType);
    // FruitCoreShow and FruitCoreHide must get the same key, so it is built once for both
    // branches.
    const std::string coreKey = "SaleItem" + goods->keyName;
    const std::string weaponInfo(GlobalConstant::KeyPanelWeaponInfo), message(GlobalConstant::KeyPanelMessage);
    if (!isHighlight) {
        ui->CloseUIPanel(tag, this);
        if (goods->priceType == PriceType::Core) ui->FruitCoreHide(coreKey);
        // Closes both panels without asking which of them, if either, was opened.
        ui->CloseUIPanel(weaponInfo, this);
        ui->CloseUIPanel(message, this);
        return;
    }
    // Weapons get the comparison card, consumables and pets a text; other goods show the price tag
    // alone.
    if (auto* w = dynamic_cast<Weapon*>(goods)) {
        PlayerObject* player = playerGO ? playerGO->GetComponent<PlayerObject>() : nullptr;
        ui->OpenUIPanel(weaponInfo, this, InfoPosition(), WeaponPair{w, player ? player->CurrentWeapon() : nullptr});
    } else if (auto* item = dynamic_cast<game::Item*>(goods);
               item && (dynamic_cast<ConsumableItem*>(item) || GetComponent<PetItem>())) {
        // The item's own text wins over its localised term, and with neither no message opens. The
        // text is a local, so the panel must be done with it when the call returns.
        if (std::optional<std::string> info = item->Info(); info && !info->empty()) {
            const TextRead text(*info);
            ui->OpenUIPanel(message, this, InfoPosition(), &text);
        } else if (!item->infoTerm.empty()) {
            const TextReadLocalised text(item->InfoTermText());
            ui->OpenUIPanel(message, this, InfoPosition(), &text);
        }
    }
    ui->OpenUIPanel(tag, this, pricePos, price);
    if (goods->priceType == PriceType::Core) ui->FruitCoreShow(coreKey);
}

// --- the purchase (host) ---------------------------------------------------------------------------

void SaleItem::OnInteraction(IPlayerObject& target) {
    // Reserved or sold goods, or goods no longer on display, take no second payment.
    if (!Open()) return;
    InteractiveObject::OnInteraction(target);
    auto* player = dynamic_cast<PlayerObject*>(&target);
    ItemObject* goods = Item();
    if (!player || !goods) return;
    const int price = Price();
    // A payment that fails returns before anything is reserved, so the goods stay open to others.
    // A core purchase reserves nothing either: several may be under way at once, and BuyCommand
    // settles which one gets the goods.
    switch (goods->priceType) {
        case PriceType::Coin:
            if (!player->UseCoin(price)) return;
            break;
        case PriceType::Hp:
            if (!player->UseHp(price)) return;
            break;
        case PriceType::MaxHp:
            if (!player->UseHpMax(price)) return;
            break;
        case PriceType::Core:
            CorePurchase(*player);
            return;
    }
    // Has to be set before the command goes out: without a session BuyCommand runs inside the next
    // call and compares the buyer with it.
    reserved_ = engine::MakeRef(&player->gameObject());
    SendBuyCommand(&player->gameObject());
}

void SaleItem::CorePurchase(PlayerObject& player) {
    const int price = Price();
    if (!isServer()) {
        // No session: this peer is the buyer's own.
        corePayments_.push_back({engine::MakeRef(&player.gameObject()), 0, price});
        TargetOnInteraction_CoreBody(&player.gameObject(), price);
        return;
    }
    auto* logic = GameManager::GetManager<LogicManager>();
    const int id = logic ? logic->GetPlayerConnection(&player) : kNoConnection;
    engine::NetworkConnectionPtr conn = ConnectionById(id);
    // With no connection to ask, no record is left behind.
    if (!conn) return;
    corePayments_.push_back({engine::MakeRef(&player.gameObject()), id, price});
    SendTarget(conn, "TargetOnInteraction_Core", &player.gameObject(), price);
}

void SaleItem::TargetOnInteraction_CoreBody(engine::GameObject* playerGO, int price) {
    auto* data = GameManager::GetManager<DataManager>();
    if (!data) return;
    // Runs on the buyer's device with the price the host sent. With 5 cores and a price of 3, 2
    // remain and the buy command goes out; with 2 cores only the notice shows and nothing is
    // taken.
    if (data->Core() < price) {
        if (IUIManager* ui = Panels()) ui->FruitCoreNotEnough();
        return;
    }
    data->SetCore(data->Core() - price);
    SendBuyCommand(playerGO);
}

void SaleItem::TargetRefundCoreBody(int price) {
    // A free purchase has nothing to give back, and a negative amount would take cores away.
    if (price <= 0) return;
    if (auto* data = GameManager::GetManager<DataManager>()) data->SetCore(data->Core() + price);
}

void SaleItem::SendBuyCommand(engine::GameObject* playerGO) {
    IClientManager* gateway = IClientManager::Instance();
    // In a session the command goes through the gateway; otherwise it runs here as the host peer's
    // own.
    if ((isServer() || isClient()) && gateway) gateway->CmdSellItemSell(&gameObject(), playerGO);
    else BuyCommand(playerGO, true, 0);
}

void SaleItem::BuyCommand(engine::GameObject* playerGO, bool fromHostPeer, int senderConnection) {
    ItemObject* goods = Item();
    if (!playerGO || !goods) return;
    if (goods->priceType != PriceType::Core) {
        // A host-paid price: the host's own peer hands over what it reserved.
        if (!fromHostPeer || reserved_.get() != playerGO) {
            return engine::RefuseCommand("CmdSellItemSell without a payment",
                                         fmt::format("SaleItem '{}': a buy command for '{}' without its payment; "
                                                     "ignored",
                                                     gameObject().name(), playerGO->name()));
        }
        // Cleared before the hand-over, so one payment backs one command.
        reserved_ = {};
        Sell(playerGO);
        return;
    }
    // Player and connection must both match, so a command sent over one connection cannot use up a
    // payment asked of another.
    auto it = std::find_if(corePayments_.begin(), corePayments_.end(), [&](const CorePayment& p) {
        return p.player.get() == playerGO && p.connection == senderConnection;
    });
    if (it == corePayments_.end()) {
        return engine::RefuseCommand("CmdSellItemSell core buys the host never asked for",
                                     fmt::format("SaleItem '{}': a core buy command for '{}' from connection {} that "
                                                 "the host never asked for; ignored",
                                                 gameObject().name(), playerGO->name(), senderConnection));
    }
    // Copied first because erase invalidates the iterator, and the refund below still needs price
    // and connection. If two players each pay 3 cores, the first command gets the goods and the
    // second gets 3 cores back.
    const CorePayment paid = *it;
    corePayments_.erase(it);
    if (!isSold_) {
        Sell(playerGO);
        return;
    }
    // Paid for goods that went to someone else (or to this buyer already): the cores go back.
    if (!isServer()) TargetRefundCoreBody(paid.price);
    else if (auto conn = ConnectionById(paid.connection)) SendTarget(conn, "TargetRefundCore", paid.price);
}

void SaleItem::Sell(engine::GameObject* playerGO) {
    if (!playerGO || isSold_) return;
    auto* player = playerGO->GetComponent<PlayerObject>();
    if (!player) return;
    // Set before GetLoot and the listeners run, so that a call coming back into Sell from there
    // does nothing. It never returns to false, which keeps Open() shut even if the component is
    // switched on again.
    isSold_ = true;
    reserved_ = {};
    player->GetLoot(&gameObject());
    // Must come before EndInteraction, which disconnects the listeners.
    OnSale.Raise();
    EndInteraction();
}

}  // namespace game
