#pragma once
// The yes/no question asked over any screen: a main line, an optional sub
// line, a no and a yes button. Yes runs the caller's action while the popup
// is still on top, then hides it; no and cancel only hide it. The window
// manager makes one at start-up (layout "UI/UIPopupWindow") and opens it
// through OpenPopupWindow. It stops game time in single player.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "ui/UIBase.h"

namespace engine {
class UILayout;
class UIText;
}  // namespace engine

namespace game {

class HBButton;

class UIPopupWindow : public UIBase {
public:
    static constexpr const char* kPauseKey = "UIPopupWindow";

    // Position 0 the no button, position 1 the yes button.
    std::vector<engine::Ref<HBButton>> buttons;
    engine::Ref<engine::UIText> mainText;
    engine::Ref<engine::UIText> subText;
    // Position of the highlighted button.
    int index = 0;
    // The caller's yes-action; dropped unrun when the popup closes another way.
    std::function<void()> OnYes;

    // Numbers the buttons and lets the pointer select them (entry) and
    // submit them (click).
    void Init() override;
    void OnEnable() override;
    void OnDisable() override;

    // Asks the question: each line shows the translation of its term and is
    // hidden when the term is empty; the action replaces the last one; the
    // popup is shown (or stays open) with `highlightIndex` highlighted.
    void Setup(const std::string& mainTerm, const std::string& subTerm, std::function<void()> onYes,
               int highlightIndex);
    // Highlights the button at the position, clamped to the buttons there are.
    void OnSelect(int newIndex);
    // Highlights that button; nothing when it is not one of ours.
    void OnSelect(const HBButton* button);

    // A step right or left, on the first step clock.
    void OnUIHorizontal(bool isPositive) override;
    // Presses the highlighted button, on the first step clock (so nothing
    // within 0.2 s of showing or of the last step).
    void OnUISubmit() override;
    // Closes without the yes-action; never throttled.
    void OnUICancel() override;

private:
    // Counts Setup calls, so a yes-action that asks a new question keeps
    // the popup open for it.
    int setups_ = 0;
};

// Shows `line` with the term's translation, or hides it for an empty term.
void SetTermLine(engine::UIText* line, const std::string& term);
// The window's close clip from its layout's root data ("closeClip": a sound).
void SetCloseClip(UIBase& window, const engine::UILayout& layout);

}  // namespace game
