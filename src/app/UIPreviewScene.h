#pragma once
// The parts of "UIPreview" (content/scenes/test/UIPreview.json) that are the
// app's own: a plain scene with the manager set, where a developer opens the
// game's windows one by one and sees them behave as in play. The number keys
// 1 to 6 open the title menu, the pause menu, the game-over screen, the
// game-clear screen, the popup with a sample question and the message
// window; --window KEY opens one at start (--window A,B opens B over A) (a window key of the manager, or
// "UIPopupWindow", "UIMessageWindow", "UIGameClear", "PanelCoreCounter" or
// "UIUnlockAchievementTip" for the achievement toast, "UIUnlockManualTip" for
// a creature's codex toast).

#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace app {

class UIPreview : public engine::Component {
public:
    // The window to open once the manager set exists; set from --window.
    static std::string& StartWindow();
    // What the number keys open, in order.
    static constexpr std::string_view kNumberKeys[] = {"UIHomeMenu",  "UIPause",       "UIGameOver",
                                                       "UIGameClear", "UIPopupWindow", "UIMessageWindow"};

    void Start() override;
    void Update() override;
    // Opens one window by its name as above; unknown names are logged.
    void Open(std::string_view key);

private:
    // Sample figures of a run, so the result screens have something to count.
    void SeedRunStatistics();
    bool started_ = false;
    engine::Ref<engine::GameObject> gameClear_;  // placed on first use, then shown again
};

}  // namespace app
