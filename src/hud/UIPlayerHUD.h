#pragma once
// The status display of one local player: health (a bar with a number, or
// hearts), shield, energy, run coins, ammunition, the active item, the two
// weapons with the current one's stars and its card, the talent level, the
// avatar and a ridden robot's health. It keeps no game state: it draws what
// the bound creature's events say, and asks the host to send everything
// again when it needs a full picture (bound, or shown again).
//
// Made from "UI/UIPlayerHUD_Mobile" by the player slot on the peer that owns
// the player, kept across scene loads, destroyed with its creature. The
// first HUD of a world sits top-left, the second top-right, mirrored.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"
#include "frame/events/EventDispatcher.h"
#include "frame/events/GameEvents.h"
#include "net/SessionPorts.h"
#include "player/PlayerObject.h"

namespace engine {
class Animator;
class GameObject;
class LayoutElement;
class RectTransform;
class Transform;
class UICanvas;
class UIImage;
class UIText;
}  // namespace engine

namespace game {

class ISkillItem;
class UIHeart;
class UIPlayerHUDEnergyItem;
class UIPlayerHUDShield;
class UITileBar;
class UIWeaponInfo;
class Weapon;

class UIPlayerHUD : public engine::Component, public IPlayerDisplay {
public:
    using HpUIMode = game::HpUIMode;

    // --- elements (the layout's builder finds them) ---------------------------------
    engine::Ref<engine::GameObject> hpGO;     // hidden while riding; its parent shakes
    engine::Ref<engine::GameObject> hpAlarm;  // low-health warning
    engine::Ref<UITileBar> hpNormalBar;       // its parent is the bar mode's container
    engine::Ref<UIPlayerHUDShield> shieldView;
    engine::Ref<engine::UIText> hpText;
    engine::Ref<UIHeart> uiHeart;
    engine::Ref<engine::UIText> moneyText;
    engine::Ref<engine::UIImage> avatar;
    engine::Ref<engine::UIImage> npIcon;  // optional
    engine::Ref<engine::RectTransform> moneyPanel;
    engine::Ref<engine::UIImage> talentLevelIcon;
    engine::Ref<engine::LayoutElement> robotHp;  // optional
    engine::Ref<UITileBar> robotHpBar;           // optional
    engine::Ref<engine::RectTransform> energyItemPoint;
    std::string energyItemPrefab;  // template of one energy pip
    std::vector<engine::Ref<UIPlayerHUDEnergyItem>> energyItems;
    engine::Ref<engine::RectTransform> magazinePanel;
    engine::Ref<engine::RectTransform> bulletStyle;
    engine::Ref<engine::RectTransform> ammoPanel;
    engine::Ref<engine::UIImage> ammoIcon;
    std::string ammoDefaultIcon;  // looks
    std::string energyAmmoDefaultIcon, energyAmmoCooldownIcon;
    engine::Ref<engine::UIText> magazineText;
    engine::Ref<engine::RectTransform> energyStyle;
    engine::Ref<engine::RectTransform> energyAmmoBase;
    engine::Ref<engine::RectTransform> energyAmmoBar;
    engine::Ref<engine::RectTransform> energyAmmoNotCoolDown, energyAmmoCoolDown;  // optional
    engine::Ref<engine::GameObject> bottomPanel;
    std::array<engine::Ref<engine::RectTransform>, 2> weaponPanel;
    std::array<engine::Ref<engine::UIImage>, 2> weaponIcon;
    engine::Ref<engine::UIImage> gadgetIcon;
    engine::Ref<engine::UIImage> gadgetCdBar;
    engine::Ref<engine::UIImage> gadgetUseBar;
    engine::Ref<engine::UIText> gadgetCount;
    std::vector<engine::Ref<engine::RectTransform>> starList;
    engine::Ref<UIWeaponInfo> weaponInfo;  // optional
    engine::Ref<engine::Animator> weaponInfoAnimator;

