/*
 * Keeps a seller's row of offers, mirrors it to guests and sells from it. The host fills
 * weaponBuffs by a draw or from the room's stored state, and Publish copies it into the synced
 * list offers; a guest rebuilds its weaponBuffs from that list in ReadOffers. Both raise
 * OnOffersChanged. A purchase starts in RequestBuy and ends in Buy on the host, directly or
 * through CmdBuyWeaponBuff, where price and coins are worked out again before payment. The sold
 * offer is then emptied and the change published.
 */
#include "loot/WeaponIncreaseSeller.h"

#include <algorithm>
#include <cmath>

#include "creatures/BuffWeapon.h"
#include "engine/core/WholeNumbers.h"
#include "engine/animator/Animator.h"
#include "engine/core/ComponentFields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/net/NetworkServer.h"
#include "engine/net/RemoteCalls.h"
#include "frame/DataManager.h"
#include "frame/GameManager.h"
#include "frame/GlobalConstant.h"
#include "frame/LogicManager.h"
#include "frame/events/EventDispatcher.h"
#include "frame/events/GameEvents.h"
#include "frame/ports/INetworkManager.h"
#include "frame/ports/IUIManager.h"
#include "level/LevelManager.h"
#include "loot/StorageItem.h"
#include "net/ClientManager.h"
#include "player/PlayerObject.h"

