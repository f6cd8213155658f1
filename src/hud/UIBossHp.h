#pragma once
// The screen bar of one boss, leader or mini-boss: it follows the
// creature's health and shield changes, hides while the game is paused or a
// hub prop takes over the screen, and goes when the creature dies or the run
// is lost. Copies of "UI/UIBossHp_mobile" and "UI/UIMiniBossHp" carry it.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "frame/events/EventDispatcher.h"
#include "frame/events/GameEvents.h"

namespace engine {
class GameObject;
class UICanvas;
class UIImage;
}  // namespace engine

namespace game {

class CreatureObject;

class UIBossHp : public engine::Component {
public:
    // The narrowest the bars get while the creature lives, in canvas units.
    static constexpr float kMinWidth = 80;

    engine::Ref<engine::UIImage> hpBar;
    engine::Ref<engine::UIImage> shieldBar;  // optional
    engine::Ref<CreatureObject> target;
    engine::Ref<engine::UICanvas> curCanvas;
    float hpWidthMax = 0;  // the health fill's width when the bar starts

    // Binds the bar to its creature; call it right after making the copy,
    // before its first frame.
    void SetBoss(CreatureObject* boss);

    // Hooks: Start takes the full width and subscribes the game's events;
    // Update removes the bar once its creature is dead or gone; OnDestroy
    // lets go of every subscription.
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void OnHpChanged(float current, float max);
    void OnShieldChanged(float current, float max);

    void OnGamePause(const GamePauseEvent&);
    void OnGameResume(const GameResumeEvent&);
    void OnGameOver(const GameOverEvent&);
    void OnUITestHide(const UITestHideEvent& e);

private:
    void Unbind();
    float BarWidth(float current, float max);
    void TakeFullWidth();
    engine::ConnectionId hpLink_ = 0, shieldLink_ = 0;
    bool bound_ = false;
    EventDispatcher::Subscription onPause_, onResume_, onGameOver_, onTestHide_;
};

// A creature part that gives its creature a mini-boss bar.
class HpBarAddon : public engine::Component {
public:
    // Makes a copy of "UI/UIMiniBossHp" bound to this object's creature
    // and gives it back; nullptr (logged) without a creature or the layout.
    UIBossHp* Active();
};

// Makes a bar from a layout for a creature and binds it (bosses and leaders
// use "UI/UIBossHp_mobile" as they activate); nullptr, logged, when the
// layout or its bar is missing.
UIBossHp* MakeBossBar(const char* layout, CreatureObject& creature);

}  // namespace game
