#pragma once
// A window with a column of large buttons that slide in from the left one
// after another when it opens, and out again, last first, before it closes.
// A controller moves the highlight up and down and submits; the pointer
// highlights by entering and submits by clicking. Buttons can be taken out of
// the column and put back; the column closes up and keeps their fixed order.
// Derived menus only say what each button does (OnButtonClick).

#include <initializer_list>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/scene/UILayout.h"
#include "frame/services/SFXManager.h"
#include "ui/HBButton.h"
#include "ui/UIBase.h"

namespace engine {
class CanvasGroup;
}

namespace game {

class UIMenu : public UIBase {
public:
    // Played once for each button that slides in or out.
    SoundClip showButtonSound;
    // Every button of the menu in its fixed order, top first; a button's
    // Index is its place here.
    std::vector<engine::Ref<HBButton>> allButtons;
    // Seconds of real time before the first button slides in.
    float delayEnterDuration = 0;
    // Anchored x of a button out of view and in view.
    float offX = -600;
    float onX = 80;
    // The lowest button's anchored y is bottom + height / 2; each slot is
    // height tall with spacingY between slots.
    float bottom = 80;
    float height = 150;
    float spacingY = 35;
    // When input starts, the top available button is highlighted, so keys
    // and pads act at once; otherwise nothing is until the first step.
    bool highlightFirst = false;
    // Seconds of real time a not-available button shows its tip.
    float notAvailableTipTime = 1.5f;

    // The buttons in the column now, sorted by Index.
    std::vector<engine::Ref<HBButton>> buttons;
    engine::Ref<engine::CanvasGroup> menuCanvas;
    engine::RoutineHandle slideRoutine;
    // Position in `buttons` of the highlighted button; -1 for none.
    int index = -1;

    // The menu takes input: from the end of the slide-in's first wait until
    // the slide-out starts.
    bool Interactable() const { return interactable_; }

    // Finds (or adds) the canvas group, numbers the buttons, subscribes to
    // their clicks and entries and lays the column out, every button out of view.
    void Init() override;
    // Show hook: nothing highlighted, the buttons slide in.
    void OnEnable() override;
    // Hide hook: the slide stops with the window and no button keeps moving.
    void OnDisable() override;

    // Slide in (stopping a slide that runs).
    void MenuOn();
    // Input stops at once; the buttons slide out, last first, and the window
    // hides itself 0.075 s per button plus 0.2 s later.
    void MenuOff();
    // Input on or off; either way no button stays highlighted.
    void SetInteraction(bool value);

    // Highlights the button at that position (clamped to the column); only
    // while Interactable.
    void OnSelect(int newIndex);
    // Highlights that button; nothing when it is not in the column.
    void OnSelect(HBButton* button);
    void PreviousItem() { OnSelect(index - 1); }
    void NextItem() { OnSelect(index + 1); }

    // One step per 0.2 s of real time on the first clock; the first step
    // highlights the top available button whatever its direction, and steps
    // pass over buttons that are not available.
    void OnUIVertical(bool isPositive) override;
    // Presses the highlighted button and runs its action; nothing without
    // one. A not-available button shows its tip instead.
    void OnUISubmit() override;
    // What the button of that Index does; called on submit.
    virtual void OnButtonClick(int index) = 0;
    // Whether the button of that Index can act now (what it opens exists);
    // one that cannot is greyed, passed over by steps and tells so on a click.
    virtual bool IsButtonAvailable(int) const { return true; }
    // Greys or restores every button by IsButtonAvailable; run on each show.
    void UpdateAvailability();
    // The window manager has a window under that key (a button that opens
    // it is available).
    bool HasWindow(std::string_view key) const;

    // Puts the button of that Index back into the column (shown, in Index
    // order); nothing when no button has it or it is there already.
    void AddButton(int index);
    // Takes the button of that Index out of the column (hidden); nothing
    // when the column has none. The highlight stays on the button it was on,
    // and goes when that button is the one taken out.
    void RemoveButton(int index);
    // Places the column: every button out of view at its slot's height.
    void UpdateLayout();

    // The highlighted button; nullptr for none.
    HBButton* Highlighted() const;

private:
    engine::Routine SlideIn();
    engine::Routine SlideOut();
    void StartSlide(engine::Routine r);
    void PlayShowSound() const;
    void StopButtonTweens();
    int PositionOf(const HBButton* button) const;
    // From position `from`, the next available position in direction `step`
    // (+1 down, -1 up); -1 when there is none.
    int NextAvailable(int from, int step) const;
    void ShowNotAvailable(HBButton& button);

    bool interactable_ = false;
};

// For the builder of a menu's layout: the menu component of the layout's
// root (added when the file sets none), its buttons found by their paths,
// top first. A path that leads nowhere is logged by the layout and leaves a
// gap, so the other buttons keep their Index.
template <class M>
M* BuildMenu(engine::UILayout& layout, std::initializer_list<std::string_view> buttonPaths) {
    M* menu = layout.root().GetComponent<M>();
    if (!menu) menu = layout.root().AddComponent<M>();
    menu->allButtons.clear();
    for (std::string_view path : buttonPaths) menu->allButtons.push_back(layout.FindRef<HBButton>(path));
    return menu;
}

}  // namespace game
