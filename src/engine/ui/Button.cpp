/*
 * Left clicks and submits share one path, so the same active-and-interactable check gates both.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::Press() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData& e) {
    if (e.button == PointerButton::Left) Press();
}

void Button::OnSubmit() { Press(); }

}  // namespace engine
