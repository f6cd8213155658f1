#include "hud/UICoreCounter.h"

#include "engine/animator/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/scene/UILayout.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/UIText.h"
#include "frame/DataManager.h"
#include "frame/GameManager.h"

namespace game {

void UICoreCounter::Init() {
    if (coreCount) originalColor = coreCount->color();
    SetNumberColor(engine::Color::black());
}

void UICoreCounter::Update() {
    if (!coreCount) return;
    const auto* data = GameManager::GetManager<DataManager>();
    coreCount->SetText(std::to_string(data ? data->Core() : 0));
}

void UICoreCounter::Show(const std::string& key) {
    isOpening.SetTrue(key);
    gameObject().SetActive(true);
}

void UICoreCounter::Hide(const std::string& key) {
    isOpening.SetFalse(key);
    if (isOpening) return;
    // Paused before the object goes off, so that the next show by a station
    // does not take the gain's animation up again.
    if (coreGetDt) coreGetDt->Pause();
    gameObject().SetActive(false);
    SetNumberColor(engine::Color::black());
}

void UICoreCounter::GetCore() {
    // A key of its own, so that a station holding the counter keeps it after the gain.
    const std::string key = std::to_string(keys_.Range(0, 9'999'999));
    Show(key);
    if (counterAnimator) counterAnimator->SetTrigger("GetCoin");
    SetNumberColor(originalColor);
    if (coreGetDt) coreGetDt->Play();
    StartRoutine(HideLater(key));
}

void UICoreCounter::CoreNotEnough() {
    if (coreNotEnoughDt) coreNotEnoughDt->Restart();
}

engine::Routine UICoreCounter::HideLater(std::string key) {
    co_await engine::WaitForSeconds(kGainSeconds);
    Hide(key);
}

void UICoreCounter::SetNumberColor(engine::Color c) {
    if (coreCount) coreCount->SetColor(c);
}

namespace {

const engine::UILayoutRegistration coreCounter("UI/PanelCoreCounter", [](engine::UILayout& layout) {
    auto* counter = layout.root().AddComponent<UICoreCounter>();
    counter->coreCount = layout.FindRef<engine::UIText>("Panel/Count");
    counter->counterAnimator = layout.FindRef<engine::Animator>("Panel");
    counter->coreNotEnoughDt = layout.FindRef<engine::TweenAnimation>("Panel");
    counter->coreGetDt = layout.FindRef<engine::TweenAnimation>("Panel/Icon");
    counter->Init();
});

}  // namespace
}  // namespace game
