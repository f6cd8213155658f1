#pragma once
// What the frame and the libraries before the window manager ask of it
// (UIManager, in the ui folder, which comes later in the build order).
// Fetch it with GameManager::GetManager<IUIManager>().

#include <functional>
#include <string>
#include <variant>

#include "engine/core/Math.h"
#include "frame/IManager.h"
#include "frame/data/GameTypes.h"

namespace game {

class ICreature;
class IInteraction;
class IPlayerObject;
class ITextRead;
class Weapon;

// The weapon card's pair: the weapon offered and the viewer's current one
// (either may be missing: nothing held compares as nothing).
struct WeaponPair {
    Weapon* weapon = nullptr;
    Weapon* current = nullptr;
};

// What a panel request carries, by key: a text source for bubbles and
// message panels (read when the panel shows), the weapon pair for the
// weapon card, the price for the four price keys, the player for the
// button hint.
using UIPanelData = std::variant<std::monostate, const ITextRead*, WeaponPair, int, IPlayerObject*>;

class IUIManager : public IManager {
public:
    // Opens the full-screen window registered under the key; a key without a
    // window does nothing; "UIPause" opens only while no window is shown.
    virtual void OpenUIWindow(const std::string& key) = 0;
    virtual void CloseUIWindow(const std::string& key) = 0;
    // Whether a window is on the window stack (its top window exists).
    virtual bool HasTopUI() const = 0;
    // The unlock tip for a key: the achievement tip when the achievement table
    // names it, else the codex tip; nothing when that tip object is missing.
    virtual void OpenUnlockManualTip(const std::string& key) = 0;
    // The modal message window: the localised main term, an optional
    // sub-term (empty: none) and an action run when the player confirms it
    // (empty: confirming only closes the window).
    virtual void OpenMessageWindow(const std::string& mainTerm, const std::string& subTerm,
                                   std::function<void()> action) = 0;
    // The yes/no popup: the localised main term, an optional sub term (empty:
    // none), the action run when the player says yes (before the popup
    // closes) and the button highlighted first (0 no, 1 yes).
    virtual void OpenPopupWindow(const std::string& /*mainTerm*/, const std::string& /*subTerm*/,
                                 std::function<void()> /*action*/, int /*highlightIndex*/) {}
    // Charge bar `id` over a creature on the world-space charge-bar panel.
    virtual void ShowAccumulatorBar(int id, ICreature* creature, float duration, int level, bool isDisplay) = 0;
    // Ends the bar and gives the level it reached; 0 when there is no bar of that id.
    virtual int EndAccumulatorBar(int id) = 0;

    // A world-space panel of a usable object, by panel key ("PanelWeaponInfo",
    // "PanelPrice", "PanelCore", "PanelTip", ...), at a world point, with the
    // key's data. A target already served by a shown panel of that kind keeps
    // it (the weapon card and the hint take the new data); with both panels
    // of a kind in use the request is dropped. Unknown keys do nothing.
    virtual void OpenUIPanel(const std::string& /*key*/, IInteraction* /*target*/, engine::Vector3 /*position*/,
                             const UIPanelData& /*data*/) {}
    // Hides the target's panels of the key's kind (any price key closes
    // every price tag of the target, either bubble key both bubbles).
    virtual void CloseUIPanel(const std::string& /*key*/, IInteraction* /*target*/) {}
    // A floating damage number above the creature.
    virtual void ShowHurtNumber(ICreature* /*creature*/, float /*num*/, bool /*isCrit*/,
                                DamageAttribute /*attribute*/) {}
    // The reload bar over a creature for `duration` seconds, and its early end.
    virtual void ShowReloadBar(ICreature* /*creature*/, float /*duration*/) {}
    virtual void EndReloadBar(ICreature* /*creature*/) {}
    // A character station's tip, one per station (a second one for the same
    // station replaces the first).
    virtual void ShowUnlockPlayerTip(Character /*character*/, bool /*isUnlock*/, int /*price*/,
                                     IInteraction* /*interaction*/, engine::Vector3 /*pos*/) {}
    virtual void HideUnlockPlayerTip(IInteraction* /*interaction*/) {}
    // The fruit-core counter: its gain animation, its "not enough" shake
    // with the sound, and keyed showing (visible while any key is held).
    virtual void FruitCoreGet() {}
    virtual void FruitCoreNotEnough() {}
    virtual void FruitCoreShow(const std::string& /*key*/) {}
    virtual void FruitCoreHide(const std::string& /*key*/) {}
    // The full-screen flash of a hurt local player.
    virtual void ShowHurtFX() {}
    // The saving indicator; shown on every finished save.
    virtual void ShowSavingTip() {}
    // The boss-rush records beside the boss-rush gate.
    virtual void BossRushRecordShow(engine::Vector3 /*pos*/) {}
    virtual void BossRushRecordHide() {}
};

}  // namespace game
