#pragma once
// A value between a minimum and a maximum, optionally whole numbers, clamped
// (and rounded) whenever it is written. Value-changed listeners hear every
// change, by the player or by code; SetValueWithoutNotify changes it
// silently. A navigation step along its direction moves it one step (1 for
// whole numbers, else a tenth of the range); across it, navigation goes on
// as for any selectable. The pointer sets it where it presses and drags.
// The fill's and the handle's anchors show the value.

#include "engine/ui/Selectable.h"

namespace engine {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable, public IDragHandler {
public:
    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    void SetMinValue(float v);
    void SetMaxValue(float v);
    bool wholeNumbers() const { return whole_; }
    void SetWholeNumbers(bool on);

    float value() const { return value_; }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    // 0 at the minimum, 1 at the maximum.
    float normalizedValue() const;
    void SetNormalizedValue(float t);
    UIListeners<float> onValueChanged;

    SliderDirection direction = SliderDirection::LeftToRight;
    // Stretched from the start to the value.
    Ref<RectTransform> fillRect;
    // Placed at the value, inside its parent's rectangle.
    Ref<RectTransform> handleRect;

    // How far one navigation step moves it.
    float stepSize() const;

    void Awake() override;
    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnMove(AxisEventData& e) override;

private:
    void Set(float v, bool notify);
    float Clamped(float v) const;
    void ShowValue();
    void SetFromPointer(Vector2 screenPoint);
    bool horizontal() const { return direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft; }
    bool reversed() const { return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom; }

    float min_ = 0, max_ = 1, value_ = 0;
    bool whole_ = false;
};

}  // namespace engine
