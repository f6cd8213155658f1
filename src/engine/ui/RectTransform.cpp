/*
 * Works out element rectangles on demand from anchors and sizeDelta, and writes only the pivot's
 * place into the Transform. The setters store a value and go through MarkDirty, ApplyChanged and
 * ApplyWithin, which places the element and walks down as long as rectangles differ from the
 * remembered ones. rect() climbs the parents on every call, while the walk hands the rectangle
 * down. The canvas and screen queries combine rect() with the canvas matrices and store nothing.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/ParentChanged.h"
#include "engine/core/Transform.h"
#include "engine/ui/UICanvas.h"

namespace engine {
namespace {

bool SameRect(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

void Corners(const Rect& r, Vector2 out[4]) {
    out[0] = {r.x, r.y};
    out[1] = {r.x, r.y + r.height};
    out[2] = {r.x + r.width, r.y + r.height};
    out[3] = {r.x + r.width, r.y};
}

// All four corners are transformed, since under rotation any of them can be the outermost. A 2 by
// 2 square turned by 45 degrees gives a box about 2.83 wide.
Rect BoxAround(const Transform2D& m, const Rect& r) {
    Vector2 c[4];
    Corners(r, c);
    Vector2 lo = m.Apply(c[0]), hi = lo;
    for (Vector2 p : c) {
        Vector2 q = m.Apply(p);
        lo = {std::min(lo.x, q.x), std::min(lo.y, q.y)};
        hi = {std::max(hi.x, q.x), std::max(hi.y, q.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

RectTransform* ParentOf(const RectTransform& rt) {
    Transform* p = rt.transform().parent();
    return p ? RectTransform::Of(p->gameObject()) : nullptr;
}

}  // namespace

// The placement records, dirty_ among them, keep their defaults, so the copy's first ApplyWithin
// places it and visits its children.
RectTransform::RectTransform(const RectTransform& o)
    : Component(o),
      anchorMin_(o.anchorMin_),
      anchorMax_(o.anchorMax_),
      pivot_(o.pivot_),
      anchoredPosition_(o.anchoredPosition_),
      sizeDelta_(o.sizeDelta_) {}

RectTransform* RectTransform::Of(GameObject& go) { return go.GetComponent<RectTransform>(); }

RectTransform& RectTransform::Ensure(GameObject& go) {
    if (RectTransform* rt = Of(go)) return *rt;
    return *go.AddComponent<RectTransform>();
}

void RectTransform::SetAnchorMin(Vector2 v) {
    if (v == anchorMin_) return;
    anchorMin_ = v;
    MarkDirty();
}
void RectTransform::SetAnchorMax(Vector2 v) {
    if (v == anchorMax_) return;
    anchorMax_ = v;
    MarkDirty();
}
void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    if (min == anchorMin_ && max == anchorMax_) return;
    anchorMin_ = min;
    anchorMax_ = max;
    MarkDirty();
}
void RectTransform::SetPivot(Vector2 v) {
    if (v == pivot_) return;
    pivot_ = v;
    MarkDirty();
}
void RectTransform::SetAnchoredPosition(Vector2 v) {
    if (v == anchoredPosition_) return;
    anchoredPosition_ = v;
    MarkDirty();
}
void RectTransform::SetSizeDelta(Vector2 v) {
    if (v == sizeDelta_) return;
    sizeDelta_ = v;
    MarkDirty();
}

// Solves RectWithin for sizeDelta. With anchors at 0.25 and 0.75 in a parent 400 wide, a size of
// 300 gives sizeDelta.x = 300 - 200 = 100.
void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
    Rect pr = ParentRect();
    Vector2 d = sizeDelta_;
    if (axis == RectAxis::Horizontal) d.x = size - (anchorMax_.x - anchorMin_.x) * pr.width;
    else d.y = size - (anchorMax_.y - anchorMin_.y) * pr.height;
    SetSizeDelta(d);
}

Rect RectTransform::ParentRect() const {
    if (RectTransform* p = ParentOf(*this)) return p->rect();
    return {};
}

Rect RectTransform::rect() const { return RectWithin(ParentRect()); }

Rect RectTransform::RectWithin(const Rect& pr) const {
    float w = (anchorMax_.x - anchorMin_.x) * pr.width + sizeDelta_.x;
    float h = (anchorMax_.y - anchorMin_.y) * pr.height + sizeDelta_.y;
    // The pivot is the origin: a width of 200 with pivot 0.25 starts at x = -50.
    return {-pivot_.x * w, -pivot_.y * h, w, h};
}

void RectTransform::MarkDirty() {
    dirty_ = true;
    ApplyChanged();
}

void RectTransform::Place(RectTransform* parent, const Rect& pr) {
    dirty_ = false;
    // An element without a parent rectangle (a canvas) is placed by its Transform.
    if (!parent) return;
    placedParent_ = pr;
    // The reference point lies between the anchors at the pivot's fraction. With anchors 0 and 1,
    // pivot 0.5 and a parent from -200 to 200, it is -200 + 0.5 * 400 = 0.
    Vector2 ref{pr.x + Mathf::LerpUnclamped(anchorMin_.x, anchorMax_.x, pivot_.x) * pr.width,
                pr.y + Mathf::LerpUnclamped(anchorMin_.y, anchorMax_.y, pivot_.y) * pr.height};
    Vector2 pos = ref + anchoredPosition_;
    placedPosition_ = pos;
    Transform& t = transform();
    Vector3 now = t.localPosition();
    // An unchanged place is not written again. z is carried over, as the layout only decides x and
    // y.
    if (now.x != pos.x || now.y != pos.y) t.SetLocalPosition({pos.x, pos.y, now.z});
}

void RectTransform::Apply() {
    RectTransform* parent = ParentOf(*this);
    ApplyWithin(parent, parent ? parent->rect() : Rect{}, true);
}

void RectTransform::ApplyChanged() {
    RectTransform* parent = ParentOf(*this);
    ApplyWithin(parent, parent ? parent->rect() : Rect{}, false);
}

// The walk down hands each child its parent's rectangle, so no element looks
// its ancestors up again. A child's place depends on its own settings and its
// parent's rectangle only: below an element whose rectangle stayed, nothing
// moves (a child whose own settings changed was placed then).
void RectTransform::ApplyWithin(RectTransform* parent, const Rect& pr, bool all) {
    if (dirty_ || (parent && !SameRect(pr, placedParent_))) Place(parent, pr);
    const Rect mine = RectWithin(pr);
    // childrenPlaced_ is needed for the first walk: placedRect_ is still all zero then and could
    // equal a real, empty rectangle.
    if (!all && childrenPlaced_ && SameRect(mine, placedRect_)) return;
    childrenPlaced_ = true;
    placedRect_ = mine;
    for (Transform* c : transform().children())
        if (RectTransform* rt = Of(c->gameObject())) rt->ApplyWithin(this, mine, all);
}

void RectTransform::Awake() { MarkDirty(); }
void RectTransform::OnEnable() { ApplyChanged(); }

namespace {
// Under another parent, an element fits that parent's rectangle at once.
const bool placedOnNewParent = (AddParentChangedListener([](Transform& moved) {
                                    // Registered during static initialization; the comma
                                    // expression only gives the constant its value.
                                    if (RectTransform* rt = RectTransform::Of(moved.gameObject())) rt->ApplyChanged();
                                }),
                                true);
}  // namespace

UICanvas* RectTransform::canvas() const { return UICanvas::Of(transform()); }

void RectTransform::GetWorldCorners(Vector3 out[4]) const {
    Vector2 c[4];
    Corners(rect(), c);
    const Affine& m = transform().localToWorldMatrix();
    for (int i = 0; i < 4; ++i) out[i] = m.Point(Vector3(c[i]));
}

Rect RectTransform::canvasRect() const {
    UICanvas* cv = canvas();
    if (!cv) return BoxAround(Transform2D::FromAffine(transform().localToWorldMatrix()), rect());
    UICanvas& root = cv->rootCanvas();
    Rect box = BoxAround(UICanvas::ElementToCanvas(transform(), root.transform()), rect());
    Rect cr = RectTransform::Ensure(root.gameObject()).rect();
    // The box is still relative to the root canvas's pivot, so the canvas's lower left corner is
    // taken off. For a canvas 800 wide with pivot 0.5, cr.x is -400 and a box at -400 ends up at
    // 0.
    box.x -= cr.x;
    box.y -= cr.y;
    return box;
}

Rect RectTransform::screenRect() const {
    UICanvas* cv = canvas();
    if (!cv) return {};
    UICanvas& root = cv->rootCanvas();
    return BoxAround(root.LocalToScreen() * UICanvas::ElementToCanvas(transform(), root.transform()), rect());
}

bool RectTransform::ContainsScreenPoint(Vector2 screenPoint) const {
    UICanvas* cv = canvas();
    if (!cv) return false;
    UICanvas& root = cv->rootCanvas();
    Transform2D toScreen = root.LocalToScreen() * UICanvas::ElementToCanvas(transform(), root.transform());
    // The point is brought into the element's own units instead of being tested against
    // screenRect, whose outer box would accept points beside a rotated element. Edges count as
    // inside.
    Vector2 local = toScreen.Inverse().Apply(screenPoint);
    Rect r = rect();
    return local.x >= r.x && local.x <= r.x + r.width && local.y >= r.y && local.y <= r.y + r.height;
}

}  // namespace engine
