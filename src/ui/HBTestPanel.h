#pragma once
// The hidden entry of the developer test mode: the version text in a corner
// of the title menu. Ten clicks in a row, each within 0.2 s of unscaled time
// of the one before, show the panel with its text field and its Check and
// Cancel buttons. Check passes the typed text to the shared HBTest and
// hides the panel; Cancel hides it. While shown the panel is a window of
// its own on the stack, so the title menu under it takes no menu actions.

#include <limits>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEvents.h"
#include "ui/UIBase.h"

namespace engine {
class InputField;
}

namespace game {

class HBButton;

class HBTestPanel : public engine::Component, public engine::IPointerClickHandler {
public:
    static constexpr float kClickGap = 0.2f;
    static constexpr int kClicksToOpen = 10;
    static constexpr const char* LayoutPath = "UI/HBTestPanel";

    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::InputField> text;
    engine::Ref<HBButton> checkButton, cancelButton;
    // Unscaled seconds of the last click; the most negative float before any.
    float lastClickTime = std::numeric_limits<float>::lowest();
    int clickCount = 0;

    // Shows the build's version on this object's text; wires the buttons; hides the panel.
    void Awake() override;
    void OnPointerClick(engine::PointerEventData&) override { OnClick(); }

    // The tenth quick click shows the panel with the field focused.
    void OnClick();
    void Check();
    void Cancel();

    // The text typed into the panel.
    std::string TypedText() const;
};

// The panel's place on the window stack: submit checks, cancel cancels.
class HBTestPanelWindow : public UIBase {
public:
    engine::Ref<HBTestPanel> owner;
    void OnUISubmit() override {
        if (owner) owner->Check();
    }
    void OnUICancel() override {
        if (owner) owner->Cancel();
    }
};

}  // namespace game
