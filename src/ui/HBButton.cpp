/*
 * Turns pointer events into listener calls, with isDisable choosing which list a click reaches,
 * and passes look changes to the animator. Awake fetches the animator, so a SetDisable made
 * earlier only stores the flag, and Awake then replays it. The tip runs apart from these looks, on
 * a real-time routine.
 */
#include "ui/HBButton.h"

#include "engine/core/GameObject.h"

namespace game {

void HBButton::OnPointerEnter(engine::PointerEventData&) {
    if (!isDisable) OnEnter.Invoke();
}

void HBButton::OnPointerClick(engine::PointerEventData&) {
    if (isDisable) OnDisabledClick.Invoke();
    else OnClick.Invoke();
}

void HBButton::Awake() {
    animator = engine::MakeRef(GetComponent<engine::Animator>());
    if (engine::Transform* t = transform().Find("Tip")) {
        tip_ = engine::MakeRef(&t->gameObject());
        tip_->SetActive(false);
    }
    if (isDisable) SetDisable(true);  // a button made disabled in its layout looks it from the start
}

void HBButton::Reset() {
    if (!animator) return;
    animator->ResetTrigger("Pressed");
    animator->SetBool("IsHighlighted", false);
    animator->Play("Normal");
}

void HBButton::Pressed() {
    if (animator) animator->SetTrigger("Pressed");
}

void HBButton::SetHighlighted(bool value) {
    if (animator) animator->SetBool("IsHighlighted", value);
}

void HBButton::SetDisable(bool value) {
    isDisable = value;
    if (animator) animator->SetBool("IsDisable", value);
}

void HBButton::ShowTip(double seconds) {
    // The routine that hides the tip belongs to this object, so no tip starts while the object is
    // inactive.
    if (!tip_ || !gameObject().activeInHierarchy()) return;
    tip_->SetActive(true);
    // The old timer must go first: ShowTip(2) called at 0 s and again at 1.5 s hides at 3.5 s, not
    // at 2 s.
    tipRoutine_.Stop();
    tipRoutine_ = StartRoutine(HideTipLater(seconds));
}

bool HBButton::IsTipShown() const { return tip_ && tip_->activeSelf(); }

engine::Routine HBButton::HideTipLater(double seconds) {
    co_await engine::WaitForSecondsRealtime(static_cast<float>(seconds));
    if (tip_) tip_->SetActive(false);
}

}  // namespace game
