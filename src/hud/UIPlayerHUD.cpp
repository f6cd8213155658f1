/*
 * Shows one player creature's health, shield, energy, coins, ammunition, active item and weapons.
 * Setup connects a handler to each of the player's signals and then asks the player to refresh its
 * UI; from then on the handlers change the widgets as signals come in. Awake has to record the
 * panels' rest positions before Setup can mirror them or a shake can move them. OnWeaponChanged
 * leads to RefreshAmmoPanel, which sets the mode and bullet size that OnAmmoChanged relies on.
 * Window events only switch the canvas's drawing, so the handlers stay connected behind a pause.
 */
#include "hud/UIPlayerHUD.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/animator/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UICanvas.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "engine/ui/UITweens.h"
#include "frame/GlobalConstant.h"
#include "frame/GlobalFunction.h"
#include "frame/pool/PoolManager.h"
#include "frame/services/SFXManager.h"
#include "engine/input/InputPlayer.h"
#include "hud/HudPieces.h"
#include "player/PlayerController.h"
#include "weapons/RangedWeapon.h"
#include "weapons/Weapon.h"

namespace game {

namespace {

// Whole numbers of what may arrive as a broken value: 0 for one that is not finite.
int CeilToInt(float v) { return std::isfinite(v) ? static_cast<int>(std::ceil(v)) : 0; }
// Halves go away from zero: 2.5 becomes 3 and 2.4 becomes 2.
int RoundToInt(float v) { return std::isfinite(v) ? static_cast<int>(std::lround(v)) : 0; }

// Connects the function and returns a closure that undoes exactly this connection. The closure
// refers to the signal itself, so it may run only while the signal's owner exists; Unbind checks
// that.
template <class... A, class F>
std::function<void()> Link(engine::Signal<A...>& s, F fn) {
    const engine::ConnectionId id = s.Connect(std::move(fn));
    return [&s, id] { s.Disconnect(id); };
}

void SetActive(engine::Component* c, bool on) {
    if (c) c->gameObject().SetActive(on);
}

// The look a weapon or item shows in the world: its renderer's.
std::string LookOf(engine::GameObject& go) {
    auto* r = go.GetComponentInChildren<engine::LookRenderer>(true);
    return r ? r->lookName() : std::string();
}

// A picture into an image at its own size, shrunk into maxSize when given.
void ShowLook(engine::UIImage& image, const std::string& look, std::optional<engine::Vector2> maxSize = {}) {
    // A look that is empty or can't be set leaves the image at its present size.
    if (look.empty() || !image.SetLook(look)) return;
    engine::Vector2 size = image.nativeSize();
    if (maxSize) size = GlobalFunction::GetMaxSize(size, *maxSize);
    if (auto* rt = engine::RectTransform::Of(image.gameObject())) rt->SetSize(size);
}

// Flips an object and all its children left to right. Anchors from 0 to 0.25 become 0.75 to 1, a
// pivot of 0 becomes 1 and an x of 30 becomes -30. A second pass would undo the first, so it must
// run once per HUD.
void Mirror(engine::GameObject& go) {
    if (auto* rt = engine::RectTransform::Of(go)) {
        const engine::Vector2 min = rt->anchorMin(), max = rt->anchorMax(), pivot = rt->pivot();
        rt->SetAnchors({1 - max.x, min.y}, {1 - min.x, max.y});
        rt->SetPivot({1 - pivot.x, pivot.y});
        const engine::Vector2 p = rt->anchoredPosition();
        rt->SetAnchoredPosition({-p.x, p.y});
    }
    if (auto* text = go.GetComponent<engine::UIText>()) text->flipHorizontal = !text->flipHorizontal;
    // A horizontally filled bar has to start from its other end, or it would drain the wrong way
    // on the mirrored side.
    if (auto* image = go.GetComponent<engine::UIImage>())
        if (image->type() == engine::UIImage::ImageType::Filled &&
            image->fillMethod == engine::UIImage::FillMethod::Horizontal)
            image->fillOrigin = 1 - image->fillOrigin;
    // A layout group places its children itself, so flipping their anchors isn't enough: its
    // alignment, padding and order are turned round as well.
    if (auto* group = go.GetComponent<engine::LayoutGroup>()) {
        group->childAlignment = engine::FlipHorizontal(group->childAlignment);
        std::swap(group->padding.left, group->padding.right);
        if (auto* row = dynamic_cast<engine::HorizontalLayoutGroup*>(group))
            row->reverseArrangement = !row->reverseArrangement;
    }
    for (size_t i = 0; i < go.transform().childCount(); ++i) Mirror(go.transform().GetChild(i)->gameObject());
}

}  // namespace

UIPlayerHUD::~UIPlayerHUD() = default;

const std::string& UIPlayerHUD::CurrentAvatar() const {
    // The function returns a reference, so the empty result needs a string that outlives the call.
    static const std::string none;
    return avatar ? avatar->lookName() : none;
}

void UIPlayerHUD::ScreenPlates(std::vector<engine::Rect>& out) const {
    // Adds nothing for a HUD that isn't drawn. What `out` already holds is kept, so several HUDs
    // can add to one list.
    if (!gameObject().activeInHierarchy() || !curCanvas || !curCanvas->drawEnabled()) return;
    for (engine::Transform* plate : {transform().Find("Status"), bottomPanel ? &bottomPanel->transform() : nullptr}) {
        const engine::RectTransform* rt =
            plate && plate->gameObject().activeInHierarchy() ? engine::RectTransform::Of(plate->gameObject()) : nullptr;
        if (rt) out.push_back(rt->screenRect());
    }
}

// --- life ---------------------------------------------------------------------------------

void UIPlayerHUD::Awake() {
    curCanvas = engine::MakeRef(GetComponent<engine::UICanvas>());
    if (weaponInfo && !weaponInfoAnimator)
        weaponInfoAnimator = engine::MakeRef(weaponInfo->GetComponent<engine::Animator>());
    auto anchored = [](engine::Transform* t) {
        engine::RectTransform* rt = t ? engine::RectTransform::Of(t->gameObject()) : nullptr;
        return rt ? rt->anchoredPosition() : engine::Vector2{};
    };
    // The parent's position is recorded rather than hpGO's own, because OnHpNotEnough shakes the
    // parent.
    if (hpGO) hpGoPos = anchored(hpGO->transform().parent());
    if (moneyPanel) moneyPanelPos = moneyPanel->anchoredPosition();
    if (magazinePanel) magazinePanelPos = magazinePanel->anchoredPosition();
    for (size_t i = 0; i < weaponPanel.size(); ++i)
        if (weaponPanel[i]) weaponPanelPos[i] = weaponPanel[i]->anchoredPosition();
    EventDispatcher& events = EventDispatcher::Instance();
    onWindowShow_ = events.AddListener(this, &UIPlayerHUD::OnUIWindowShow);
    onWindowHide_ = events.AddListener(this, &UIPlayerHUD::OnUIWindowHide);
    onWeaponOpen_ = events.AddListener(this, &UIPlayerHUD::OnPanelWeaponOpen);
    onWeaponClose_ = events.AddListener(this, &UIPlayerHUD::OnPanelWeaponClose);
    onTestHide_ = events.AddListener(this, &UIPlayerHUD::OnUITestHide);
    // Hidden until OnWeaponChanged reports a second weapon.
    SetActive(weaponPanel[1].get(), false);
}

void UIPlayerHUD::OnEnable() {
    delayedView_ = StartRoutine(UpdateViewLater(0.5f));
    // Must come before the routine starts: its loop tests hadInit first and would end at once on a
    // value left from an earlier enable.
    hadInit = false;
    refresh_ = StartRoutine(RefreshUntilAnswered());
}

void UIPlayerHUD::OnDestroy() {
    onWindowShow_.Reset();
    onWindowHide_.Reset();
    onWeaponOpen_.Reset();
    onWeaponClose_.Reset();
    onTestHide_.Reset();
    Unbind();
}

void UIPlayerHUD::Unbind() {
    // The disconnects touch the player's signals, so they are skipped once the player is gone; the
    // list is dropped either way.
    if (player)
        for (auto& u : unlinks_) u();
    unlinks_.clear();
    player = {};
}

engine::Routine UIPlayerHUD::UpdateViewLater(float seconds) {
    co_await engine::WaitForSeconds(seconds);
    UpdateView();
}

engine::Routine UIPlayerHUD::RefreshUntilAnswered() {
    // Asks again each second until OnHpUIModeChanged sets hadInit, which counts as the player's
    // answer.
    while (!hadInit) {
        co_await engine::WaitForSeconds(1);
        UpdateView();
    }
}

// --- binding ---------------------------------------------------------------------------------

void UIPlayerHUD::Setup(IPlayerObject* target) {
    auto* p = dynamic_cast<PlayerObject*>(target);
    if (!p) {
        // Returns before Unbind, so a target of the wrong kind, or none, leaves the present
        // binding in place.
        engine::Log::Warning("UIPlayerHUD: '{}' is no player creature to show", target ? target->Key() : "nothing");
        return;
    }
    Setup(p);
}

void UIPlayerHUD::Setup(PlayerObject* target) {
    // Without this, binding a second player would leave the first one's signals driving the same
    // widgets. A null target only unbinds.
    Unbind();
    if (!target) return;
    player = engine::MakeRef(target);
    // The side is chosen at the first binding and kept for later players, so the mirroring and the
    // sign change of the rest positions happen once.
    if (screenSlot < 0) PlaceOnScreen(SideFor(*target));
    PlayerObject& p = *target;
    unlinks_.push_back(Link(p.OnHPChanged, [this](float v, float m) { OnHPChanged(v, m); }));
    unlinks_.push_back(Link(p.OnShieldChanged, [this](float v, float m) { OnShieldChanged(v, m); }));
    unlinks_.push_back(Link(p.OnDestroyCreature, [this] { OnDestroyPlayer(); }));
    unlinks_.push_back(Link(p.OnShieldHealSignChanged, [this](float v) { OnShieldHealSignChanged(v); }));
    unlinks_.push_back(Link(p.OnEnegryChanged, [this](float v, float m) { OnEnegryChanged(v, m); }));
    unlinks_.push_back(Link(p.OnRobotHpChanged, [this](float v, float m) { OnRobotHpChanged(v, m); }));
    unlinks_.push_back(Link(p.OnRobotChanged, [this](bool riding) { OnRobotChanged(riding); }));
    unlinks_.push_back(Link(p.OnCoinChanged, [this](int c) { OnCoinChanged(c); }));
    unlinks_.push_back(Link(p.OnCoinNotEnough, [this] { OnCoinNotEnough(); }));
    unlinks_.push_back(Link(p.OnHpNotEnough, [this] { OnHpNotEnough(); }));
    unlinks_.push_back(Link(p.OnAmmoChanged, [this](Weapon* w, float v, float m) { OnAmmoChanged(w, v, m); }));
    unlinks_.push_back(Link(p.OnSetupSkill, [this](ISkillItem* item) { OnSetupGadget(item); }));
    unlinks_.push_back(Link(p.OnSkillUpdate, [this](float timer, float cd, int countMax, float ratio) {
        OnGadgetUpdate(timer, cd, countMax, ratio);
    }));
    unlinks_.push_back(Link(p.OnWeaponChanged, [this](const std::vector<Weapon*>& list) { OnWeaponChanged(list); }));
    unlinks_.push_back(Link(p.OnHpUIModeChanged, [this](HpUIMode mode) { OnHpUIModeChanged(mode); }));
    unlinks_.push_back(Link(p.OnUpdateTalent, [this](int level) { OnUpdateTalent(level); }));
    unlinks_.push_back(Link(p.OnAttack, [this] { OnAttack(); }));
    unlinks_.push_back(Link(p.OnAvatarChanged, [this](const std::string& look) { OnAvatarChanged(look); }));
    unlinks_.push_back(Link(p.OnUIShow, [this](bool show) { OnUIShow(show); }));
    // The hearts and the shield are set up before UpdateView, so they are ready when the player
    // sends its values.
    if (uiHeart) uiHeart->Init();
    if (shieldView) shieldView->Init();
    UpdateView();
}

int UIPlayerHUD::SideFor(PlayerObject& target) {
    // The side follows the device's input player: player one on the left,
    // player two on the right, whichever HUDs come and go around it.
    if (const PlayerController* c = target.Controller(); c && c->input) return c->input->id() == 0 ? 0 : 1;
    // A creature that no input player steers: the first HUD bound in this
    // world takes the left, the next the right; a HUD on its way out (its
    // player replaced this frame) frees its side.
    bool leftTaken = false;
    for (UIPlayerHUD* other : world().FindObjectsOfType<UIPlayerHUD>(true)) {
        const bool leaving = other->gameObject().IsDestroyPending() ||
                             (other->player && other->player->gameObject().IsDestroyPending());
        // Only the left side is looked at: once another HUD holds it, the answer is 1, whether or
        // not the right is free.
        leftTaken |= other != this && other->screenSlot == 0 && !leaving;
    }
    return leftTaken ? 1 : 0;
}

void UIPlayerHUD::PlaceOnScreen(int slot) {
    if (slot == 1 && screenSlot != 1) Mirror(gameObject());
    screenSlot = slot;
    // The rest positions are mirrored with the rest.
    if (slot == 1) {
        // A rest x of 120 becomes -120, the same change Mirror makes to the panel. With the old
        // sign, the end of a shake would throw the panel to the wrong place.
        hpGoPos.x = -hpGoPos.x;
        moneyPanelPos.x = -moneyPanelPos.x;
        magazinePanelPos.x = -magazinePanelPos.x;
        for (auto& p : weaponPanelPos) p.x = -p.x;
    }
}

void UIPlayerHUD::UpdateView() {
    if (PlayerObject* p = player.get()) p->UpdateUIView();
}

void UIPlayerHUD::UpdatePlayerCount(int playerCount) {
    if (npIcon) npIcon->gameObject().SetActive(playerCount > 1);
}

// Hiding leaves the player's signals connected, so a later call with true can bring the HUD back;
// OnEnable then starts the refreshes again.
void UIPlayerHUD::OnUIShow(bool isShow) { gameObject().SetActive(isShow); }

void UIPlayerHUD::OnDestroyPlayer() {
    // Unbinds while the player still exists to be disconnected from; the Unbind in OnDestroy then
    // finds nothing left to do.
    Unbind();
    world().Destroy(&gameObject());
}

// --- health and shield -------------------------------------------------------------------------

void UIPlayerHUD::OnHPChanged(float current, float max) {
    const float ratio = SafeRatio(current, max);
    if (hpNormalBar) hpNormalBar->SetValue(ratio);
    // Few points left count only if they are also a small share: 2 of 10 raises the alarm, 2 of 6
    // doesn't. Under a tenth raises it at any size, such as 9 of 100, and so does a last single
    // point, even out of 1.
    const bool alarm = (current <= 2 && ratio < 0.3f) || ratio < 0.1f || current <= 1;
    if (hpAlarm) hpAlarm->SetActive(alarm);
    // Rounded up, so 0.4 of a point still reads as 1 rather than 0.
    if (hpText) hpText->SetText(std::to_string(CeilToInt(current)));
    if (uiHeart) uiHeart->SetHp(CeilToInt(current), CeilToInt(max));
}

void UIPlayerHUD::OnHpUIModeChanged(HpUIMode mode) {
    hadInit = true;
    engine::GameObject* barMode = nullptr;
    // The bar's parent is switched, so whatever sits beside the bar under it goes with it.
    if (hpNormalBar)
        if (engine::Transform* parent = hpNormalBar->transform().parent()) barMode = &parent->gameObject();
    if (barMode) barMode->SetActive(false);
    // Both displays are hidden first, so a mode that is neither Heart nor Normal shows no health
    // display.
    SetActive(uiHeart.get(), false);
    if (mode == HpUIMode::Heart) SetActive(uiHeart.get(), true);
    else if (mode == HpUIMode::Normal && barMode) barMode->SetActive(true);
}

void UIPlayerHUD::OnShieldChanged(float current, float) {
    if (!shieldView) return;
    shieldView->shield = RoundToInt(current);
    shieldView->UpdateView();
}

void UIPlayerHUD::OnShieldHealSignChanged(float value) {
    if (!shieldView) return;
    shieldView->healValue = value;
    shieldView->UpdateView();
}

// --- energy ------------------------------------------------------------------------------------------

void UIPlayerHUD::OnEnegryChanged(float current, float max) {
    // A maximum that is no number shows no pips rather than counting forever.
    if (!std::isfinite(max)) max = 0;
    PoolManager* pool = PoolManager::SharedInstance();
    const engine::Template* t = energyItemPrefab.empty() ? nullptr : engine::Resources::Load(energyItemPrefab);
    // Takes pips from the pool until there are as many as the maximum asks for; without a pool, a
    // template or a parent the row doesn't grow.
    while (pool && t && energyItemPoint && static_cast<float>(energyItems.size()) < max) {
        engine::GameObject* go = pool->TakeOutEntity(*t, 1, false);
        auto* item = go ? go->GetComponent<UIPlayerHUDEnergyItem>() : nullptr;
        // Leaving the loop matters here: the count wouldn't rise, and the same template would be
        // taken out without end.
        if (!item) {
            engine::Log::Error("UIPlayerHUD: the energy pip '{}' has no UIPlayerHUDEnergyItem", energyItemPrefab);
            if (go) pool->PutBackEntity(go);
            break;
        }
        go->transform().SetParent(&energyItemPoint->transform(), false);
        // A pooled pip may still carry the scale of its last use.
        go->transform().SetLocalScale({1, 1, 1});
        energyItems.push_back(engine::MakeRef(item));
    }
    while (!energyItems.empty() && static_cast<float>(energyItems.size()) > max) {
        // A pip that no longer exists has nothing to return, but its entry is still removed, so
        // the loop comes to an end.
        UIPlayerHUDEnergyItem* last = energyItems.back().get();
        if (pool && last) pool->PutBackEntity(&last->gameObject());
        energyItems.pop_back();
    }
    for (size_t i = 0; i < energyItems.size() && static_cast<float>(i) < max; ++i) {
        const float fi = static_cast<float>(i);
        // With 2.5 energy and four pips the values are 1, 1, 0.5 and -0.5, so SetValue has to cope
        // with numbers below 0.
        if (energyItems[i]) energyItems[i]->SetValue(current > fi + 1 ? 1 : current - fi);
    }
}

void UIPlayerHUD::OnRobotHpChanged(float current, float max) {
    // The bar grows by 80 per point over a base of 80: a maximum of 5 asks for 480, an unusable
    // maximum for 80.
    if (robotHp) robotHp->minWidthValue = (UsableMaximum(max) ? max : 0) * 80 + 80;
    if (robotHpBar) robotHpBar->SetValue(SafeRatio(current, max));
}

void UIPlayerHUD::OnRobotChanged(bool riding) {
    // The robot's bar and the player's own health display take turns, so only one of them shows.
    SetActive(robotHp.get(), riding);
    if (hpGO) hpGO->SetActive(!riding);
}

// --- coins and shakes -----------------------------------------------------------------------------------

void UIPlayerHUD::OnCoinChanged(int coins) {
    coinTweener.Kill();
    // The length follows the change: 100 coins take half a second, and 800 or more take the full 4
    // seconds.
    const float duration = std::min(4.0f, std::abs(coins - currentCoin) / 200.0f);
    coinTweener = engine::Tweens::Count(currentCoin, coins, duration,
                                        [this](int v) {
                                            // Kept in step with the number on screen, so a change
                                            // that cuts the count short goes on from what the
                                            // player sees.
                                            currentCoin = v;
                                            if (moneyText) moneyText->SetText(std::to_string(v));
                                        },
                                        &gameObject())
                      .SetUpdate(true);
}

void UIPlayerHUD::Shake(engine::RectTransform* rt, engine::Vector2 rest, float duration, float strength, bool unscaled,
                        float delay) {
    if (!rt) return;
    // The tween can outlast the panel, so its end goes through a reference that can be tested
    // instead of the raw pointer.
    engine::Ref<engine::RectTransform> ref = engine::MakeRef(rt);
    engine::Tweens::ShakeAnchorPos(*rt, duration, strength, 10, 90, false, true)
        .SetUpdate(unscaled)
        .SetDelay(delay)
        .OnComplete([ref, rest] {
            // Puts the panel back exactly at rest, so small offsets can't add up over many shakes.
            if (ref) ref->SetAnchoredPosition(rest);
        });
}

void UIPlayerHUD::OnCoinNotEnough() { Shake(moneyPanel.get(), moneyPanelPos, 0.15f, 20, true); }

void UIPlayerHUD::OnHpNotEnough() {
    engine::Transform* panel = hpGO ? hpGO->transform().parent() : nullptr;
    // Shake ignores null, so a missing panel needs no check of its own here.
    Shake(panel ? engine::RectTransform::Of(panel->gameObject()) : nullptr, hpGoPos, 0.15f, 20, true);
}

void UIPlayerHUD::OnAttack() {
    if (!magazinePanel) return;
    // Shots can come faster than a shake lasts. The running one is stopped and the panel put back
    // by hand, so the next starts from rest.
    engine::Tweens::Kill(magazinePanel->gameObject());
    magazinePanel->SetAnchoredPosition(magazinePanelPos);
    Shake(magazinePanel.get(), magazinePanelPos, 0.05f, 10, true);
}

// --- ammunition --------------------------------------------------------------------------------------------

void UIPlayerHUD::OnAmmoChanged(Weapon* weapon, float current, float capacity) {
    if (isEnergyAmmo) {
        if (energyAmmoBar && energyAmmoBase) {
            // An empty magazine still leaves 50 of the bar. With a base 595 high, half a charge
            // gives 0.5 * 500 + 50 = 300 and a full one 550.
            const float h = SafeRatio(current, capacity) * (energyAmmoBase->height() - 95) + 50;
            energyAmmoBar->SetSizeWithCurrentAnchors(engine::RectAxis::Vertical, h);
        }
        if (auto* ranged = dynamic_cast<RangedWeapon*>(weapon)) {
            const bool cooling = ranged->IsCoolDown;
            if (auto* fill = energyAmmoBar ? energyAmmoBar->GetComponent<engine::UIImage>() : nullptr) {
                const std::string& look = cooling ? energyAmmoCooldownIcon : energyAmmoDefaultIcon;
                // The look is set only when it differs, as this runs with each ammunition change.
                if (!look.empty() && fill->lookName() != look) fill->SetLook(look);
            }
            SetActive(energyAmmoNotCoolDown.get(), !cooling);
            SetActive(energyAmmoCoolDown.get(), cooling);
        }
        return;
    }
    // The panel is as tall as its bullets plus 82: at 20 per bullet, 10 bullets give 282. Above
    // 1000 the number is written out instead.
    float h = ammoHeight * current + 82;
    const bool capped = h > 1000;
    if (magazineText) {
        magazineText->gameObject().SetActive(capped);
        if (capped) magazineText->SetText(std::to_string(static_cast<int>(current)));
    }
    // Stops at a whole number of bullet pictures, so none is cut: at 20 each, 1000 / 20 is 50 and
    // the panel stays at 1082. A bullet height of 0 can't reach this division, as the panel would
    // then be only 82 high.
    if (capped) h = ammoHeight * std::ceil(1000 / ammoHeight) + 82;
    if (ammoPanel) ammoPanel->SetSize({ammoWidth + 43, h});
}

void UIPlayerHUD::RefreshAmmoPanel(Weapon* weapon) {
    auto* ranged = dynamic_cast<RangedWeapon*>(weapon);
    // Weapons that aren't ranged, and ranged ones without a reload time, have no magazine to show;
    // a null weapon ends here too.
    if (!ranged || ranged->ReloadTime() <= 0) {
        SetActive(magazinePanel.get(), false);
        return;
    }
    SetActive(magazinePanel.get(), true);
    if (ranged->isEnergyAmmo) {
        SetActive(energyStyle.get(), true);
        SetActive(bulletStyle.get(), false);
        // The base sets the room in which OnAmmoChanged scales the charge: 10 per unit plus 100,
        // so 30 units give 400, and 100 units or more give 1100.
        if (energyAmmoBase)
            energyAmmoBase->SetSizeWithCurrentAnchors(engine::RectAxis::Vertical,
                                                      std::min(1000.0f, ranged->MagazineCapacity() * 10) + 100);
    } else {
        SetActive(energyStyle.get(), false);
        SetActive(bulletStyle.get(), true);
        // Weapons bring no bullet pictures of their own yet: the default one.
        if (ammoIcon) {
            if (!ammoDefaultIcon.empty() && ammoIcon->lookName() != ammoDefaultIcon) ammoIcon->SetLook(ammoDefaultIcon);
            const engine::Vector2 size = ammoIcon->nativeSize();
            // The borders are drawn once for the whole stack, not per bullet, so they don't count
            // towards a bullet's height: 40 with borders of 6 and 6 leaves 28.
            float borders = 0;
            if (const engine::Look* l = ammoIcon->look(); l && l->picture)
                borders = l->picture->border[1] + l->picture->border[3];
            ammoWidth = size.x;
            ammoHeight = size.y - borders;
            if (auto* rt = engine::RectTransform::Of(ammoIcon->gameObject()))
                rt->SetSizeWithCurrentAnchors(engine::RectAxis::Horizontal, ammoWidth);
        }
    }
    // From here on OnAmmoChanged draws in this weapon's style, so this has to run before the
    // weapon's ammunition is reported.
    isEnergyAmmo = ranged->isEnergyAmmo;
}

// --- the active item ------------------------------------------------------------------------------------------

void UIPlayerHUD::OnSetupGadget(ISkillItem* item) {
    auto* c = dynamic_cast<engine::Component*>(item);
    // A null item or one that is no component keeps the icon as it is.
    if (!gadgetIcon || !c) return;
    // Items' looks are drawn at world scale: the picture is kept inside its frame.
    std::optional<engine::Vector2> fit;
    // Leaves a margin: a frame of 100 by 100 limits the picture to 80 by 80. Without a frame the
    // picture keeps its own size.
    if (engine::Transform* frame = gadgetIcon->transform().parent())
        if (auto* rt = engine::RectTransform::Of(frame->gameObject())) fit = engine::Vector2{rt->width(), rt->height()} * 0.8f;
    ShowLook(*gadgetIcon, LookOf(c->gameObject()), fit);
}

void UIPlayerHUD::OnGadgetUpdate(float timer, float duration, int countMax, float useRatio) {
    int n = countMax;
    float fill = 1;
    // Without a usable duration every charge counts as ready.
    if (duration > 0 && std::isfinite(timer)) {
        // The timer holds the charge time gathered so far. With 7 seconds at 3 per charge and room
        // for 3, two charges are ready and the bar stands at a third; at 9 seconds all three are
        // ready and the bar is full.
        n = static_cast<int>(timer / duration);
        fill = n == countMax ? 1 : (timer - n * duration) / duration;
    }
    if (gadgetCount) gadgetCount->SetText(std::to_string(n));
    if (gadgetCdBar) {
        // Compares with the amount still on the bar, so it must come before SetFillAmount. The
        // punch and the sound then play once, when the bar becomes full, and not on each later
        // update.
        if (fill == 1 && gadgetCdBar->fillAmount() < 1) {
            if (engine::Transform* parent = gadgetCdBar->transform().parent())
                engine::Tweens::PunchScale(*parent, {0.3f, 0.3f, 0}, 0.1f, 10, 1)
                    .SetEase(engine::Ease::OutElastic)
                    .SetUpdate(true);
            if (SFXManager* sfx = SFXManager::SharedInstance()) sfx->PlayGlobalUISound("SkillCoolDown");
        }
        gadgetCdBar->SetFillAmount(fill);
    }
    if (gadgetUseBar) gadgetUseBar->SetFillAmount(useRatio);
}

// --- weapons ----------------------------------------------------------------------------------------------------

void UIPlayerHUD::OnWeaponChanged(const std::vector<Weapon*>& list) {
    // Without a first weapon the whole HUD keeps showing the last one.
    if (list.empty() || !list[0]) return;
    auto shakeFrame = [this](size_t i, float delay) {
        if (!weaponPanel[i]) return;
        // Quick switching can land in the middle of a shake, so the old one is dropped and the
        // frame returned to rest first.
        engine::Tweens::Kill(weaponPanel[i]->gameObject());
        weaponPanel[i]->SetAnchoredPosition(weaponPanelPos[i]);
        Shake(weaponPanel[i].get(), weaponPanelPos[i], 0.1f, 20, false, delay);
    };
    shakeFrame(0, 0);
    if (weaponIcon[0]) ShowLook(*weaponIcon[0], LookOf(list[0]->gameObject()), maxSize);
    const bool two = list.size() > 1 && list[1];
    SetActive(weaponPanel[1].get(), two);
    if (two) {
        // Starts 0.05 seconds after the first frame, so the two move one after the other.
        shakeFrame(1, 0.05f);
        if (weaponIcon[1]) ShowLook(*weaponIcon[1], LookOf(list[1]->gameObject()), maxSize);
    }
    if (SFXManager* sfx = SFXManager::SharedInstance()) sfx->PlayGlobalSound(GlobalConstant::KeySoundSwitchWeapon);
    // The ammunition panel, the stars and the info panel all follow the first weapon in the list;
    // the second only has its icon.
    RefreshAmmoPanel(list[0]);
    UpdateWeaponRate(list[0]);
    if (weaponInfo) weaponInfo->UpdateWeaponInfo(*list[0]);
}

void UIPlayerHUD::UpdateWeaponRate(Weapon* weapon) {
    // No weapon counts as zero stars. A rate of 3 lights the first three entries and turns the
    // rest off.
    const int stars = weapon ? weapon->StarRate() : 0;
    for (size_t i = 0; i < starList.size(); ++i)
        if (starList[i]) starList[i]->gameObject().SetActive(static_cast<int>(i) < stars);
}

void UIPlayerHUD::OnUpdateTalent(int level) {
    // Level 3 asks for "player_lv_3"; if there is no such picture, ShowLook keeps the former one.
    if (talentLevelIcon) ShowLook(*talentLevelIcon, "Textures/PlayerLevel/player_lv_" + std::to_string(level));
}

void UIPlayerHUD::OnAvatarChanged(const std::string& look) {
    if (avatar) ShowLook(*avatar, look);
}

// --- window and panel events --------------------------------------------------------------------------------------

void UIPlayerHUD::OnPanelWeaponOpen(const PanelWeaponOpenEvent& e) {
    // The event reaches each HUD, so it is matched against this one's player. The first test keeps
    // an unbound HUD from matching an event that carries no player.
    if (player && e.player == player.get() && weaponInfoAnimator) weaponInfoAnimator->SetBool("IsOpen", true);
}

void UIPlayerHUD::OnPanelWeaponClose(const PanelWeaponCloseEvent& e) {
    if (player && e.player == player.get() && weaponInfoAnimator) weaponInfoAnimator->SetBool("IsOpen", false);
}

void UIPlayerHUD::OnUIWindowShow(const UIWindowShowEvent& e) {
    // Only drawing stops: the HUD stays active and its values stay current for when it shows
    // again.
    if (curCanvas && (e.key == GlobalConstant::KeyUIPause || e.key == GlobalConstant::KeyUIGameOver))
        curCanvas->SetDrawEnabled(false);
}

void UIPlayerHUD::OnUIWindowHide(const UIWindowHideEvent& e) {
    // Only the end of a pause turns drawing back on; closing the game-over window leaves the HUD
    // hidden.
    if (curCanvas && e.key == GlobalConstant::KeyUIPause) curCanvas->SetDrawEnabled(true);
}

void UIPlayerHUD::OnUITestHide(const UITestHideEvent& e) {
    // Sets the same switch as the window events, so whichever event came last decides.
    if (curCanvas) curCanvas->SetDrawEnabled(!e.isHide);
}

}  // namespace game
