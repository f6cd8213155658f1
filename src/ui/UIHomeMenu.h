#pragma once
// The title menu, shown in the hub when the game starts or a run has ended:
// continue the saved run, start a single-player game, choose how to play
// with two (the mode window, opened over the menu), or open the settings.
// Cancel asks whether to quit.

#include "engine/core/Scene.h"
#include "engine/core/Signal.h"
#include "frame/events/EventDispatcher.h"
#include "frame/events/GameEvents.h"
#include "ui/UIMenu.h"

namespace game {

class UIHomeMenu : public UIMenu {
public:
    // The buttons' Index, top first.
    enum ButtonIndex { Continue = 0, SinglePlayer = 1, MultiPlayer = 2, Setting = 3, Exit = 4 };

    // The menu's set-up; the exit button leaves the column for good.
    void Init() override;
    // Slides in, with the continue button only while a saved run exists.
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void OnUICancel() override { AskExitGame(); }
    void OnButtonClick(int index) override;
    // Multiplayer while the mode window exists, settings while theirs does.
    bool IsButtonAvailable(int index) const override;

    // Restores the saved run and hides; an unreadable one (deleted by the
    // data manager) takes the continue button out and slides the menu in again.
    void LoadRound();
    // Starts at once without a saved run; otherwise asks first, and yes
    // starts, then deletes the save.
    void StartSingleMode();
    void CertainStartSingleMode();
    // Opens the mode window over the menu, asking first as StartSingleMode does.
    void ShowMultiPlayerMenu();
    void OpenMultiplayMode();
    // One player on this device, to the lobby scene (the mode window's
    // network choice); the menu hides once the lobby has loaded.
    void OnPlayLANGame();
    void ShowSetting();
    void AskExitGame();

    // The game starts: the menu slides out and hides itself.
    void OnPlayerSelectionStart(const PlayerSelectionStartEvent& e);
    // Switches the window's canvas off while the event says so; the window
    // stays open and keeps its input.
    void OnUITestHide(const UITestHideEvent& e);

private:
    // Runs `start` at once without a saved run; with one, asks first, and
    // yes runs `start`, then deletes the save.
    void StartOverSavedRun(void (UIHomeMenu::*start)());
    // Every input of this device goes to player 0, for one player on this device.
    void OneLocalPlayer();

    EventDispatcher::Subscription onTestHide_, onSelectionStart_;
    engine::ScopedConnection<const engine::Scene&, engine::LoadSceneMode> lobbyLoaded_;
};

// The way into the local-network lobby, for the title menu and the mode
// window alike: one player on this device holding every controller, then
// the lobby scene loaded anew through the room store (or the scene fade
// without one); `window` hides once it has loaded, through `whenLoaded`.
void PlayLANGame(engine::Component& window,
                 engine::ScopedConnection<const engine::Scene&, engine::LoadSceneMode>& whenLoaded);

}  // namespace game
