#pragma once
// The weapon-buff seller: a usable object in a room that offers a row of
// weapon-buff cards for coins. Using it opens the player's tab window on the
// pack page in seller mode, whose sell area shows the offers and buys them.
//
// The offers are the host's: the host draws them, keeps them in the room's
// stored state and mirrors them to the guest as key and id per offer; a guest
// draws and keeps nothing. A purchase is a request to the host naming the
// offer, which the host checks (offer still there, its own price, the
// buyer's coins) and carries out: the coins through the buyer's wallet, the
// card (the offer's key, level 1) into the buyer's slots or the run's store,
// the offer emptied on every peer (and, with autoRefresh, all of them drawn
// anew on the host). A refused request changes nothing and is logged.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "engine/net/NetworkConnection.h"
#include "engine/net/SyncList.h"
#include "frame/data/ConfigDefines.h"
#include "frame/data/Json.h"
#include "loot/InteractiveObject.h"

namespace engine {
class Animator;
}

namespace game {

class StorageItem;

// One offer as it travels to the guest: the table row's key and id; an
// empty key is a sold (or missing) offer.
struct SellerOffer {
    std::string Key;
    int ID = 0;
    bool operator==(const SellerOffer&) const = default;
};
void NetWrite(engine::NetworkWriter& w, const SellerOffer& o);
void NetRead(engine::NetworkReader& r, SellerOffer& o);

class WeaponIncreaseSeller : public InteractiveObject {
public:
    // The number of offers; the sell area builds this many cells.
    static constexpr int Count = 5;

    bool autoRefresh = false;  // every purchase draws a fresh set of offers
    // The offers, one per cell; an empty entry is a sold (or missing) offer.
    // The host's own on the host, the host's mirrored on a guest.
    std::vector<std::optional<WeaponBuffDefine>> weaponBuffs;
    engine::Ref<engine::Animator> animator;
    // Every peer, after the offers changed (a draw, a sale, the host's word).
    engine::Signal<> OnOffersChanged;

    // The offer of a cell; none for a sold offer or an index outside the row.
    std::optional<WeaponBuffDefine> Offer(int index) const;
    // Whether the level's weapon-buff discount is on.
    static bool Discount();
    // A price less `off` (0.5: half), to the nearest coin, halves to even.
    static int DiscountedPrice(int price, float off);
    // What the offer costs now; -1 for no offer.
    int OfferPrice(int index) const;
    // The buyer asks for offer `index`. True when this peer's checks pass
    // (offer there, coins enough): the host then buys at once, a guest sends
    // the request and sees the outcome when the host's word arrives.
    bool RequestBuy(PlayerObject& buyer, int index);

    // Host: the offers drawn anew, each row of the weapon-buff table with
    // equal odds, the same row possibly twice.
    void RandomWeaponBuff();

    // The room's stored state: "WeaponBuffs", one entry per offer, null for a sold one.
    void Store();
    void Restore();

    // Creation on every peer: the storage item and its actions, the animator,
    // the first draw (host only, and only when nothing was restored).
    void Awake() override;

    // --- InteractiveObject --------------------------------------------------------------
    // Host: the base step, then the shop look and the hint on every peer.
    void UpdateHighlight() override;
    // Host: the player's own peer opens its tab window on the seller.
    void OnInteraction(IPlayerObject& target) override;

    // --- remote-call bodies ----------------------------------------------------------------
    void RpcUpdateHighlightBody(bool isHighlight, engine::GameObject* playerGO);
    void TargetOnInteractionBody();
    // Host: a peer's purchase request (any peer may send it; the player
    // must be the sender's own).
    void CmdBuyWeaponBuffBody(const engine::NetworkConnectionPtr& sender, engine::GameObject* playerGO, int index);

private:
    // Host: the checks and the purchase; false (logged) when refused.
    bool Buy(PlayerObject& buyer, int index);
    // Host: the offers go to the guest; every peer hears of the change.
    void Publish();
    // Guest: the offers rebuilt from the host's list.
    void ReadOffers();

    engine::SyncList<SellerOffer> offers{this};
    engine::Ref<StorageItem> storage_;
};

}  // namespace game
