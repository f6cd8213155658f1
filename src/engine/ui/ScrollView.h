#pragma once
// A scroll view: content larger than its viewport (which carries a RectMask,
// so what lies outside is neither drawn nor hit) moved horizontally and/or
// vertically by dragging, by the wheel and by bound scrollbars, and clamped
// so the content always covers the viewport. Content smaller than the
// viewport stays at the top (vertically) or the left (horizontally).
// The normalized position runs 0 to 1: 0 the left and the bottom, 1 the
// right and the top. The viewport is assumed unscaled against its canvas.

#include "engine/core/Signal.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class RectTransform;
class Scrollbar;

class ScrollView : public Component,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    ScrollView() = default;
    ScrollView(const ScrollView& o);

    Ref<RectTransform> content;
    // The visible window; the scroll view's own rectangle when unset.
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    float scrollSensitivity = 30;  // canvas units per wheel step

    Scrollbar* horizontalScrollbar() const;
    Scrollbar* verticalScrollbar() const;
    void SetHorizontalScrollbar(Scrollbar* bar);
    void SetVerticalScrollbar(Scrollbar* bar);

    Vector2 normalizedPosition() const { return {Normalized(0), Normalized(1)}; }
    void SetNormalizedPosition(Vector2 p);
    float horizontalNormalizedPosition() const { return Normalized(0); }
    float verticalNormalizedPosition() const { return Normalized(1); }
    void SetHorizontalNormalizedPosition(float v) { SetNormalized(0, v); }
    void SetVerticalNormalizedPosition(float v) { SetNormalized(1, v); }
    // Hears every move of the content, with the new normalized position.
    UIListeners<Vector2> onValueChanged;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;

private:
    RectTransform* View() const;
    float Normalized(int axis) const;
    void SetNormalized(int axis, float v);
    // Moves the content by canvas units, then clamps it.
    void MoveContent(Vector2 delta);
    void Clamp();
    void ShowOnBars();
    void Bind(int axis, Scrollbar* bar);
    void Unbind(int axis);

    Ref<Scrollbar> bars_[2];
    ConnectionId barListeners_[2] = {0, 0};
    bool dragging_ = false;
    Vector2 dragPointer_, dragContent_;
    Vector2 lastNormalized_{-1, -1};
};

}  // namespace engine
