#pragma once
// The screen shown when every player of a run has died: the run's play time,
// coins and kills, the weapons the players held, each dead player lying where
// it fell with its ghost rising out of it, and the coins counted over into
// cores. Two buttons slide in: restart a run at once, or back to the hub.
// Sound effects are silent while it is up; its show animation starts the
// game-over music.

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "frame/services/SFXManager.h"
#include "ui/RunResults.h"
#include "ui/UIMenu.h"

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine

namespace game {

class UIGameOver : public UIMenu {
public:
    enum ButtonIndex { Restart = 0, Basement = 1 };

    RunFigureTexts texts;
    engine::Ref<engine::RectTransform> weaponList;
    std::string weaponIconPrefab;  // template of one icon
    SoundClip bgm;                 // the game-over music
    // Where each player's avatar goes in a two-player game, by player id.
    std::vector<engine::Ref<engine::RectTransform>> spotPosition;
    // Where the avatar goes in a one-player game.
    engine::Ref<engine::RectTransform> singleSpotPosition;
    std::string deathSpotPrefab;  // template of one avatar (DeathSpot)
    // The icons and avatars made for this showing; destroyed on hide.
    std::vector<engine::Ref<engine::GameObject>> onceGOList;
    int gold = 0;  // the run's coins as read at showing

    // Slides the buttons in, silences sound effects, fills the screen and
    // starts the count-up.
    void OnEnable() override;
    // Sound effects back at their stored volume, the music stopped, this
    // showing's icons and avatars gone.
    void OnDisable() override;
    void OnButtonClick(int index) override;

    // Through the host when a network client runs (on the host too), else
    // the run logic itself; the screen hides at once.
    void RestartGame();
    void BackToBasement();
    // Called by an event of the window's show animation.
    void PlayGameOverBGM();

private:
    void MakeDeathSpots();
};

}  // namespace game
