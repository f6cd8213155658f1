#pragma once
// The base of every full-screen window. Showing a window is activating its
// object: its show hook puts it on the window manager's stack, its hide hook
// takes it off. While on top it gets the players' menu actions through the
// five handlers below, which it throttles with two real-time step clocks.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEvents.h"
#include "frame/services/SFXManager.h"

namespace engine {
class GameObject;
class InputPlayer;
}

namespace game {

class UIManager;

class UIBase : public engine::Component {
public:
    // Played as an interface sound when the window is hidden; none plays nothing.
    SoundClip closeClip;
    // Cached by Init.
    UIManager* uiManager = nullptr;
    // Whose menu actions reach this window: absent, every input player; empty, nobody.
    std::optional<std::vector<engine::InputPlayer*>> operablePlayers;
    // Seconds of real time since start-up of the last accepted step, per clock.
    double lastStep = 0;
    double lastStep2 = 0;
    bool isInit = false;
    // Shown on every platform we ship (there is no console build).
    std::vector<engine::Ref<engine::GameObject>> consoleHideList;

    // A child page (of the tab window) never joins the window stack itself.
    bool IsChild() const { return isChild_; }
    void SetIsChild(bool value) { isChild_ = value; }

    // Creation hook: runs Init unless the manager already did, then shows
    // the console-hidden elements.
    void Awake() override;
    // Show hook: stamps both step clocks, then joins the stack. Overrides call it first.
    void OnEnable() override;
    // Hide hook: leaves the stack, releases the pause key its show added and
    // plays the close clip. Overrides call it first.
    void OnDisable() override;

    // One-time set-up while still hidden (the manager calls it on keyed
    // windows at start-up; others get it from the creation hook). Overrides
    // do their own set-up and call this.
    virtual void Init();

    // Menu actions, routed by the manager to the top window only.
    virtual void OnUINext(bool /*isPositive*/) {}        // page switch; true for the next page
    virtual void OnUIVertical(bool /*isPositive*/) {}    // true for up
    virtual void OnUIHorizontal(bool /*isPositive*/) {}  // true for right
    virtual void OnUISubmit() {}
    virtual void OnUICancel() {}

    // The step throttle: true, restamping that clock, when more than 0.2 s of
    // real time passed since its last stamp; false otherwise. The menus use
    // the first clock for vertical steps.
    bool TimeControl(bool isFirst);

protected:
    // For the show hook of a window that stops game time: holds the pause
    // key while shown (only in single player when asked; without a session a
    // peer counts as single player). The hide hook releases exactly what this
    // added, so a player joining or leaving meanwhile never strands a key.
    void PauseWhileShown(std::string_view key, bool onlyInSinglePlayer);

private:
    bool isChild_ = false;
    std::string heldPauseKey_;
};

// A page of the tab window: it can close itself and tells its owner so.
class UITabBase : public UIBase {
public:
    // Subscribed by the tab window.
    engine::UIListeners<> OnClose;
    // Hides the page (its hide hook runs), then raises OnClose.
    virtual void Close();
};

// Real time since start-up, as the step clocks read it.
double RealTimeNow();

// A window's closing pulse, in real time: `panel` swells to 1.1 in 0.1 s and
// settles back to 1 in 0.15 s, then `done` runs (any earlier tween of the
// panel is dropped).
void PulseThenDo(engine::GameObject& panel, std::function<void()> done);

}  // namespace game
