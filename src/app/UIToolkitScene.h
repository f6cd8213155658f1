#pragma once
// The parts of "UIToolkitTestScene" (content/scenes/test/UIToolkitTestScene.json)
// that are the app's own. The scene shows every UI widget on one screen,
// built from the layouts in content/ui/Test; the screenshot test finds them
// by colour where the layout puts them, so keep the files in step with
// tests/app/screenshot_test.cpp.

#include <string>

#include "engine/core/Component.h"

namespace engine {
class UIText;
}  // namespace engine

namespace app {

// The screen's own component, added by the layout's builder with the
// widgets' listeners: it selects the first button (menus select nothing
// until code does) and names the last widget used in the status line; the
// toggle switches the language. The fill running up and down and the
// walking look are authored tweens of the files.
class UIToolkitDemo : public engine::Component {
public:
    engine::Ref<engine::UIText> status;
    engine::Ref<engine::GameObject> firstSelected;

    void Start() override;
    void Update() override;
    void Report(const std::string& what);

private:
    void SelectFirst();
    bool selected_ = false;
};

}  // namespace app
