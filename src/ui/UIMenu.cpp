/*
 * Drives a column of menu buttons that slide in when the menu is shown and out before it is
 * hidden. Init numbers and connects the buttons, OnEnable starts the slide-in, and MenuOff runs
 * the slide-out, which ends by switching the object off. allButtons holds the full set, where
 * Index() identifies a button; buttons holds the column in use, and index is a position in that
 * column, so the two numbers can differ. Pointer and menu actions both go through OnSelect and
 * OnUISubmit, which ignore them while interactable_ is false.
 */
#include "ui/UIMenu.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/core/ComponentFields.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITweens.h"
#include "ui/HBButton.h"
#include "ui/UIManager.h"

namespace game {

namespace {
constexpr float kSlideDuration = 0.2f;
constexpr double kButtonInterval = 0.075;
constexpr double kCloseDelay = 0.2;

// The slide values and the sounds are the menu template's; its builder finds the buttons.
const auto menuFields = engine::ComponentFields<UIMenu>("UIMenu")
    .Name("showButtonSound", [](UIMenu& m, const std::string& name) {
        m.showButtonSound = m.world().Singleton<engine::AudioSystem>().clips().Find(name);
    }, "sound")
    .Float("delayEnterDuration", &UIMenu::delayEnterDuration)
    .Float("offX", &UIMenu::offX)
    .Float("onX", &UIMenu::onX)
    .Float("bottom", &UIMenu::bottom)
    .Float("height", &UIMenu::height)
    .Float("spacingY", &UIMenu::spacingY)
    .Bool("highlightFirst", &UIMenu::highlightFirst)
    .Float("notAvailableTipTime", &UIMenu::notAvailableTipTime)
    .RefList("allButtons", &UIMenu::allButtons);

engine::RectTransform* RectOf(HBButton& button) { return button.GetComponent<engine::RectTransform>(); }

// Waits measured from one start, not from each resumption, so the slide
// keeps its pace whatever the frame rate.
engine::Wait UntilRealTime(double t) {
    // The time is captured by value because the condition is still tested after this function has
    // returned.
    return engine::WaitUntil([t] { return RealTimeNow() >= t; });
}
}  // namespace

void UIMenu::Init() {
    UIBase::Init();
    menuCanvas = engine::MakeRef(GetComponent<engine::CanvasGroup>());
    if (!menuCanvas) menuCanvas = engine::MakeRef(gameObject().AddComponent<engine::CanvasGroup>());
    // The listeners hold references and test them when called, since the menu or a button may be
    // gone by then.
    engine::Ref<UIMenu> self = engine::MakeRef(this);
    for (size_t i = 0; i < allButtons.size(); ++i) {
        HBButton* button = allButtons[i].get();
        if (!button) continue;
        // An empty entry still uses up its number: with A, nothing and C in the list, C keeps
        // index 2 although it stands at position 1 in the column.
        button->SetIndex(static_cast<int>(i));
        engine::Ref<HBButton> ref = allButtons[i];
        button->OnClick.AddListener([self, ref] {
            if (!self || !ref) return;
            // Selecting comes first because OnUISubmit acts on the highlighted button, not on the
            // one clicked.
            self->OnSelect(ref.get());
            self->OnUISubmit();
        });
        button->OnEnter.AddListener([self, ref] {
            if (self && ref) self->OnSelect(ref.get());
        });
        button->OnDisabledClick.AddListener([self, ref] {
            if (self && ref && self->Interactable()) self->ShowNotAvailable(*ref);
        });
    }
    buttons.clear();
    for (const auto& b : allButtons)
        if (b) buttons.push_back(b);
    UpdateLayout();
}

void UIMenu::OnEnable() {
    UIBase::OnEnable();
    // Reset before MenuOn, as SlideIn highlights a first button only while index is negative.
    // Availability is also settled beforehand, so that search skips disabled buttons.
    index = -1;
    UpdateAvailability();
    MenuOn();
}

void UIMenu::UpdateAvailability() {
    // Covers buttons outside the column too, so one added later already has its state.
    for (const auto& b : allButtons)
        if (b) b->SetDisable(!IsButtonAvailable(b->Index()));
}

bool UIMenu::HasWindow(std::string_view key) const { return uiManager && uiManager->FindWindow(key); }

void UIMenu::ShowNotAvailable(HBButton& button) { button.ShowTip(notAvailableTipTime); }

void UIMenu::OnDisable() {
    UIBase::OnDisable();
    slideRoutine.Stop();
    StopButtonTweens();
    SetInteraction(false);
}

void UIMenu::MenuOn() { StartSlide(SlideIn()); }

void UIMenu::MenuOff() {
    // Input is shut off before the slide starts, so no button can be submitted while the menu is
    // leaving.
    SetInteraction(false);
    StartSlide(SlideOut());
}

void UIMenu::StartSlide(engine::Routine r) {
    // The old slide and its tweens must end first, or two slides would move the same buttons at
    // once.
    slideRoutine.Stop();
    StopButtonTweens();
    // A window hidden from outside has no slide to run; its next show starts one.
    if (!gameObject().activeInHierarchy()) return;
    slideRoutine = StartRoutine(std::move(r));
}

engine::Routine UIMenu::SlideIn() {
    // Only x is changed; the y values set by UpdateLayout are kept.
    for (const auto& b : buttons)
        if (engine::RectTransform* rt = b ? RectOf(*b) : nullptr)
            rt->SetAnchoredPosition({offX, rt->anchoredPosition().y});
    SetInteraction(false);
    // At least until the next frame: the press that opened the menu is no input to it.
    engine::Wait entry = UntilRealTime(RealTimeNow() + delayEnterDuration);
    co_await entry;
    SetInteraction(true);
    if (const int first = NextAvailable(-1, 1); highlightFirst && index < 0 && first >= 0) OnSelect(first);
    const double start = RealTimeNow();
    // By position, as the column may change while the buttons arrive.
    for (size_t p = 0; p < buttons.size(); ++p) {
        if (engine::RectTransform* rt = buttons[p] ? RectOf(*buttons[p]) : nullptr)
            engine::Tweens::AnchorPosX(*rt, onX, kSlideDuration).SetEase(engine::Ease::OutBack).SetUpdate(true);
        PlayShowSound();
        // Counted from the common start: the third button, p = 2, begins 0.15 s in, and a late
        // frame does not push back the ones after it.
        engine::Wait next = UntilRealTime(start + kButtonInterval * static_cast<double>(p + 1));
        co_await next;
    }
}

engine::Routine UIMenu::SlideOut() {
    const double start = RealTimeNow();
    // Works on a copy, so adding or removing a button during the slide does not shift the
    // positions.
    const std::vector<engine::Ref<HBButton>> column = buttons;
    for (size_t k = 0; k < column.size(); ++k) {
        // Runs from the end of the column, so the bottom button leaves first.
        const auto& b = column[column.size() - 1 - k];
        if (engine::RectTransform* rt = b ? RectOf(*b) : nullptr) {
            // Starts from the resting place even when a slide-in was cut off halfway.
            rt->SetAnchoredPosition({onX, rt->anchoredPosition().y});
            engine::Tweens::AnchorPosX(*rt, offX, kSlideDuration).SetEase(engine::Ease::InBack).SetUpdate(true);
        }
        PlayShowSound();
        engine::Wait next = UntilRealTime(start + kButtonInterval * static_cast<double>(k + 1));
        co_await next;
    }
    // With four buttons the last slide starts at 0.225 s and ends at 0.425 s; the menu closes at
    // 0.3 + 0.2 = 0.5 s, after all have left.
    engine::Wait close = UntilRealTime(start + kButtonInterval * static_cast<double>(column.size()) + kCloseDelay);
    co_await close;
    gameObject().SetActive(false);
}

void UIMenu::PlayShowSound() const {
    if (!showButtonSound) return;
    if (SFXManager* sfx = SFXManager::SharedInstance()) sfx->PlayUISound(showButtonSound, 1, 1);
}

void UIMenu::StopButtonTweens() {
    // Goes through the full set because a button taken out of the column may still be moving.
    for (const auto& b : allButtons)
        if (b) engine::Tweens::Kill(b->gameObject());
}

// Clears the highlights whichever value is given but leaves index alone, so SlideIn has to select
// its first button after this call.
void UIMenu::SetInteraction(bool value) {
    interactable_ = value;
    if (menuCanvas) menuCanvas->SetInteractable(value);
    for (const auto& b : buttons)
        if (b) b->SetHighlighted(false);
}

void UIMenu::OnSelect(int newIndex) {
    if (!interactable_) return;
    // Handled apart because clamping to an upper limit of -1 would not be valid. Otherwise
    // out-of-range values are pulled in: with three buttons, 7 becomes 2.
    if (buttons.empty()) {
        index = -1;
        return;
    }
    index = std::clamp(newIndex, 0, static_cast<int>(buttons.size()) - 1);
    for (size_t p = 0; p < buttons.size(); ++p)
        if (buttons[p]) buttons[p]->SetHighlighted(static_cast<int>(p) == index);
}

void UIMenu::OnSelect(HBButton* button) {
    const int p = PositionOf(button);
    if (p >= 0) OnSelect(p);
}

void UIMenu::OnUIVertical(bool isPositive) {
    // UIManager repeats this call every frame while the axis is held; a step is dropped when
    // TimeControl refuses it.
    if (!interactable_ || !TimeControl(true)) return;
    // The first step, up or down, lands on the top available button.
    const int next = index < 0 ? NextAvailable(-1, 1) : NextAvailable(index, isPositive ? -1 : 1);
    if (next >= 0) OnSelect(next);
}

// Stops at either end without wrapping. With position 1 of four disabled, going from 0 by 1 gives
// 2, and going from 0 by -1 gives -1. The step must not be zero, or the loop could run forever.
int UIMenu::NextAvailable(int from, int step) const {
    for (int p = from + step; p >= 0 && p < static_cast<int>(buttons.size()); p += step)
        if (buttons[static_cast<size_t>(p)] && !buttons[static_cast<size_t>(p)]->isDisable) return p;
    return -1;
}

void UIMenu::OnUISubmit() {
    if (!interactable_) return;
    HBButton* button = Highlighted();
    if (!button) return;
    if (button->isDisable) {
        ShowNotAvailable(*button);
        return;
    }
    button->Pressed();
    // Passes the button's fixed number, not its position, so the meaning of a click does not
    // change with the column.
    OnButtonClick(button->Index());
}

HBButton* UIMenu::Highlighted() const {
    if (index < 0 || index >= static_cast<int>(buttons.size())) return nullptr;
    return buttons[static_cast<size_t>(index)].get();
}

int UIMenu::PositionOf(const HBButton* button) const {
    // A null argument would otherwise match an empty slot.
    if (!button) return -1;
    for (size_t p = 0; p < buttons.size(); ++p)
        if (buttons[p].get() == button) return static_cast<int>(p);
    return -1;
}

// Only a button from allButtons can be added, and one already in the column is left alone.
void UIMenu::AddButton(int buttonIndex) {
    auto it = std::find_if(allButtons.begin(), allButtons.end(),
                           [buttonIndex](const engine::Ref<HBButton>& b) { return b && b->Index() == buttonIndex; });
    if (it == allButtons.end() || PositionOf(it->get()) >= 0) return;
    // Remembered as an object because sorting moves positions: with buttons 0 and 2 shown and 2
    // highlighted, adding 1 moves index from 1 to 2.
    const engine::Ref<HBButton> highlighted = engine::MakeRef(Highlighted());
    buttons.push_back(*it);
    (*it)->gameObject().SetActive(true);
    std::stable_sort(buttons.begin(), buttons.end(),
                     [](const engine::Ref<HBButton>& a, const engine::Ref<HBButton>& b) { return a->Index() < b->Index(); });
    if (highlighted) index = PositionOf(highlighted.get());
    UpdateLayout();
}

void UIMenu::RemoveButton(int buttonIndex) {
    auto it = std::find_if(buttons.begin(), buttons.end(),
                           [buttonIndex](const engine::Ref<HBButton>& b) { return b && b->Index() == buttonIndex; });
    if (it == buttons.end()) return;
    const engine::Ref<HBButton> highlighted = engine::MakeRef(Highlighted());
    // Keeps a reference of its own, as the iterator is no longer valid after the erase.
    const engine::Ref<HBButton> removed = *it;
    buttons.erase(it);
    removed->SetHighlighted(false);
    removed->gameObject().SetActive(false);
    // A hidden button keeps no highlight that a submit would still act on.
    index = highlighted && highlighted != removed ? PositionOf(highlighted.get()) : -1;
    UpdateLayout();
}

void UIMenu::UpdateLayout() {
    const size_t n = buttons.size();
    for (size_t p = 0; p < n; ++p) {
        engine::RectTransform* rt = buttons[p] ? RectOf(*buttons[p]) : nullptr;
        if (!rt) continue;
        // The last button sits lowest. With bottom 10, height 40 and spacing 5, three buttons get
        // y values of 120, 75 and 30 from the top down.
        const float slotsBelow = static_cast<float>(n - 1 - p);
        rt->SetAnchoredPosition({offX, bottom + height * 0.5f + (height + spacingY) * slotsBelow});
    }
}

}  // namespace game
