#pragma once
// The pause menu a player opens during a run: resume, the manual, the
// achievement book, the settings, or give the run up and go back to the hub.
// In a single-player game it stops game time while it is open; in every game
// it silences music and sound effects on this peer while it is open.

#include "ui/UIMenu.h"

namespace game {

class UIPauseMenu : public UIMenu {
public:
    // The buttons' Index, top first.
    enum ButtonIndex { Resume = 0, Manual = 1, Achievement = 2, Setting = 3, Basement = 4, Exit = 5 };

    // The menu's set-up; the exit button leaves the column for good.
    void Init() override;
    // Slides in, pauses (single player) and silences.
    void OnEnable() override;
    // Undoes both, whoever hid the window.
    void OnDisable() override;

    // Resumes (slides out), once the menu takes input and a step is due.
    void OnUICancel() override;
    void OnButtonClick(int index) override;
    // The manual, the achievement book and the settings while their windows exist.
    bool IsButtonAvailable(int index) const override;

    // Asks whether to give the run up; yes hides the menu at once, stops the
    // music and asks the host to suspend the run.
    void BackToBasement();
};

}  // namespace game
