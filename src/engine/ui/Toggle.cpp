/*
 * On/off switches and the groups that tie them together. Clicks, submits and code reach Set, which
 * applies the group's rule, updates the graphic and tells listeners. The group lists its toggles
 * by plain pointer, so joining, leaving and destruction must keep both sides in step.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

#include "engine/ui/UIGraphic.h"

namespace engine {

// --- group -------------------------------------------------------------------

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> on;
    for (Toggle* t : toggles_)
        if (t->isOn()) on.push_back(t);
    return on;
}

void ToggleGroup::SetAllTogglesOff() {
    bool allow = allowSwitchOff;
    // Otherwise Set would refuse to switch off the last one on.
    allowSwitchOff = true;
    for (Toggle* t : std::vector<Toggle*>(toggles_)) t->SetIsOn(false);
    allowSwitchOff = allow;
}

void ToggleGroup::OnDestroy() {
    // Clears the link directly, since SetGroup would erase from the list being looped over.
    for (Toggle* t : toggles_) t->group_.reset();
    toggles_.clear();
}

// --- toggle ------------------------------------------------------------------

// A copy joins the original's group, as its settings say.
Toggle::Toggle(const Toggle& o) : Selectable(o), onValueChanged(o.onValueChanged), graphic(o.graphic), isOn_(o.isOn_) {
    SetGroup(o.group_.get());
}

Toggle::~Toggle() { SetGroup(nullptr); }

void Toggle::SetGroup(ToggleGroup* g) {
    if (ToggleGroup* old = group_.get()) std::erase(old->toggles_, this);
    group_ = Ref<ToggleGroup>(g);
    if (g) {
        g->toggles_.push_back(this);
        // A group holds one toggle on at most.
        if (isOn_)
            for (Toggle* t : g->toggles_)
                if (t != this && t->isOn_) t->Set(false, true);
    }
}

void Toggle::Awake() {
    Selectable::Awake();
    ShowGraphic();
}

void Toggle::Set(bool on, bool notify) {
    if (on == isOn_) return;
    ToggleGroup* g = group_.get();
    if (g && !on && !g->allowSwitchOff) {
        bool another = std::any_of(g->toggles_.begin(), g->toggles_.end(), [this](Toggle* t) { return t != this && t->isOn_; });
        if (!another) return;  // the last one on stays on
    }
    // Must come before the loop: each other toggle's Set looks for another one on, and finds this
    // one. Their listeners therefore run before this one's, and are told even when notify is
    // false.
    isOn_ = on;
    if (g && on)
        for (Toggle* t : std::vector<Toggle*>(g->toggles_))
            if (t != this && t->isOn_) t->Set(false, true);
    ShowGraphic();
    if (notify) onValueChanged.Invoke(on);
}

void Toggle::ShowGraphic() {
    if (UIGraphic* g = graphic.get()) g->SetEnabled(isOn_);
}

void Toggle::Flip() {
    // Guards player input only; SetIsOn from code works on a disabled toggle too.
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

void Toggle::OnPointerClick(PointerEventData& e) {
    if (e.button == PointerButton::Left) Flip();
}

void Toggle::OnSubmit() { Flip(); }

}  // namespace engine