    // --- runtime state -------------------------------------------------------------------
    engine::Ref<PlayerObject> player;
    engine::Vector2 hpGoPos, moneyPanelPos, magazinePanelPos;
    std::array<engine::Vector2, 2> weaponPanelPos{};
    engine::Ref<engine::UICanvas> curCanvas;
    bool isEnergyAmmo = false;
    float ammoWidth = 0, ammoHeight = 0;
    engine::Vector2 maxSize{200, 100};
    bool hadInit = false;
    int currentCoin = 0;
    engine::Tween coinTweener;
    // 0 top-left, 1 top-right (mirrored); -1 until bound.
    int screenSlot = -1;

    ~UIPlayerHUD() override;

    // The avatar's look name.
    const std::string& CurrentAvatar() const;
    // The screen boxes (points, y down) of the plates it draws now: the
    // status plate and the weapon plate; none while it is hidden.
    void ScreenPlates(std::vector<engine::Rect>& out) const;

    // Creation: the canvas, the rest positions, the five window and panel events.
    void Awake() override;
    // Each time the HUD shows: asks for the full picture until it arrives.
    void OnEnable() override;
    // Lets go of every subscription.
    void OnDestroy() override;

    // IPlayerDisplay: the player slot binds the HUD to its creature.
    void Setup(IPlayerObject* target) override;
    virtual void Setup(PlayerObject* target);
    // Asks the host to send everything the HUD shows again.
    void UpdateView();
    void UpdatePlayerCount(int playerCount);
    void OnUIShow(bool isShow);
    void OnDestroyPlayer();

    // --- handlers of the bound creature's events --------------------------------------
    void OnHPChanged(float current, float max);
    void OnShieldChanged(float current, float max);
    void OnShieldHealSignChanged(float value);
    virtual void OnEnegryChanged(float current, float max);
    void OnRobotHpChanged(float current, float max);
    void OnRobotChanged(bool riding);
    void OnCoinChanged(int coins);
    void OnCoinNotEnough();
    void OnHpNotEnough();
    virtual void OnAmmoChanged(Weapon* weapon, float current, float capacity);
    virtual void OnSetupGadget(ISkillItem* item);
    virtual void OnGadgetUpdate(float timer, float duration, int countMax, float useRatio);
    virtual void OnWeaponChanged(const std::vector<Weapon*>& list);
    void OnHpUIModeChanged(HpUIMode mode);
    void OnUpdateTalent(int level);
    void OnAttack();
    void OnAvatarChanged(const std::string& look);
    virtual void UpdateWeaponRate(Weapon* weapon);
    virtual void OnPanelWeaponOpen(const PanelWeaponOpenEvent& e);
    virtual void OnPanelWeaponClose(const PanelWeaponCloseEvent& e);
    void RefreshAmmoPanel(Weapon* weapon);

    // --- window and hub events ------------------------------------------------------------
    void OnUIWindowShow(const UIWindowShowEvent& e);
    void OnUIWindowHide(const UIWindowHideEvent& e);
    void OnUITestHide(const UITestHideEvent& e);

    // Places the HUD in its corner: slot 1 mirrors every element's anchors.
    // 0 the left-hand layout, 1 the mirrored right-hand one.
    int SideFor(PlayerObject& target);
    void PlaceOnScreen(int slot);

private:
    engine::Routine RefreshUntilAnswered();
    engine::Routine UpdateViewLater(float seconds);
    void Unbind();
    void Shake(engine::RectTransform* rt, engine::Vector2 rest, float duration, float strength, bool unscaled,
               float delay = 0);

    EventDispatcher::Subscription onWindowShow_, onWindowHide_, onWeaponOpen_, onWeaponClose_, onTestHide_;
    std::vector<std::function<void()>> unlinks_;  // run while the player lives
    engine::RoutineHandle refresh_, delayedView_;
};

}  // namespace game
