#pragma once
// An on/off switch. A click or a submit flips it; in a group, switching one
// on switches the others off, and unless the group allows it the last one on
// stays on. Its graphic (a check mark) is shown while it is on.

#include <vector>

#include "engine/ui/Selectable.h"

namespace engine {

class Toggle;

class ToggleGroup : public Component {
public:
    // Whether every toggle of the group may be off at once.
    bool allowSwitchOff = false;

    // Its toggles that are on.
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff();

    void OnDestroy() override;

private:
    friend class Toggle;
    std::vector<Toggle*> toggles_;
};

class Toggle : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    Toggle() = default;
    Toggle(const Toggle& o);
    ~Toggle() override;

    bool isOn() const { return isOn_; }
    // Tells the value-changed listeners when it changes.
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }
    UIListeners<bool> onValueChanged;

    ToggleGroup* group() const { return group_.get(); }
    void SetGroup(ToggleGroup* g);
    // Shown while on; its own object's enabled flag does it.
    Ref<UIGraphic> graphic;

    void Awake() override;
    void OnPointerClick(PointerEventData& e) override;
    void OnSubmit() override;

private:
    friend class ToggleGroup;
    void Flip();
    void Set(bool on, bool notify);
    void ShowGraphic();

    bool isOn_ = false;
    Ref<ToggleGroup> group_;
};

}  // namespace engine
