#include "ui/HBButton.h"

namespace game {

void HBButton::OnPointerEnter(engine::PointerEventData&) {
    if (!isDisable) OnEnter.Invoke();
}

void HBButton::OnPointerClick(engine::PointerEventData&) {
    if (!isDisable) OnClick.Invoke();
}

void HBButton::Awake() {
    animator = engine::MakeRef(GetComponent<engine::Animator>());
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

}  // namespace game