namespace game {
namespace {

const bool registered = [] {
    engine::RegisterClientRpc("RpcUpdateHighlight", &WeaponIncreaseSeller::RpcUpdateHighlightBody);
    engine::RegisterTargetRpc("TargetOnInteraction", &WeaponIncreaseSeller::TargetOnInteractionBody);
    // Any peer may ask; the body checks that the buyer is the sender's own player.
    engine::RegisterCommand("CmdBuyWeaponBuff", &WeaponIncreaseSeller::CmdBuyWeaponBuffBody, engine::Authority::Waived);
    return true;
}();

const auto fields = engine::ComponentFields<WeaponIncreaseSeller>("WeaponIncreaseSeller")
    .Inherits<InteractiveObject>()
    .Bool("autoRefresh", &WeaponIncreaseSeller::autoRefresh);

constexpr std::string_view kShopOn = "enableshopping";
constexpr std::string_view kShopOff = "disableshopping";

// Null while the data manager or its config is missing; the callers treat that like an empty
// table.
const std::vector<WeaponBuffDefine>* Table() {
    const auto* data = GameManager::GetManager<DataManager>();
    return data && data->config ? &data->config->WeaponBuff : nullptr;
}

// Key and id must both match, as the host names an offer by the pair. The pointer reaches into the
// config's own table, so ReadOffers copies the row.
const WeaponBuffDefine* RowOf(const std::string& key, int id) {
    if (const auto* table = Table())
        for (const WeaponBuffDefine& row : *table)
            if (row.Key == key && row.ID == id) return &row;
    return nullptr;
}

// Writes the four members that ReadOffer demands. The names must stay the same on both sides, or
// stored offers come back empty.
Json StoredOffer(const WeaponBuffDefine& d) {
    Json o = Json::object();
    o["ClassName"] = d.ClassName;
    o["ID"] = d.ID;
    o["Key"] = d.Key;
    o["Price"] = d.Price;
    return o;
}

// An offer read back from the room's state; none (logged) for one that is
// not a row of the table any more or is no offer at all.
std::optional<WeaponBuffDefine> ReadOffer(const std::string& seller, int index, const Json& node) {
    // Store writes null for a sold offer, so this is a normal entry and gets no warning.
    if (node.is_null()) return std::nullopt;
    const Json key = JsonMember(node, "Key"), id = JsonMember(node, "ID"), price = JsonMember(node, "Price"),
               cls = JsonMember(node, "ClassName");
    // One member missing or of another type spoils the whole entry, so the get calls below meet
    // only the types they ask for.
    if (!key.is_string() || !id.is_number_integer() || !price.is_number_integer() || !cls.is_string()) {
        engine::Log::Warning("WeaponIncreaseSeller '{}': stored offer {} '{}' is no offer; it stays empty", seller,
                             index, node.dump());
        return std::nullopt;
    }
    WeaponBuffDefine d;
    d.ClassName = cls.get<std::string>();
    d.ID = id.get<int>();
    d.Key = key.get<std::string>();
    d.Price = price.get<int>();
    if (!BuffAddWeaponBuff::FindDefine(d.Key)) {
        engine::Log::Warning("WeaponIncreaseSeller '{}': stored offer {} names card '{}', which the table lacks; it "
                             "stays empty",
                             seller, index, d.Key);
        return std::nullopt;
    }
    return d;
}

}  // namespace

void NetWrite(engine::NetworkWriter& w, const SellerOffer& o) {
    engine::NetWrite(w, o.Key);
    // Sent as int32_t so that the width is fixed; NetRead has to take key and id in this same
    // order.
    engine::NetWrite(w, int32_t(o.ID));
}

void NetRead(engine::NetworkReader& r, SellerOffer& o) {
    engine::NetRead(r, o.Key);
    int32_t id = 0;
    engine::NetRead(r, id);
    o.ID = id;
}

// --- offers and prices ------------------------------------------------------------------------

std::optional<WeaponBuffDefine> WeaponIncreaseSeller::Offer(int index) const {
    // The signed index is tested before the cast to size_t, which would turn -1 into a huge
    // position.
    if (index < 0 || index >= int(weaponBuffs.size())) return std::nullopt;
    return weaponBuffs[size_t(index)];
}

bool WeaponIncreaseSeller::Discount() {
    const auto* level = GameManager::GetManager<LevelManager>();
    // No level manager counts as no discount.
    return level && level->IsWeaponIncreaseDiscount;
}

// Price 45 with off 0.5 gives 22.5 and so 22; price 55 gives 27.5 and so 28. The product is taken
// in double and limited to the range of int at the end.
int WeaponIncreaseSeller::DiscountedPrice(int price, float off) {
    // nearbyint rounds to the nearest, halves to even (22.5 -> 22, 27.5 -> 28).
    return engine::Mathf::SaturateToInt(std::nearbyint(double(price) * (1.0 - double(off))));
}

int WeaponIncreaseSeller::OfferPrice(int index) const {
    const std::optional<WeaponBuffDefine> offer = Offer(index);
    // A price of 0 is possible for a real offer, so a missing one is marked by -1, which
    // RequestBuy tests for.
    return offer ? DiscountedPrice(offer->Price, Discount() ? 0.5f : 0.f) : -1;
}

void WeaponIncreaseSeller::RandomWeaponBuff() {
    if (IsNetworkGuest()) return;  // the host's draw arrives
    const auto* table = Table();
    // The row gets its full length even if nothing can be drawn. Awake and Store read an empty
    // vector as "not drawn yet", which is not the same as five empty entries.
    weaponBuffs.assign(Count, std::nullopt);
    if (!table || table->empty()) {
        engine::Log::Warning("WeaponIncreaseSeller '{}': the weapon-buff table is empty; nothing is offered",
                             gameObject().name());
    } else {
        for (auto& offer : weaponBuffs) offer = (*table)[size_t(world().random().Range(0, int(table->size())))];
    }
    // Also needed after a failed draw, so that guests see the earlier offers disappear.
    Publish();
}

// --- life -----------------------------------------------------------------------------------------

void WeaponIncreaseSeller::Awake() {
    animator = engine::MakeRef(GetComponentInChildren<engine::Animator>(true));
    // Connected before the guest's early return, since the guest is the peer that needs it. The
    // host passes over its own changes here, because its weaponBuffs is the source of the list.
    offers.Callback.Connect([this](engine::SyncListOperation, int, const SellerOffer&, const SellerOffer&) {
        if (IsNetworkGuest()) ReadOffers();
    });
    // A guest keeps no offers of its own: the host's list is the truth.
    if (IsNetworkGuest()) return;
    StorageItem* storage = GetComponent<StorageItem>();
    if (!storage) storage = gameObject().AddComponent<StorageItem>();
    storage_ = engine::MakeRef(storage);
    // Setup comes before the draw: if a restore happens during it, weaponBuffs is already filled
    // and no new offers are drawn over the stored ones.
    storage->Setup([this] { Store(); }, [this] { Restore(); });
    if (weaponBuffs.empty()) RandomWeaponBuff();
}

void WeaponIncreaseSeller::Store() {
    StorageItem* storage = storage_.get();
    // Nothing is written while no row has been drawn. A sold-out row still has its five empty
    // entries and is stored.
    if (!storage || weaponBuffs.empty()) return;
    Json list = Json::array();
    // Json() is null and holds the place of a sold offer, so that the offers after it keep their
    // index.
    for (const auto& offer : weaponBuffs) list.push_back(offer ? StoredOffer(*offer) : Json());
    storage->SetData("WeaponBuffs", std::move(list));
}

void WeaponIncreaseSeller::Restore() {
    StorageItem* storage = storage_.get();
    if (!storage) return;
    const Json list = storage->GetData("WeaponBuffs");
    // With nothing stored, weaponBuffs stays as it is, and Awake draws if it is still empty.
    if (list.is_null()) return;
    if (!list.is_array()) {
        engine::Log::Warning("WeaponIncreaseSeller '{}': the stored \"WeaponBuffs\" is no list; new offers are drawn",
                             gameObject().name());
        return;
    }
    // The row has five entries whatever the stored length: with three stored offers cells 3 and 4
    // stay empty, and entries past the fifth are dropped.
    weaponBuffs.assign(Count, std::nullopt);
    for (int i = 0; i < int(list.size()) && i < Count; ++i)
        weaponBuffs[size_t(i)] = ReadOffer(gameObject().name(), i, list[size_t(i)]);
    Publish();
}

// Brings the synced list in line with weaponBuffs, entry by entry. Equal entries are not set
// again, so a single sale changes one entry and not five. The list grows or changes in place but
// is never shortened, which relies on weaponBuffs keeping its length of Count.
void WeaponIncreaseSeller::Publish() {
    for (int i = 0; i < int(weaponBuffs.size()); ++i) {
        const auto& d = weaponBuffs[size_t(i)];
        const SellerOffer o = d ? SellerOffer{d->Key, d->ID} : SellerOffer{};
        if (i >= offers.Count()) offers.Add(o);
        else if (!(offers[size_t(i)] == o)) offers.Set(i, o);
    }
    // This reaches listeners on this peer only; a guest raises its own signal at the end of
    // ReadOffers.
    OnOffersChanged.Raise();
}

void WeaponIncreaseSeller::ReadOffers() {
    // Sized by what has arrived so far: with two entries in the list the row has two cells, and
    // Offer gives none for the other three.
    weaponBuffs.assign(size_t(std::min(offers.Count(), Count)), std::nullopt);
    for (size_t i = 0; i < weaponBuffs.size(); ++i) {
        const SellerOffer& o = offers[i];
        if (o.Key.empty()) continue;
        // Only key and id came over, so the class text and price are those of this peer's own
        // table.
        if (const WeaponBuffDefine* row = RowOf(o.Key, o.ID)) weaponBuffs[i] = *row;
        else
            engine::Log::Warning("WeaponIncreaseSeller '{}': the host offers '{}' ({}), which this table lacks; shown "
                                 "empty",
                                 gameObject().name(), o.Key, o.ID);
    }
    OnOffersChanged.Raise();
}

// --- highlighting and use -------------------------------------------------------------------------

void WeaponIncreaseSeller::UpdateHighlight() {
    InteractiveObject::UpdateHighlight();
    PlayerObject* nearest = CurrentInteractor();
    engine::GameObject* playerGO = nearest ? &nearest->gameObject() : nullptr;
    const bool on = !interactors.empty();
    if (isServer()) SendRpc("RpcUpdateHighlight", on, playerGO);
    else if (!isClient()) RpcUpdateHighlightBody(on, playerGO);
}

void WeaponIncreaseSeller::RpcUpdateHighlightBody(bool isHighlight, engine::GameObject* playerGO) {
    if (engine::Animator* a = animator.get()) {
        // The current state is compared first, so a repeated call with the same flag does not
        // start the animation over. The closing state is entered only from the open one, so a
        // seller that was never highlighted does not play it.
        if (isHighlight && a->currentState() != kShopOn) a->CrossFade(kShopOn, 0);
        else if (!isHighlight && a->currentState() == kShopOn) a->CrossFade(kShopOff, 0);
    }
    ShowTipPanel(isHighlight, playerGO);
}

void WeaponIncreaseSeller::OnInteraction(IPlayerObject& target) {
    InteractiveObject::OnInteraction(target);
    if (!isServer()) {
        // No session: this peer is the player's own.
        if (!isClient()) TargetOnInteractionBody();
        return;
    }
    // Only the peer that owns this player may get the window, so its connection is looked up; if
    // there is none, nothing is sent.
    auto* logic = GameManager::GetManager<LogicManager>();
    if (auto conn = ConnectionById(logic ? logic->GetPlayerConnection(&target) : kNoConnection))
        SendTarget(conn, "TargetOnInteraction");
}

void WeaponIncreaseSeller::TargetOnInteractionBody() {
    // The window is opened before the event is raised, since a listener created together with the
    // window would otherwise miss it.
    if (auto* ui = GameManager::GetManager<IUIManager>()) ui->OpenUIWindow(std::string(GlobalConstant::KeyUITab));
    WeaponIncreaseSetupEvent e(this);
    EventDispatcher::Instance().Raise(e);
}

// --- the purchase ---------------------------------------------------------------------------------

bool WeaponIncreaseSeller::RequestBuy(PlayerObject& buyer, int index) {
    const int price = OfferPrice(index);
    // The sign is tested first: against a price of -1 the coin test alone would let a missing
    // offer through.
    if (price < 0 || buyer.Coin() < price) return false;
    if (HostSide()) return Buy(buyer, index);
    return SendCommand("CmdBuyWeaponBuff", &buyer.gameObject(), index);
}

void WeaponIncreaseSeller::CmdBuyWeaponBuffBody(const engine::NetworkConnectionPtr& sender, engine::GameObject* playerGO,
                                                int index) {
    if (!playerGO) return;  // gone on the way
    auto* buyer = playerGO->GetComponent<PlayerObject>();
    if (!buyer) {
        return engine::RefuseCommand("CmdBuyWeaponBuff for objects that are no player",
                                     fmt::format("WeaponIncreaseSeller '{}': a purchase for '{}', which is no player, "
                                                 "refused",
                                                 gameObject().name(), playerGO->name()));
    }
    // The host's own peer buys for its own players; a guest only for its own.
    if (sender && !sender->isLocal()) {
        auto* logic = GameManager::GetManager<LogicManager>();
        // The player's connection is taken from the host's own record and compared with the
        // sender's. Without a logic manager ownership cannot be shown, and the request is refused.
        if (!logic || logic->GetPlayerConnection(buyer) != sender->connectionId()) {
            return engine::RefuseCommand("CmdBuyWeaponBuff for another connection's player",
                                         fmt::format("WeaponIncreaseSeller '{}': connection {} asked to buy for '{}', "
                                                     "not its player; refused",
                                                     gameObject().name(), sender->connectionId(), playerGO->name()));
        }
    }
    Buy(*buyer, index);
}

// All checks come before the first change, with the payment as the last of them. After UseCoin has
// succeeded nothing may refuse any more, because the coins are spent.
bool WeaponIncreaseSeller::Buy(PlayerObject& buyer, int index) {
    auto refuse = [&](std::string_view why) {
        engine::RefuseCommand(fmt::format("weapon-buff purchases refused: {}", why),
                              fmt::format("WeaponIncreaseSeller '{}': '{}' buying offer {} refused: {}",
                                          gameObject().name(), buyer.gameObject().name(), index, why));
        return false;
    };
    const std::optional<WeaponBuffDefine> offer = Offer(index);
    // Offer gives none for a bad index as well as for a sold offer; this test tells the two apart
    // in the log.
    if (index < 0 || index >= Count) return refuse("there is no such offer");
    if (!offer) return refuse("the offer is sold");
    // The card is made before the payment, so that a key without a card costs the buyer nothing.
    std::shared_ptr<BuffAddWeaponBuff> card(BuffAddWeaponBuff::Checked(offer->Key, 1, -1));
    if (!card) return refuse("its card is none of the table's");
    // Worked out again here, since the request carries an index and no price.
    const int price = OfferPrice(index);
    if (buyer.Coin() < price) return refuse("too few coins");
    if (!buyer.UseCoin(price)) return refuse("the wallet refused the payment");
    buyer.LootBuffWeaponBuff(std::move(card), -1);
    // Publish turns this empty entry into an empty key for the guest. With autoRefresh the new
    // draw replaces the whole row, this cell included, and publishes by itself.
    weaponBuffs[size_t(index)].reset();
    if (autoRefresh) RandomWeaponBuff();
    else Publish();
    return true;
}

}  // namespace game
