/*
 * Switches four optional pictures between waiting and claimed, with no flag of its own: IsReady
 * reads the state back from the ready picture.
 */
#include "ui/UIDeviceJoin.h"

#include "engine/core/ComponentFields.h"
#include "engine/core/GameObject.h"

namespace game {

namespace {

const auto joinFields = engine::ComponentFields<UIDeviceJoin>("UIDeviceJoin");

void Show(const engine::Ref<engine::GameObject>& image, bool on) {
    if (image) image->SetActive(on);
}

}  // namespace

void UIDeviceJoin::OnEnable() {
    Show(wait, true);
    Show(ready, false);
    Show(keyboard, true);
    Show(joystick, true);
}

void UIDeviceJoin::Ready(bool isKeyborad) {
    Show(wait, false);
    Show(ready, true);
    Show(keyboard, isKeyborad);
    Show(joystick, !isKeyborad);
}

// Without a ready picture this stays false, even after Ready.
bool UIDeviceJoin::IsReady() const { return ready && ready->activeSelf(); }

}  // namespace game
