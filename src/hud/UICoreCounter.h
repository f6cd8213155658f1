#pragma once
// The player's stock of cores, kept between runs, as a screen overlay. The
// window manager makes one hidden copy from "UI/PanelCoreCounter" and drives
// it: stations that cost cores hold it shown by key while a player looks at
// them, and a gain flashes it for a moment. Its number is black while shown
// by stations and takes the template's colour during a gain.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "frame/MultiBool.h"
#include "ui/UIPanels.h"

namespace engine {
class Animator;
class TweenAnimation;
class UIText;
}  // namespace engine

namespace game {

class UICoreCounter : public engine::Component, public IUICoreCounter {
public:
    static constexpr float kGainSeconds = 1.5f;  // game time a gain keeps the counter up

    engine::Ref<engine::UIText> coreCount;
    engine::Ref<engine::Animator> counterAnimator;        // with the trigger "GetCoin"
    engine::Ref<engine::TweenAnimation> coreNotEnoughDt;  // restarted when cores are too few
    engine::Ref<engine::TweenAnimation> coreGetDt;        // runs while a gain is shown
    engine::Color originalColor = engine::Color::white();
    MultiBool isOpening;  // the show keys held; shown exactly while any is held

    // Takes the number's template colour and turns it black; the layout's
    // builder calls it once the elements are found.
    void Init();

    // Hook: every frame while shown, the number follows the stored cores.
    void Update() override;

    void Show(const std::string& key) override;
    void Hide(const std::string& key) override;
    void GetCore() override;
    void CoreNotEnough() override;

private:
    engine::Routine HideLater(std::string key);
    void SetNumberColor(engine::Color c);
    // The gains' keys are drawn here, so that a flash on one peer takes
    // nothing from the world's seeded draws.
    engine::Random keys_{0x5eed};
};

}  // namespace game
