#pragma once
// What the frame asks of the window manager (UIManager, in the ui folder),
// which comes later in the build order than the frame. Fetch it with
// GameManager::GetManager<IUIManager>().

#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "frame/IManager.h"

namespace game {

class ICreature;
class IInteraction;
class IPlayerObject;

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
    // Charge bar `id` over a creature on the world-space charge-bar panel.
    virtual void ShowAccumulatorBar(int id, ICreature* creature, float duration, int level, bool isDisplay) = 0;
    // Ends the bar and gives the level it reached; 0 when there is no bar of that id.
    virtual int EndAccumulatorBar(int id) = 0;
    // The world-space panel of a usable object ("PanelWeaponInfo",
    // "PanelMessage", "PanelTip") at a point: the text it shows (a ready text
    // or a term text, as `isTerm` says) and the player it is for, either may
    // be empty. An open panel of the same object is updated. Nothing until
    // the panels are built.
    virtual void OpenUIPanel(const std::string& /*key*/, IInteraction* /*interaction*/, engine::Vector3 /*position*/,
                             const std::string& /*text*/, bool /*isTerm*/, IPlayerObject* /*player*/) {}
    virtual void CloseUIPanel(const std::string& /*key*/, IInteraction* /*interaction*/) {}
};

}  // namespace game
