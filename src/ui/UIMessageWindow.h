#pragma once
// The notice with one button (lost connections and the like): a main line,
// an optional sub line and one button. Submit and cancel both run the
// caller's action and close it, with no step throttle. The window manager
// makes one at start-up (layout "UI/UIMessageWindow") and opens it through
// OpenMessageWindow. It stops game time in every game, two players too.

#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "ui/UIBase.h"

namespace engine {
class UIText;
}

namespace game {

class HBButton;

class UIMessageWindow : public UIBase {
public:
    static constexpr const char* kPauseKey = "UIMessageWindow";

    engine::Ref<HBButton> button;
    engine::Ref<engine::UIText> mainText;
    engine::Ref<engine::UIText> subText;
    std::function<void()> OnYes;

    // Lets the pointer highlight the button (entry) and submit it (click).
    void Init() override;
    void OnEnable() override;
    void OnDisable() override;

    // Lines as the popup's; the action replaces the last one; the window is
    // shown (or stays open) with its button highlighted.
    void Setup(const std::string& mainTerm, const std::string& subTerm, std::function<void()> onYes);
    void OnSelect();

    // Both run the action (once: it is used up) and close the window.
    void OnUISubmit() override;
    void OnUICancel() override;

private:
    void Confirm();
    int setups_ = 0;
};

}  // namespace game
