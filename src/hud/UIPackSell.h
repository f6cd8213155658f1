#pragma once
// The seller's row on the pack page: one offer cell per offer of the
// weapon-buff seller that opened the page, each a level-1 card with its
// price. Submitting on an offer buys it through the seller, which asks the
// host; the page redraws a moment later, when the host's answer is in.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Signal.h"
#include "frame/data/ConfigDefines.h"
#include "hud/UIPackChild.h"
#include "hud/UIPackItemBase.h"

namespace engine {
class Animator;
class GameObject;
class UIImage;
class UIText;
}  // namespace engine

namespace game {

class PlayerObject;
class WeaponIncreaseSeller;

// What the sell area asks of the page that holds it (the pack page
// implements it): hide a player's card description, redraw every area.
class IPackView {
public:
    virtual ~IPackView() = default;
    virtual void HideBuffInfo(int playerIndex) = 0;
    virtual void UpdateView() = 0;
};

// One offer: the card's picture, its price and, at a discount, the "-50" badge.
// Its animator has the bools "IsNull" and "IsSelect", the triggers "Buy",
// "NoEnoughMoney" and "Refresh", and the state "idle_null".
class UIPackSellAreaItem : public UIPackItemBase {
public:
    engine::Ref<engine::UIImage> image;
    engine::Ref<engine::UIText> priceText;
    engine::Ref<engine::GameObject> priceOff;  // the discount badge
    engine::Ref<engine::UIText> priceOffText;
    engine::Ref<engine::Animator> animator;
    // The card on offer, level 1, or none.
    std::shared_ptr<BuffAddWeaponBuff> Buff;

    // Shows a table row (or an empty offer) at a discount `off` (0.5: half price).
    void UpdateView(const std::optional<WeaponBuffDefine>& define, float off);
    void Highlight() override;
    void CancelHighlight() override;
    // Below the offer, clear of the page's top row.
    engine::Vector3 GetBuffInfoPos(const engine::RectTransform& info) const override;
    void Buy();
    void CoinNotEnough();
    void Refresh();

private:
    std::optional<std::string> plainCard_;  // the image's authored look, taken at the first view
};

class UIPackSellArea : public UIPackChild {
public:
    std::string itemPrefab;                    // template of an offer cell
    engine::Ref<engine::GameObject> itemPoint;  // parent of the cells; the area itself when none
    std::vector<engine::Ref<UIPackSellAreaItem>> items;
    engine::Ref<WeaponIncreaseSeller> seller;  // none until a seller opens the page
    bool isLock = false;                       // purchases wait while the offers are renewed

    std::vector<UIPackItemBase*> ItemList() const override;
    engine::Vector2Int Size() const override;
    bool IsVertical() const override { return false; }
    // The card of an offer cell.
    std::shared_ptr<BuffAddWeaponBuff> GetBuff(int index) const override;
    // The purchase of offer `index` by the page's player `playerIndex`; the
    // page is the IPackView that holds this area.
    void Submit(UIPack& pack, int playerIndex, int index) override;
    void Submit(IPackView* pack, int playerIndex, int index);

    // One offer cell per seller offer, made once.
    void Init();
    // The seller whose offers are shown; shown at once and unlocked.
    void Setup(WeaponIncreaseSeller* newSeller);
    // Each cell shows its offer, at half price while the level's discount is on.
    void UpdateView();
    // Destroys the offer cells at once.
    void Release();
    // After a purchase: with a renewing seller locked until its new offers
    // show; 0.3 s of real time later the page redraws.
    engine::Routine BuyCoroutine(int index);

    void OnDestroy() override;

private:
    UIPackSellAreaItem* Cell(int index) const;
    // The buyer of a page player: the run's player at that index without a
    // guest, else this peer's own player.
    static PlayerObject* Buyer(int playerIndex);
    IPackView* PackView() const;
    engine::ConnectionId offersChanged_ = 0;  // on the seller's OnOffersChanged
    bool buying_ = false;                     // a purchase's look is playing
};

}  // namespace game
