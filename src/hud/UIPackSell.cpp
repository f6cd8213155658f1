/*
 * Shows a seller's offers as a row of cells and carries a purchase from the submit to the redraw.
 * Init makes the cells, Setup ties them to a seller, and UpdateView copies each offer into its
 * cell. Submit checks the request and passes it to the seller, then BuyCoroutine waits out the
 * buying look and redraws. During that wait buying_ holds back redraws caused by the seller, and
 * isLock holds back further purchases if the offers renew.
 */
#include "hud/UIPackSell.h"

#include <fmt/format.h>

#include "creatures/BuffWeapon.h"
#include "engine/animator/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/scene/UILayout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "frame/GameManager.h"
#include "frame/LogicManager.h"
#include "frame/ports/IClientManager.h"
#include "frame/ports/IHBPlayer.h"
#include "frame/ports/INetworkManager.h"
#include "hud/UIPack.h"
#include "loot/WeaponIncreaseSeller.h"
#include "player/PlayerObject.h"

namespace game {
namespace {

// The part names here and in the next registration have to match the authored layouts, since the
// references are looked up by them.
const engine::UILayoutRegistration sellArea("UI/Pack/SellArea", [](engine::UILayout& layout) {
    auto* area = layout.root().AddComponent<UIPackSellArea>();
    area->itemPrefab = "UI/Pack/SellAreaItem";
    area->itemPoint = layout.FindObjectRef("Items");
});

const engine::UILayoutRegistration sellAreaItem("UI/Pack/SellAreaItem", [](engine::UILayout& layout) {
    auto* cell = layout.root().AddComponent<UIPackSellAreaItem>();
    cell->image = layout.FindRef<engine::UIImage>("Card");
    cell->priceText = layout.FindRef<engine::UIText>("Price/Text");
    cell->priceOff = layout.FindObjectRef("PriceOff");
    cell->priceOffText = layout.FindRef<engine::UIText>("PriceOff/Text");
    cell->animator = layout.FindRef<engine::Animator>("");
});

// The share taken off the price: passed as `off`, it makes the badge read "-50".
constexpr float kHalfPrice = 0.5f;

}  // namespace

// --- the offer cell ---------------------------------------------------------------------------------

void UIPackSellAreaItem::UpdateView(const std::optional<WeaponBuffDefine>& define, float off) {
    // Cleared first, so a missing row or an empty key leaves the cell without a card; the picture
    // and the animator below both go by Buff.
    Buff.reset();
    if (define && !define->Key.empty()) Buff = BuffAddWeaponBuff::Checked(define->Key, 1, -1);
    if (engine::UIImage* img = image.get()) {
        // Has to be read before the first change of look, because afterwards the image would
        // report a card's picture instead of the authored one.
        if (!plainCard_) plainCard_ = img->lookName();
        // A card class without a picture of its own keeps the plain card the cell was authored with.
        const std::optional<std::string> sprite = Buff ? Buff->GetSprite() : std::nullopt;
        if (!Buff) img->SetLook(std::shared_ptr<const engine::Look>());
        else if (!sprite || !img->SetPicture(*sprite)) img->SetLook(*plainCard_);
    }
    if (define)
        if (engine::UIText* t = priceText.get())
            t->SetText(std::to_string(WeaponIncreaseSeller::DiscountedPrice(define->Price, off)));
    if (engine::GameObject* badge = priceOff.get()) badge->SetActive(off != 0);
    if (off != 0)
        if (engine::UIText* t = priceOffText.get()) t->SetText(fmt::format("-{:.0f}", double(off) * 100));
    if (engine::Animator* a = animator.get()) {
        // An empty offer is also sent straight to its idle state, so it doesn't wait for a
        // transition.
        a->SetBool("IsNull", !Buff);
        if (!Buff) a->Play("idle_null");
    }
}

void UIPackSellAreaItem::Highlight() {
    if (engine::Animator* a = animator.get()) a->SetBool("IsSelect", true);
}
void UIPackSellAreaItem::CancelHighlight() {
    if (engine::Animator* a = animator.get()) a->SetBool("IsSelect", false);
}
void UIPackSellAreaItem::Buy() {
    if (engine::Animator* a = animator.get()) a->SetTrigger("Buy");
}
void UIPackSellAreaItem::CoinNotEnough() {
    if (engine::Animator* a = animator.get()) a->SetTrigger("NoEnoughMoney");
}
void UIPackSellAreaItem::Refresh() {
    if (engine::Animator* a = animator.get()) a->SetTrigger("Refresh");
}

// Goes down by the cell's full height and then the panel's, each at its own world scale: a cell of
// 200 at scale 1 and a panel of 100 at scale 0.5 give 250 below the cell's position. The panel
// needs its final height before this is called.
engine::Vector3 UIPackSellAreaItem::GetBuffInfoPos(const engine::RectTransform& info) const {
    engine::Vector3 p = WorldPos();
    if (const engine::RectTransform* rt = rectTransform.get()) p.y -= rt->height() * transform().lossyScale().y;
    p.y -= info.height() * info.transform().lossyScale().y;
    return p;
}

// --- the area -------------------------------------------------------------------------------------------

std::vector<UIPackItemBase*> UIPackSellArea::ItemList() const {
    std::vector<UIPackItemBase*> out;
    out.reserve(items.size());
    // Empty references go in as null, so that positions in the list still equal offer indexes.
    for (const auto& cell : items) out.push_back(cell.get());
    return out;
}

engine::Vector2Int UIPackSellArea::Size() const { return {WeaponIncreaseSeller::Count, 1}; }

UIPackSellAreaItem* UIPackSellArea::Cell(int index) const {
    return index >= 0 && index < int(items.size()) ? items[size_t(index)].get() : nullptr;
}

std::shared_ptr<BuffAddWeaponBuff> UIPackSellArea::GetBuff(int index) const {
    const UIPackSellAreaItem* cell = Cell(index);
    return cell ? cell->Buff : nullptr;
}

void UIPackSellArea::Init() {
    const engine::Template* t = itemPrefab.empty() ? nullptr : engine::Resources::Load(itemPrefab);
    if (!t) {
        engine::Log::Error("UIPackSellArea: no offer cell template '{}'", itemPrefab);
        return;
    }
    engine::GameObject* parent = itemPoint ? itemPoint.get() : &gameObject();
    // Cells are appended, so Release has to empty the list before Init can run again.
    for (int i = 0; i < WeaponIncreaseSeller::Count; ++i) {
        engine::GameObject* go = world().Instantiate(*t, parent);
        items.push_back(engine::MakeRef(go->GetComponent<UIPackSellAreaItem>()));
    }
    RegisterItem(ItemList());
}

void UIPackSellArea::Setup(WeaponIncreaseSeller* newSeller) {
    // Leaves the former seller first; otherwise its changes would go on redrawing this area.
    if (WeaponIncreaseSeller* old = seller.get(); old && offersChanged_) old->OnOffersChanged.Disconnect(offersChanged_);
    offersChanged_ = 0;
    seller = engine::MakeRef(newSeller);
    // A guest's offers change when the host's word arrives; the cells follow,
    // except while a purchase's look plays (its end redraws them anyway).
    if (newSeller)
        offersChanged_ = newSeller->OnOffersChanged.Connect([this] {
            if (!buying_) UpdateView();
        });
    buying_ = false;
    UpdateView();
    isLock = false;
}

void UIPackSellArea::UpdateView() {
    const WeaponIncreaseSeller* s = seller.get();
    if (!s) return;
    // Read anew at each redraw, so a discount that starts or ends shows up with the next one.
    const float off = WeaponIncreaseSeller::Discount() ? kHalfPrice : 0.f;
    for (int i = 0; i < int(items.size()); ++i)
        if (UIPackSellAreaItem* cell = Cell(i)) cell->UpdateView(s->Offer(i), off);
}

void UIPackSellArea::Release() {
    for (const auto& cell : items)
        if (UIPackSellAreaItem* c = cell.get()) {
            c->gameObject().SetActive(false);
            world().Destroy(&c->gameObject());
        }
    items.clear();
}

void UIPackSellArea::OnDestroy() {
    // The connected function holds a bare pointer to this area, so it must not outlive it.
    if (WeaponIncreaseSeller* s = seller.get(); s && offersChanged_) s->OnOffersChanged.Disconnect(offersChanged_);
    offersChanged_ = 0;
}

PlayerObject* UIPackSellArea::Buyer(int playerIndex) {
    // A network game: this peer joined one, or hosts one with a guest in it.
    const INetworkManager* net = INetworkManager::Instance();
    // In a network game the page's player index is ignored and the buyer is this peer's own
    // player. Otherwise the index picks a slot, which may be out of range or empty and then gives
    // no buyer.
    const bool networkGame = IsNetworkGuest() || (IsNetworkServer() && net && !net->IsSinglePlayer());
    if (!networkGame) {
        auto* logic = GameManager::GetManager<LogicManager>();
        if (!logic || playerIndex < 0 || playerIndex >= int(logic->GetPlayers().size())) return nullptr;
        const auto& slot = logic->GetPlayers()[size_t(playerIndex)];
        return slot ? dynamic_cast<PlayerObject*>(slot->Creature()) : nullptr;
    }
    IClientManager* self = IClientManager::Instance();
    return self ? dynamic_cast<PlayerObject*>(self->player()) : nullptr;
}

IPackView* UIPackSellArea::PackView() const { return GetComponentInParent<IPackView>(true); }

void UIPackSellArea::Submit(UIPack& pack, int playerIndex, int index) { Submit(static_cast<IPackView*>(&pack), playerIndex, index); }

void UIPackSellArea::Submit(IPackView* pack, int playerIndex, int index) {
    PlayerObject* buyer = Buyer(playerIndex);
    WeaponIncreaseSeller* s = seller.get();
    UIPackSellAreaItem* cell = Cell(index);
    // A submit on an empty or locked offer is dropped without any sign to the player; only a lack
    // of coins gets a look of its own.
    if (!buyer || !s || !cell || isLock || !cell->Buff || !s->Offer(index)) return;
    // Having exactly the price is enough: 50 coins pay for an offer of 50.
    if (buyer->Coin() < s->OfferPrice(index)) {
        cell->CoinNotEnough();
        return;
    }
    // The host checks and carries out the purchase; a guest's offer empties
    // when the host's word comes back.
    buying_ = true;
    // buying_ is already set here, so a change of offers raised during the request cannot redraw
    // the cell before its buying look starts. A refused request clears it again and plays nothing.
    if (!s->RequestBuy(*buyer, index)) {
        buying_ = false;
        return;
    }
    if (pack) pack->HideBuffInfo(playerIndex);
    cell->Buy();
    StartRoutine(BuyCoroutine(index));
}

// Whether the seller renews is read once, before the wait, so a lock taken here is also lifted if
// the seller disappears in the meantime.
engine::Routine UIPackSellArea::BuyCoroutine(int) {
    // The renewed offers were drawn by the host with the purchase.
    const bool renews = seller && seller->autoRefresh;
    if (renews) isLock = true;
    // Real time keeps the wait running while game time stands still.
    co_await engine::WaitForSecondsRealtime(0.3f);
    buying_ = false;
    // The whole page is redrawn where there is one, as a purchase can change other areas too;
    // without a page only this row is.
    if (IPackView* pack = PackView()) pack->UpdateView();
    else UpdateView();
    if (renews) {
        isLock = false;
        // Triggered after the redraw, so the refresh look plays over the new offers.
        for (const auto& cell : items)
            if (UIPackSellAreaItem* c = cell.get()) c->Refresh();
    }
}

}  // namespace game
