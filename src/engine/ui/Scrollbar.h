#pragma once
// A scrollbar: a value from 0 to 1 shown by a handle whose size is the
// visible part (0 to 1), optionally snapped to a number of steps. Dragging
// the handle or pressing beside it moves the value; a navigation step along
// it moves one step (a tenth without steps). Value-changed listeners hear
// every change; a scroll view binds itself to them.

#include "engine/ui/Selectable.h"

namespace engine {

class RectTransform;

enum class ScrollbarDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Scrollbar : public Selectable, public IBeginDragHandler, public IDragHandler {
public:
    float value() const { return value_; }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    UIListeners<float> onValueChanged;

    // The handle's share of the track, 0 to 1.
    float size() const { return size_; }
    void SetSize(float s);
    // 0 or 1: continuous; n > 1: the value snaps to n evenly spaced places.
    int numberOfSteps() const { return steps_; }
    void SetNumberOfSteps(int n);

    ScrollbarDirection direction = ScrollbarDirection::BottomToTop;
    // Moved inside its parent, the track.
    Ref<RectTransform> handleRect;

    void Awake() override;
    void OnPointerDown(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnMove(AxisEventData& e) override;

private:
    void Set(float v, bool notify);
    float Snapped(float v) const;
    void ShowValue();
    // Where on the track a screen point is, 0 to 1 along the value's direction.
    float TrackPosition(Vector2 screenPoint) const;
    bool horizontal() const { return direction == ScrollbarDirection::LeftToRight || direction == ScrollbarDirection::RightToLeft; }
    bool reversed() const { return direction == ScrollbarDirection::RightToLeft || direction == ScrollbarDirection::TopToBottom; }

    float value_ = 0, size_ = 0.2f;
    int steps_ = 0;
    float grab_ = 0;  // where on the handle the drag took it, as a track position
};

}  // namespace engine
