#pragma once
// A weapon-buff card as the HUD shows it: the card's picture in one or more
// images, one mark per level (mark k stands for level k + 1), a lock sign,
// and the blinking of a picked card. The pack page's cells carry one (the
// template "UI/Pack/BuffShow"); the level-up panel over a player
// ("PanelWeaponBuffLevelUp", from the object pool) is one card view on a
// small back that also writes the level as "Lv.N".

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "frame/ports/IPackBuffShow.h"

namespace engine {
class CanvasGroup;
class GameObject;
class UIImage;
class UIText;
}  // namespace engine

namespace game {

class UIPackBuffShow : public engine::Component, public IPackBuffShow {
public:
    engine::Ref<engine::GameObject> lockGO;
    std::vector<engine::Ref<engine::GameObject>> levelGOs;
    std::vector<engine::Ref<engine::UIImage>> buffImages;
    // Fades the whole view; added at creation when the template has none.
    engine::Ref<engine::CanvasGroup> canvasGroup;
    // The level-up panel's "Lv.N"; the pack's cards have none.
    engine::Ref<engine::UIText> levelText;

    // The text of a level's mark.
    static std::string LevelMark(int level) { return "Lv." + std::to_string(level); }

    // Creation: makes sure the view has its canvas group.
    void Awake() override;
    // The card picture of `className` in every image (nothing without a class
    // or a picture), the mark of `level`, the lock sign when `isLock`.
    void UpdateView(const std::string& className, int level, bool isLock) override;
    // true: the view fades to nothing and back, 0.4 s each way, without end,
    // on real time (it blinks while the game is paused); false: full opacity
    // at once and the fade stops.
    void Twinkle(bool value);

    static constexpr float kTwinkleSeconds = 0.4f;

private:
    engine::Tween twinkle_;
};

}  // namespace game
