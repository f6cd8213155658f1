#pragma once
// Goods on display in a shop slot: the usable component that shows the price
// tag (and the weapon card or the item's text), takes the payment and hands
// the goods over. It is switched off while the thing is ordinary loot and
// switched on by the slot that displays it.
//
// One purchase pays once and hands over once. A coin, health or maximum-
// health price is taken on the host and the goods are then reserved for that
// buyer until the host's own buy command hands them over. A core price is
// paid on the buyer's own device: the host records each payment it asks
// for, and a buy command is honoured only against such a record. The first
// honoured one hands the goods over; any later one gets its cores back.

#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "loot/InteractiveObject.h"
#include "net/SessionPorts.h"
#include "weapons/ItemObject.h"

namespace game {

class Weapon;

class SaleItem : public InteractiveObject, public ISaleItem, public ISaleObject {
public:
    engine::Signal<> OnSale;  // host, after the hand-over; cleared when interaction ends
    std::optional<engine::Vector3> PricePosition;
    engine::Ref<Weapon> weapon;  // the nearest highlighter's weapon at the last refresh

    ItemObject* Item() const;
    bool IsWeapon() const;
    // 0 while the current level's shops are free, else the goods' price.
    int Price() const;
    // Host: the goods' price type changes on every peer, so the other
    // peer's tag shows the right mark.
    void SetPriceType(PriceType type);
    // Whether the goods were handed over.
    bool IsSold() const { return isSold_; }

    void WeaponPanelOpen(PlayerObject& target, bool active);

    // --- ISaleItem ----------------------------------------------------------------------
    // Host: the goods go to the player, at most once.
    void Sell(engine::GameObject* playerGO) override;
    void BuyCommand(engine::GameObject* playerGO, bool fromHostPeer, int senderConnection) override;

    // --- InteractiveObject --------------------------------------------------------------
    void Init() override;
    void UpdateHighlight() override;
    void EndInteraction() override;
    void OnHighlighted(IPlayerObject& target) override;
    void OnCancelHighlight(IPlayerObject& target) override;
    void OnInteraction(IPlayerObject& target) override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // --- remote-call bodies ----------------------------------------------------------------
    void RpcUpdateHighlightBody(bool isHighlight, engine::GameObject* playerGO, engine::Vector3 pricePos, int price);
    void TargetWeaponPanelOpenBody(engine::GameObject* playerGO, bool active);
    void TargetOnInteraction_CoreBody(engine::GameObject* playerGO, int price);
    void TargetRefundCoreBody(int price);
    void RpcSetPriceTypeBody(int type);

private:
    // A core payment the host asked a peer for.
    struct CorePayment {
        engine::Ref<engine::GameObject> player;
        int connection;
        int price;
    };
    bool Open() const { return enabled() && !isEndInteraction && !isSold_ && !reserved_; }
    void SendBuyCommand(engine::GameObject* playerGO);
    void CorePurchase(PlayerObject& player);

    mutable engine::Ref<ItemObject> item_;
    engine::Ref<engine::GameObject> reserved_;  // the buyer of a host-paid price
    std::vector<CorePayment> corePayments_;
    bool isSold_ = false;
};

}  // namespace game
