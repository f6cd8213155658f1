/*
 * Corrects or sizes the element each component sits on. The two flippers run once per enable, a
 * frame late, while the sizers recompute in Update or LateUpdate and so follow their sources
 * without being told. A sizer lacking a rect or group it needs leaves the element as it was.
 */
#include "ui/LayoutWidgets.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"

namespace game {
namespace {

using engine::RectAxis;
using engine::RectTransform;

engine::Routine AfterOneFrame(engine::Component* self, void (*then)(engine::Component*)) {
    co_await engine::NextFrame();
    then(self);  // the routine stops with its owner's object, so self is alive here
}

// The element's own scale counts in lossyScale, so after a flip this is false and enabling again
// changes nothing. If the parent later turns back, it is true once more and the next flip undoes
// the first.
bool UnderFlippedParent(const engine::Component& c) { return c.transform().lossyScale().x < 0; }

void NegateScaleX(engine::Transform& t) {
    engine::Vector3 s = t.localScale();
    s.x = -s.x;
    t.SetLocalScale(s);
}

}  // namespace

void FlipXText::OnEnable() {
    StartRoutine(AfterOneFrame(this, [](engine::Component* c) { static_cast<FlipXText*>(c)->Flip(); }));
}

void FlipXText::Flip() {
    auto* text = GetComponent<engine::UIText>();
    if (!text || !UnderFlippedParent(*this)) return;
    text->alignment = engine::FlipHorizontal(text->alignment);
    // A new pivot with the same anchored position keeps the element's local
    // position: only the box swings round it.
    if (RectTransform* rt = RectTransform::Of(gameObject())) {
        // With pivot x 0 the box lies right of the pivot. Pivot 1 moves it to the left, and the
        // negated scale below brings it back over the same place.
        engine::Vector2 p = rt->pivot();
        rt->SetPivot({1 - p.x, p.y});
    }
    NegateScaleX(transform());
}

void FlipXUI::OnEnable() {
    StartRoutine(AfterOneFrame(this, [](engine::Component* c) { static_cast<FlipXUI*>(c)->Flip(); }));
}

void FlipXUI::Flip() {
    if (UnderFlippedParent(*this)) NegateScaleX(transform());
}

void GridLayoutAutoSize::Apply() {
    auto* grid = GetComponent<engine::GridLayoutGroup>();
    RectTransform* rt = RectTransform::Of(gameObject());
    if (!grid || !rt) return;
    const engine::Vector2 own{rt->width(), rt->height()};
    engine::Vector2 cell = grid->cellSize;
    // A width of 320 with 10 padding on each side and size.x 3 gives cells 100 wide. A zero count
    // skips the division and keeps that axis's present cell size.
    if (SetX && size.x != 0) cell.x = (own.x - grid->padding.left - grid->padding.right) / size.x;
    if (SetY && size.y != 0) cell.y = (own.y - grid->padding.top - grid->padding.bottom) / size.y;
    grid->cellSize = cell;
}

void AspectRatio::Apply() {
    RectTransform* rt = RectTransform::Of(gameObject());
    engine::Transform* parent = transform().parent();
    RectTransform* prt = parent ? RectTransform::Of(parent->gameObject()) : nullptr;
    if (!rt || !prt || ratio <= 0) return;
    const float w = prt->width(), h = prt->height();
    if (h <= 0) return;
    // In a 1600 by 900 parent, ratio 1 is below 1.78, so height limits it to 900 by 900; ratio 2
    // is limited by width to 1600 by 800.
    if (ratio < w / h)
        rt->SetSizeDelta({h * ratio, h});
    else
        rt->SetSizeDelta({w, w / ratio});
}

void AutoWidth::Apply() {
    RectTransform* rt = RectTransform::Of(gameObject());
    if (!rt || !target) return;
    float w = target->width() + horizontalPadding;
    // The minimum applies to the padded width: a target of 120 plus 50 gives 170, which a minWidth
    // of 200 raises to 200.
    if (minWidth != 0 && w < minWidth) w = minWidth;
    rt->SetSizeWithCurrentAnchors(RectAxis::Horizontal, w);
}

void AutoWidthMulti::Apply() {
    RectTransform* rt = RectTransform::Of(gameObject());
    if (!rt) return;
    float widest = 0;
    for (const auto& t : targets)
        if (t) widest = std::max(widest, t->width());
    // Widths of 80, 120 and 100 give 50 + 120 * 3 = 410. Empty refs add no width of their own but
    // still count in targets.size().
    const float w = horizontalPadding + widest * static_cast<float>(targets.size());
    rt->SetSizeWithCurrentAnchors(RectAxis::Horizontal, std::max(w, minSize));
}

void AutoHeight::Apply() {
    RectTransform* rt = RectTransform::Of(gameObject());
    if (!rt || !target) return;
    rt->SetSizeWithCurrentAnchors(RectAxis::Vertical, target->height() + verticalPadding);
}

void AutoImageSetNativeSize::OnEnable() {
    if (auto* image = GetComponent<engine::UIImage>()) image->SetNativeSize();
}

}  // namespace game
