/*
 * Runs a notice with one button. Setup fills the lines, stores the caller's action and shows the
 * window; a click, submit or cancel then ends in Confirm, which takes the action, runs it and
 * hides the window. Setup also counts its calls, which is how Confirm learns that the action has
 * posted another notice.
 */
#include "ui/UIMessageWindow.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/scene/UILayout.h"
#include "engine/ui/UIText.h"
#include "ui/HBButton.h"
#include "ui/UIPopupWindow.h"

namespace game {

void UIMessageWindow::Init() {
    UIBase::Init();
    if (!button) return;
    engine::Ref<UIMessageWindow> self = engine::MakeRef(this);
    button->OnClick.AddListener([self] {
        if (!self) return;
        self->OnSelect();
        self->OnUISubmit();
    });
    button->OnEnter.AddListener([self] {
        if (self) self->OnSelect();
    });
}

void UIMessageWindow::OnEnable() {
    UIBase::OnEnable();
    PauseWhileShown(kPauseKey, false);
}

void UIMessageWindow::OnDisable() {
    UIBase::OnDisable();
    // Hiding the window by any other route drops the action without running it.
    OnYes = nullptr;
}

void UIMessageWindow::Setup(const std::string& mainTerm, const std::string& subTerm, std::function<void()> onYes) {
    ++setups_;
    SetTermLine(mainText.get(), mainTerm);
    SetTermLine(subText.get(), subTerm);
    // When a notice is already open, its pending action is discarded here, not run.
    OnYes = std::move(onYes);
    gameObject().SetActive(true);
    OnSelect();
}

void UIMessageWindow::OnSelect() {
    if (button) button->SetHighlighted(true);
}

void UIMessageWindow::OnUISubmit() {
    if (button) button->Pressed();
    Confirm();
}

void UIMessageWindow::OnUICancel() { Confirm(); }

void UIMessageWindow::Confirm() {
    // Moved out first: the action may post a new notice, replacing OnYes
    // while it runs; that notice then stays open. A second confirm in the
    // same frame (another player's) finds no action left.
    const int posted = setups_;
    if (std::function<void()> yes = std::move(OnYes)) yes();
    // With setups_ at 3 on entry, an action that calls Setup leaves it at 4, so the window stays
    // open for the new notice; otherwise both are 3 and it hides.
    if (setups_ == posted) gameObject().SetActive(false);
}

namespace {

const engine::UILayoutRegistration layout("UI/UIMessageWindow", [](engine::UILayout& l) {
    auto* window = l.root().AddComponent<UIMessageWindow>();
    window->button = engine::MakeRef(l.Find<HBButton>("Panel/Buttons/Ok"));
    window->mainText = engine::MakeRef(l.Find<engine::UIText>("Panel/Lines/Main"));
    window->subText = engine::MakeRef(l.Find<engine::UIText>("Panel/Lines/Sub"));
    SetCloseClip(*window, l);
});

}  // namespace
}  // namespace game
