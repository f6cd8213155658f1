#pragma once
// The mode choice of a two-player game, opened over the title menu: co-op on
// this device (on to the join window, where each player claims a
// controller) or over the local network (on to the lobby scene). It opens
// with nothing selected; steps select a button, submit presses it, cancel
// pops the panel and closes, back to the title menu beneath.

#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Signal.h"
#include "ui/HBButton.h"
#include "ui/UIBase.h"

namespace engine {
class RectTransform;
}

namespace game {

class UIMultiplayMode : public UIBase {
public:
    enum ButtonIndex { LocalGame = 0, LANGame = 1 };

    // The panel that pops on closing.
    engine::Ref<engine::RectTransform> window;
    // Index 0 same device, 1 local network.
    std::vector<engine::Ref<HBButton>> buttons;
    engine::Ref<HBButton> backButton;
    // The selected button; -1 for none.
    int index = -1;

    // Numbers the buttons: a click selects and submits, entering selects;
    // the back button cancels.
    void Init() override;
    // Nothing selected; the network button greyed while the lobby scene is missing.
    void OnEnable() override;
    void OnDisable() override;

    // Up selects the button above, down the one below (clamped), one step per 0.2 s.
    void OnUIVertical(bool isPositive) override;
    // Presses the selected button (on the second step clock); nothing
    // without one. A greyed button shows its tip instead.
    void OnUISubmit() override;
    void OnUICancel() override;
    // Selects the button at that place, clamped; exactly it is highlighted.
    void OnSelect(int newIndex);

    // Two players on this device: on to the join window.
    void OnPlayLocalGame();
    // One player on this device, to the lobby scene: the title menu's own
    // step; this window hides once the lobby has loaded.
    void OnPlayLANGame();
    // The panel pops (to 1.1 in 0.1 s, back in 0.15 s), then the window hides.
    void Close();

    bool IsClosing() const { return closing_; }

private:
    bool closing_ = false;
    engine::ScopedConnection<const engine::Scene&, engine::LoadSceneMode> lobbyLoaded_;
};

}  // namespace game
