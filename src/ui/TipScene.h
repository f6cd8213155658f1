#pragma once
// The tip scene's window: the pages that announce what a win opened (more
// hard-mode degrees, the boss rush), one after another in queue order, each
// behind a fade to black. A page closes by its own button at once, or by
// submit once it has been shown for 1 s. An empty queue goes back to the hub.

#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "ui/UIBase.h"

namespace engine {
class UIGraphic;
}

namespace game {

class HBButton;

enum class TipType { HardModeOpen = 0, HardModeMore = 1, BossRushOpen = 2 };

// One page of the window.
struct Tip {
    TipType type = TipType::HardModeOpen;
    engine::Ref<engine::GameObject> go;
    engine::Ref<HBButton> button;
};

class TipScene : public UIBase {
public:
    static constexpr float kCloseDelay = 1.0f;
    static constexpr float kFadeSeconds = 0.6f;

    // Waiting to be shown, in order; process-wide, as the scene that shows
    // them is loaded after the screen that queued them is gone.
    static inline std::vector<TipType> tips;

    std::vector<Tip> tipConfigs;
    engine::Ref<engine::UIGraphic> fadeOutBg;
    bool isCloseValid = false;
    bool isFading = false;

    // Loads the tip scene through the room-state store (no callback); while
    // there is none, through the scene fade.
    static void Load();

    // Wires every page's button to FadeOut, then shows the first page.
    void Init() override;
    // Closes the page once it has been shown long enough.
    void OnUISubmit() override;

    // The next queued page that exists (types without one are dropped); none left: back to the hub.
    void ShowNext();
    engine::Routine DelayClose();
    // Fades to black, then shows the next page; once per page.
    void FadeOut();

private:
    engine::RoutineHandle delayClose_;
};

// What a single-player win at hard-mode degree `degree` opens, given that
// degree's win count with this one: the first at 0 opens the hard modes, at
// 3 more of them and the boss rush, at 6 more of them; nothing otherwise.
std::vector<TipType> TipsAfterWin(int degree, int passCount);

}  // namespace game
