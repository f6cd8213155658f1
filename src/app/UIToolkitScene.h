#pragma once
// The parts of "UIToolkitTestScene" (content/scenes/test/UIToolkitTestScene.json)
// that are the app's own. The scene shows every UI widget on one screen,
// built from the layouts in content/ui/Test; the screenshot test finds them
// by colour where the layout puts them, so keep the files in step with
// tests/app/screenshot_test.cpp.

#include <string>

#include "engine/core/Component.h"

namespace engine {
class UIImage;
class UIText;
}  // namespace engine

namespace app {

// The screen's own component, added by the layout's builder: it selects the
// first button (menus select nothing until code does), runs the vertical
// fill up and down on real time, names the last widget used in the status
// line, and switches the language with the toggle.
class UIToolkitDemo : public engine::Component {
public:
    engine::Ref<engine::UIImage> upDownFill;
    engine::Ref<engine::UIText> status;
    engine::Ref<engine::GameObject> firstSelected;
    // Seconds for the fill to run up and back down.
    float fillPeriod = 3;

    void Start() override;
    void Update() override;
    void Report(const std::string& what);

private:
    void SelectFirst();
    bool selected_ = false;
};

// Walks its object to and fro along x on game time, about where it starts:
// the look that the world-space panel rides above.
class UIToolkitWalker : public engine::Component {
public:
    float amplitude = 1.5f;
    float period = 4;

    void Start() override;
    void Update() override;

private:
    float startX_ = 0;
};

}  // namespace app
