/*
 * Keeps a number inside a range and shows it through the anchors of a fill and a handle. Presses,
 * drags and navigation steps end in Set, which clamps, drops unchanged values, moves the anchors
 * and then tells listeners. A new bound or rounding rule sends the old value down the same path.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine {

void Slider::SetMinValue(float v) {
    min_ = v;
    Set(value_, true);
    // Set returns early when the value still fits, yet its place in the range has moved: 5 lies at
    // 0.5 of 0 to 10 but at 0.75 of -10 to 10.
    ShowValue();
}

void Slider::SetMaxValue(float v) {
    max_ = v;
    Set(value_, true);
    ShowValue();
}

void Slider::SetWholeNumbers(bool on) {
    whole_ = on;
    Set(value_, true);
    ShowValue();
}

float Slider::Clamped(float v) const {
    // The bounds may be given in reverse, and std::clamp needs lo no greater than hi.
    float lo = std::min(min_, max_), hi = std::max(min_, max_);
    if (std::isnan(v)) v = lo;
    v = std::clamp(v, lo, hi);
    return whole_ ? std::round(v) : v;
}

void Slider::Set(float v, bool notify) {
    v = Clamped(v);
    if (v == value_) return;
    value_ = v;
    ShowValue();
    if (notify) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
    if (max_ == min_) return 0;
    return std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) { SetValue(min_ + (max_ - min_) * std::clamp(t, 0.0f, 1.0f)); }

// Negative when max lies below min, so a step of +1 still heads for max.
float Slider::stepSize() const { return whole_ ? 1.0f : (max_ - min_) * 0.1f; }

void Slider::Awake() {
    Selectable::Awake();
    ShowValue();
}

void Slider::ShowValue() {
    float t = normalizedValue();
    int axis = horizontal() ? 0 : 1;
    auto along = [&](Vector2 v, float value) {
        (axis == 0 ? v.x : v.y) = value;
        return v;
    };
    if (RectTransform* fill = fillRect.get()) {
        Vector2 lo = fill->anchorMin(), hi = fill->anchorMax();
        // Reversed, filling starts at the far end: t = 0.25 spans 0.75 to 1, with the handle at
        // 0.75.
        if (reversed()) fill->SetAnchors(along(lo, 1 - t), along(hi, 1));
        else fill->SetAnchors(along(lo, 0), along(hi, t));
    }
    if (RectTransform* handle = handleRect.get()) {
        float at = reversed() ? 1 - t : t;
        handle->SetAnchors(along(handle->anchorMin(), at), along(handle->anchorMax(), at));
    }
}

void Slider::SetFromPointer(Vector2 p) {
    SetNormalizedValue(AlongTrack(TrackOf(handleRect ? handleRect.get() : fillRect.get()), p, horizontal(), reversed()));
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (e.button == PointerButton::Left && isActiveAndEnabled() && IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnDrag(PointerEventData& e) {
    if (e.button == PointerButton::Left && isActiveAndEnabled() && IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnMove(AxisEventData& e) {
    if (int step = ValueStep(e, horizontal(), reversed())) SetValue(value_ + float(step) * stepSize());
    else Selectable::OnMove(e);
}

}  // namespace engine
