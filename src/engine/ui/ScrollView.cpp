/*
 * Turns drag, wheel and scrollbar input into changes of the content's anchoredPosition, kept
 * within what the view can show. Drag and wheel use MoveContent, which moves, clamps and then
 * reports through ShowOnBars; the bars' listeners and the normalized setters go straight to
 * SetNormalized, and the next ShowOnBars reports the change. The scroll position is not stored as
 * the truth but measured from the two rectangles whenever it is needed.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/UICanvas.h"

namespace engine {
namespace {

float Min(const Rect& r, int axis) { return axis == 0 ? r.x : r.y; }
float Size(const Rect& r, int axis) { return axis == 0 ? r.width : r.height; }

}  // namespace

// A copy scrolls the copied content through its own listeners, bound when enabled.
ScrollView::ScrollView(const ScrollView& o)
    : Component(o), content(o.content), viewport(o.viewport), horizontal(o.horizontal), vertical(o.vertical),
      scrollSensitivity(o.scrollSensitivity), bars_{o.bars_[0], o.bars_[1]} {}

RectTransform* ScrollView::View() const {
    if (RectTransform* v = viewport.get()) return v;
    return RectTransform::Of(gameObject());
}

Scrollbar* ScrollView::horizontalScrollbar() const { return bars_[0].get(); }
Scrollbar* ScrollView::verticalScrollbar() const { return bars_[1].get(); }

void ScrollView::SetHorizontalScrollbar(Scrollbar* bar) {
    // Unbinding comes first, while bars_ still refers to the old bar; after the assignment its
    // listener could no longer be reached.
    Unbind(0);
    bars_[0] = Ref<Scrollbar>(bar);
    if (isActiveAndEnabled()) Bind(0, bar);
}

void ScrollView::SetVerticalScrollbar(Scrollbar* bar) {
    Unbind(1);
    bars_[1] = Ref<Scrollbar>(bar);
    if (isActiveAndEnabled()) Bind(1, bar);
}

void ScrollView::Bind(int axis, Scrollbar* bar) {
    if (!bar) return;
    // The listener holds a plain this pointer. The id kept here lets Unbind remove it on disable
    // or when the bar is replaced.
    barListeners_[axis] = bar->onValueChanged.AddListener([this, axis](float v) { SetNormalized(axis, v); });
}

void ScrollView::Unbind(int axis) {
    if (Scrollbar* bar = bars_[axis].get(); bar && barListeners_[axis]) bar->onValueChanged.RemoveListener(barListeners_[axis]);
    barListeners_[axis] = 0;
}

void ScrollView::OnEnable() {
    Bind(0, bars_[0].get());
    Bind(1, bars_[1].get());
}

void ScrollView::OnDisable() {
    Unbind(0);
    Unbind(1);
    dragging_ = false;
}

// Content larger than the view: how far it is scrolled, 0 to 1. Smaller: at
// the top (vertical, 1) or the left (horizontal, 0).
float ScrollView::Normalized(int axis) const {
    RectTransform* c = content.get();
    RectTransform* v = View();
    if (!c || !v) return axis == 1 ? 1.0f : 0.0f;
    Rect cr = c->canvasRect(), vr = v->canvasRect();
    float hidden = Size(cr, axis) - Size(vr, axis);
    if (hidden <= 0) return axis == 1 ? 1.0f : 0.0f;
    // Content 500 wide in a view of 200 hides 300; when it starts 75 left of the view, the result
    // is 75 / 300 = 0.25. Nothing is clamped here, so content pulled past an edge reads below 0 or
    // above 1.
    return (Min(vr, axis) - Min(cr, axis)) / hidden;
}

void ScrollView::SetNormalized(int axis, float n) {
    RectTransform* c = content.get();
    RectTransform* v = View();
    // NaN would pass through std::clamp unchanged and end up in the content's position.
    if (!c || !v || std::isnan(n)) return;
    Rect cr = c->canvasRect(), vr = v->canvasRect();
    float hidden = Size(cr, axis) - Size(vr, axis);
    Vector2 delta;
    if (hidden <= 0) {
        // Too small to scroll: held at the top or the left.
        float want = axis == 1 ? vr.y + vr.height - cr.height : vr.x;
        (axis == 0 ? delta.x : delta.y) = want - Min(cr, axis);
    } else {
        float want = Min(vr, axis) - std::clamp(n, 0.0f, 1.0f) * hidden;
        (axis == 0 ? delta.x : delta.y) = want - Min(cr, axis);
    }
    // Differences this small come from rounding; skipping them keeps the clamp of every frame from
    // nudging content that is already in place.
    if (std::fabs(delta.x) < 1e-4f && std::fabs(delta.y) < 1e-4f) return;
    c->SetAnchoredPosition(c->anchoredPosition() + delta);
    c->Apply();
}

void ScrollView::SetNormalizedPosition(Vector2 p) {
    SetNormalized(0, p.x);
    SetNormalized(1, p.y);
}

void ScrollView::Clamp() {
    // Reading the position and setting it back does the clamping: a reading of 1.2 is set as 1. An
    // axis that is switched off is left where it is.
    for (int axis = 0; axis < 2; ++axis)
        if (axis == 0 ? horizontal : vertical) SetNormalized(axis, Normalized(axis));
}

void ScrollView::MoveContent(Vector2 delta) {
    RectTransform* c = content.get();
    if (!c) return;
    if (!horizontal) delta.x = 0;
    if (!vertical) delta.y = 0;
    c->SetAnchoredPosition(c->anchoredPosition() + delta);
    c->Apply();
    Clamp();
    ShowOnBars();
}

void ScrollView::ShowOnBars() {
    RectTransform* c = content.get();
    RectTransform* v = View();
    Vector2 n = normalizedPosition();
    for (int axis = 0; axis < 2; ++axis) {
        Scrollbar* bar = bars_[axis].get();
        if (!bar || !c || !v) continue;
        float cs = Size(c->canvasRect(), axis), vs = Size(v->canvasRect(), axis);
        // A view of 200 over content of 500 gives a handle of 0.4.
        bar->SetSize(cs > 0 ? std::min(1.0f, vs / cs) : 1.0f);
        // With notification, the bar's listener would call SetNormalized, and a bar with steps
        // would pull the content to its nearest step.
        bar->SetValueWithoutNotify(axis == 0 ? n.x : n.y);
    }
    if (!(n == lastNormalized_)) {
        // Stored before the call, so a listener that leads back here compares with the position it
        // was just told.
        lastNormalized_ = n;
        onValueChanged.Invoke(n);
    }
}

// After the frame's moves: content that grew or shrank is clamped again.
void ScrollView::LateUpdate() {
    Clamp();
    ShowOnBars();
}

void ScrollView::OnBeginDrag(PointerEventData& e) {
    if (e.button != PointerButton::Left || !content) return;
    dragging_ = true;
    dragPointer_ = e.position;
    dragContent_ = content->anchoredPosition();
}

void ScrollView::OnDrag(PointerEventData& e) {
    RectTransform* c = content.get();
    if (!dragging_ || e.button != PointerButton::Left || !c) return;
    UICanvas* canvas = c->canvas();
    float scale = canvas && canvas->scaleFactor() > 0 ? canvas->scaleFactor() : 1.0f;
    Vector2 moved = e.position - dragPointer_;
    // The target is counted from the start of the drag, not from the last event, so after
    // overshooting an edge the same spot of the content meets the pointer again. At scale 2, a
    // pointer 40 points further down puts the target 20 units lower.
    Vector2 target = dragContent_ + Vector2{moved.x / scale, -moved.y / scale};  // screen y goes down
    MoveContent(target - c->anchoredPosition());
}

void ScrollView::OnEndDrag(PointerEventData& e) {
    if (e.button == PointerButton::Left) dragging_ = false;
}

// Wheel up shows what lies above (or, scrolling only sideways, to the left).
void ScrollView::OnScroll(PointerEventData& e) {
    float steps = e.scrollDelta.y;
    if (vertical) MoveContent({0, -steps * scrollSensitivity});
    else if (horizontal) MoveContent({steps * scrollSensitivity, 0});
}

}  // namespace engine
