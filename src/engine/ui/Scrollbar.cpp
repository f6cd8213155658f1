/*
 * Keeps a value from 0 to 1 and shows it through the handle's anchors, so the handle follows a
 * resized track without being set again. Input is turned into a value and passed to Set, which
 * snaps it, and redraws and notifies only when it changed. Between value and track position lies
 * the handle's own size: its near edge travels over 1 - size_, not the whole track.
 */
#include "engine/ui/Scrollbar.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine {

float Scrollbar::Snapped(float v) const {
    if (std::isnan(v)) v = 0;
    v = std::clamp(v, 0.0f, 1.0f);
    // With 5 steps, 0.6 * 4 = 2.4 rounds to 2 and gives 0.5.
    if (steps_ > 1) v = std::round(v * float(steps_ - 1)) / float(steps_ - 1);
    return v;
}

void Scrollbar::Set(float v, bool notify) {
    v = Snapped(v);
    if (v == value_) return;
    value_ = v;
    ShowValue();
    if (notify) onValueChanged.Invoke(value_);
}

void Scrollbar::SetSize(float s) {
    size_ = std::isnan(s) ? 0 : std::clamp(s, 0.0f, 1.0f);
    ShowValue();
}

void Scrollbar::SetNumberOfSteps(int n) {
    steps_ = std::max(0, n);
    // Setting the current value again snaps it to the new steps.
    Set(value_, true);
    ShowValue();
}

void Scrollbar::Awake() {
    Selectable::Awake();
    ShowValue();
}

void Scrollbar::ShowValue() {
    RectTransform* handle = handleRect.get();
    if (!handle) return;
    float lo = value_ * (1 - size_), hi = lo + size_;
    if (reversed()) {
        // Value 0.25 with size 0.2 spans 0.2 to 0.4, or 0.6 to 0.8 when reversed.
        lo = 1 - hi;
        hi = lo + size_;
    }
    Vector2 amin = handle->anchorMin(), amax = handle->anchorMax();
    if (horizontal()) {
        amin.x = lo;
        amax.x = hi;
    } else {
        amin.y = lo;
        amax.y = hi;
    }
    handle->SetAnchors(amin, amax);
}

float Scrollbar::TrackPosition(Vector2 p) const {
    return AlongTrack(TrackOf(handleRect.get()), p, horizontal(), reversed());
}

// A press on the track beside the handle jumps the handle's centre there.
void Scrollbar::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (e.button != PointerButton::Left || !isActiveAndEnabled() || !IsInteractable()) return;
    float t = TrackPosition(e.position);
    float lo = value_ * (1 - size_);
    // With size 0.2, a press at 0.7 gives 0.6 / 0.8 = 0.75, whose handle spans 0.6 to 0.8.
    if (t < lo || t > lo + size_) SetValue(size_ < 1 ? (t - size_ * 0.5f) / (1 - size_) : 0);
}

void Scrollbar::OnBeginDrag(PointerEventData& e) {
    // Taken from the press, as the pointer has moved on by the time a drag begins.
    grab_ = TrackPosition(e.pressPosition) - value_ * (1 - size_);
}

void Scrollbar::OnDrag(PointerEventData& e) {
    if (e.button != PointerButton::Left || !isActiveAndEnabled() || !IsInteractable() || size_ >= 1) return;
    SetValue((TrackPosition(e.position) - grab_) / (1 - size_));
}

void Scrollbar::OnMove(AxisEventData& e) {
    float step = steps_ > 1 ? 1.0f / float(steps_ - 1) : 0.1f;
    if (int dir = ValueStep(e, horizontal(), reversed())) SetValue(value_ + float(dir) * step);
    else Selectable::OnMove(e);
}

}  // namespace engine
