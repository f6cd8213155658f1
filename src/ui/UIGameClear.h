#pragma once
// The result screen of a won run: it pops up with an elastic zoom, shows the
// finished run's figures, the weapons the players held and the bosses killed
// one pose after another, and counts the coins over into cores. Any key (once
// it has been up for 2 s) or the back button leaves it: to the hub, or in
// single player after a first win at some degrees through the tip scene. It
// is placed in a scene, not kept under a key: it joins the window stack when
// shown and raises no show event.

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "ui/RunResults.h"
#include "ui/UIBase.h"

namespace engine {
class Button;
class GameObject;
class RectTransform;
}  // namespace engine

namespace game {

// The pose shown for one boss creature key.
struct BossPose {
    std::string key;
    engine::Ref<engine::GameObject> pose;
};

class UIGameClear : public UIBase {
public:
    engine::Ref<engine::RectTransform> panel;  // zooms in
    RunFigureTexts texts;
    engine::Ref<engine::RectTransform> weaponList;
    std::string weaponIconPrefab;  // template of one icon
    engine::Ref<engine::Button> backButton;
    std::vector<BossPose> bossPoses;  // one per boss key
    // The poses of this showing's run, in the order the bosses died.
    std::vector<engine::Ref<engine::GameObject>> spriteObjs;
    bool isCloseValid = false;  // keys may leave (2 s after showing)
    int gold = 0;

    // The back button leaves at any time.
    void Init() override;
    void OnEnable() override;
    void OnUISubmit() override;
    // Any key, mouse or controller button pressed this frame submits.
    void Update() override;
    // Hides the screen, then to the hub, or through the tip scene after a
    // first single-player win at degree 0, 3 or 6.
    void Back();

private:
    engine::Routine PoseCycle();
    engine::Routine CloseDelay();
};

}  // namespace game
