#pragma once
// The button of menus, popups and lobby screens: reports pointer clicks and
// entries as events and shows pressed, highlighted and disabled looks
// through its animator (trigger "Pressed", bools "IsHighlighted" and
// "IsDisable", state "Normal"). The owning window decides the looks; the
// pointer alone changes none of them. A disabled button reports a click
// apart (OnDisabledClick), so its window can say why nothing happens, and
// shows its child "Tip", when it has one, for a moment on ShowTip.

#include "engine/animator/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/PointerEvents.h"

namespace game {

class HBButton : public engine::Component, public engine::IPointerEnterHandler, public engine::IPointerClickHandler {
public:
    int Index() const { return index_; }
    void SetIndex(int index) { index_ = index; }

    engine::UIListeners<> OnClick;
    engine::UIListeners<> OnEnter;
    // A click on the button while it is disabled.
    engine::UIListeners<> OnDisabledClick;
    engine::Ref<engine::Animator> animator;  // cached at creation
    bool isDisable = false;                  // the button ignores the pointer

    // Raise OnEnter / OnClick unless the button is disabled.
    void OnPointerEnter(engine::PointerEventData& e) override;
    void OnPointerClick(engine::PointerEventData& e) override;
    // Creation hook: caches the animator.
    void Awake() override;

    // Back to "Normal" at once, not highlighted, no press pending.
    void Reset();
    void Pressed();
    virtual void SetHighlighted(bool value);
    void SetDisable(bool value);
    // Shows the child "Tip" for `seconds` of real time (again from the start
    // when it shows already); nothing without one.
    void ShowTip(double seconds);
    bool IsTipShown() const;

private:
    engine::Routine HideTipLater(double seconds);

    int index_ = 0;
    engine::Ref<engine::GameObject> tip_;
    engine::RoutineHandle tipRoutine_;
};

}  // namespace game
