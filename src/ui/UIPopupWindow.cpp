/*
 * Asks one question at a time and runs the caller's action on a yes. Setup fills the lines, stores
 * the action and shows the popup; horizontal steps, pointer entry and clicks all end in
 * OnSelect(int), and OnUISubmit then acts on the highlighted position. Closing goes through
 * SetActive(false), so OnDisable is where an action that was not taken gets dropped.
 */
#include "ui/UIPopupWindow.h"

#include <algorithm>
#include <utility>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/l10n/Localization.h"
#include "engine/scene/UILayout.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/UIText.h"
#include "ui/HBButton.h"

namespace game {

void SetTermLine(engine::UIText* line, const std::string& term) {
    if (!line) return;
    line->gameObject().SetActive(!term.empty());
    if (term.empty()) return;
    // A bound term follows language changes while the question is open.
    if (auto* localized = line->GetComponent<engine::LocalizedText>()) localized->SetTerm(term);
    else line->SetText(engine::L10n::Term(term));
}

void SetCloseClip(UIBase& window, const engine::UILayout& layout) {
    const auto& data = layout.Data("");
    auto it = data.find("closeClip");
    // A layout without a sound name leaves the window's closeClip as it was.
    if (it == data.end() || !it->is_string()) return;
    window.closeClip = window.world().Singleton<engine::AudioSystem>().clips().Find(it->get<std::string>());
}

void UIPopupWindow::Init() {
    UIBase::Init();
    engine::Ref<UIPopupWindow> self = engine::MakeRef(this);
    for (size_t i = 0; i < buttons.size(); ++i) {
        HBButton* button = buttons[i].get();
        if (!button) continue;
        button->SetIndex(int(i));
        // The click selects first because OnUISubmit goes by index, not by the button that was
        // clicked. self is checked at each call, since the listener may run after the window is
        // gone.
        button->OnClick.AddListener([self, button] {
            if (!self) return;
            self->OnSelect(button);
            self->OnUISubmit();
        });
        button->OnEnter.AddListener([self, button] {
            if (self) self->OnSelect(button);
        });
    }
}

void UIPopupWindow::OnEnable() {
    UIBase::OnEnable();
    PauseWhileShown(kPauseKey, true);
}

void UIPopupWindow::OnDisable() {
    UIBase::OnDisable();
    OnYes = nullptr;
}

void UIPopupWindow::Setup(const std::string& mainTerm, const std::string& subTerm, std::function<void()> onYes,
                          int highlightIndex) {
    ++setups_;
    SetTermLine(mainText.get(), mainTerm);
    SetTermLine(subText.get(), subTerm);
    OnYes = std::move(onYes);
    gameObject().SetActive(true);
    OnSelect(highlightIndex);
}

void UIPopupWindow::OnSelect(int newIndex) {
    // Steps stop at the ends: with two buttons, 2 becomes 1 and -1 becomes 0. The inner max keeps
    // the upper bound at 0 for an empty list, as std::clamp must not get an upper bound below the
    // lower one.
    index = std::clamp(newIndex, 0, std::max(0, int(buttons.size()) - 1));
    for (size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i]) buttons[i]->SetHighlighted(int(i) == index);
}

void UIPopupWindow::OnSelect(const HBButton* button) {
    for (size_t i = 0; i < buttons.size(); ++i)
        if (button && buttons[i].get() == button) return OnSelect(int(i));
}

void UIPopupWindow::OnUIHorizontal(bool isPositive) {
    if (TimeControl(true)) OnSelect(index + (isPositive ? 1 : -1));
}

void UIPopupWindow::OnUISubmit() {
    if (!TimeControl(true)) return;
    if (index < int(buttons.size()) && buttons[size_t(index)]) buttons[size_t(index)]->Pressed();
    if (index == 1) {
        // Moved out first: the action may ask a new question, replacing OnYes
        // while it runs.
        const int asked = setups_;
        if (std::function<void()> yes = std::move(OnYes)) yes();
        // If setups_ was 4 and the action called Setup, it is now 5; hiding here would close the
        // new question and, through OnDisable, drop its action.
        if (setups_ != asked) return;  // keep the new question open
    }
    gameObject().SetActive(false);
}

void UIPopupWindow::OnUICancel() { gameObject().SetActive(false); }

namespace {

const engine::UILayoutRegistration layout("UI/UIPopupWindow", [](engine::UILayout& l) {
    auto* popup = l.root().AddComponent<UIPopupWindow>();
    // The order matters: No must land at 0 and Yes at 1, because OnUISubmit runs the action for
    // index 1.
    for (const char* path : {"Panel/Buttons/No", "Panel/Buttons/Yes"})
        popup->buttons.push_back(engine::MakeRef(l.Find<HBButton>(path)));
    popup->mainText = engine::MakeRef(l.Find<engine::UIText>("Panel/Lines/Main"));
    popup->subText = engine::MakeRef(l.Find<engine::UIText>("Panel/Lines/Sub"));
    SetCloseClip(*popup, l);
});

}  // namespace
}  // namespace game
