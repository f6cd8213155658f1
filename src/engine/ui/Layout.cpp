/*
 * Measures groups and places their children, one axis at a time (0 horizontal, 1 vertical).
 * CalculateLayoutInput stores a group's totals, which LayoutUtility reads back through
 * ILayoutElement, so a group nested in another is measured like a leaf. The SetLayout methods then
 * write the children's anchors, sizes and positions from the element's present rectangle; rows and
 * columns also use the stored totals. On each axis, children are therefore measured before their
 * group, and the group before it places them. Widths come before heights because a flexible grid
 * counts its rows from its present width.
 */
#include "engine/ui/Layout.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Relies on the enum running row by row from the top: the remainder is the column, the quotient
// the row. MiddleRight is 5, so x = 2 * 0.5 = 1 and y = 1 - 1 * 0.5 = 0.5.
Vector2 AnchorFraction(TextAnchor a) {
    int i = int(a);
    return {float(i % 3) * 0.5f, 1.0f - float(i / 3) * 0.5f};
}

// Keeps the row and mirrors the column: LowerRight (8) becomes 2 * 3 + (2 - 2) = 6, LowerLeft.
TextAnchor FlipHorizontal(TextAnchor a) {
    int i = int(a);
    return TextAnchor((i / 3) * 3 + (2 - i % 3));
}

namespace {

float Along(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }

void SetAlong(Vector2& v, int axis, float x) {
    if (axis == 0) v.x = x;
    else v.y = x;
}

float SizeOf(const RectTransform& rt, int axis) {
    Rect r = rt.rect();
    return axis == 0 ? r.width : r.height;
}

// Which of the element's wishes to read.
enum class Wish { Min, Preferred, Flexible };

float Read(const ILayoutElement& e, Wish w, int axis) {
    switch (w) {
    case Wish::Min: return axis == 0 ? e.minWidth() : e.minHeight();
    case Wish::Preferred: return axis == 0 ? e.preferredWidth() : e.preferredHeight();
    case Wish::Flexible: return axis == 0 ? e.flexibleWidth() : e.flexibleHeight();
    }
    return -1;
}

// The wish of the highest priority that says anything (negative: nothing);
// among equal priorities the largest.
float Combined(const RectTransform& rt, Wish w, int axis, float fallback) {
    std::vector<ILayoutElement*> elements;
    rt.gameObject().GetComponents<ILayoutElement>(elements);
    int best = INT_MIN;
    float value = fallback;
    for (ILayoutElement* e : elements) {
        // ILayoutElement knows nothing of enabling, so the check goes through the object's
        // Component side.
        auto* c = dynamic_cast<Component*>(e);
        if (c && !c->enabled()) continue;
        float v = Read(*e, w, axis);
        // Skipped before priorities are compared, so a silent component hides nothing: a
        // LayoutElement at -1 leaves a group's 120 standing, while one at 80 replaces it, being of
        // higher priority.
        if (v < 0) continue;
        int p = e->layoutPriority();
        if (p > best) {
            best = p;
            value = v;
        } else if (p == best) {
            value = std::max(value, v);
        }
    }
    return value;
}

}  // namespace

namespace LayoutUtility {

float GetMinSize(const RectTransform& rt, int axis) { return Combined(rt, Wish::Min, axis, 0); }

float GetPreferredSize(const RectTransform& rt, int axis) {
    // A minimum of 50 with a preferred size of 30 gives 50. The group code relies on this order of
    // the two when it clamps and interpolates between them.
    return std::max(GetMinSize(rt, axis), Combined(rt, Wish::Preferred, axis, 0));
}

float GetFlexibleSize(const RectTransform& rt, int axis) { return Combined(rt, Wish::Flexible, axis, 0); }

bool IgnoresLayout(const RectTransform& rt) {
    std::vector<LayoutElement*> es;
    rt.gameObject().GetComponents<LayoutElement>(es);
    for (LayoutElement* e : es)
        if (e->enabled() && e->ignoreLayout) return true;
    return false;
}

}  // namespace LayoutUtility

// Registration lasts from Awake to OnDestroy, so disabling a group or fitter does not take it off
// the roster.
void LayoutGroup::Awake() { world().Singleton<LayoutControllers>().Add(*this); }
void LayoutGroup::OnDestroy() { world().Singleton<LayoutControllers>().Remove(*this); }
void ContentSizeFitter::Awake() { world().Singleton<LayoutControllers>().Add(*this); }
void ContentSizeFitter::OnDestroy() { world().Singleton<LayoutControllers>().Remove(*this); }

std::vector<RectTransform*> LayoutGroup::RectChildren() const {
    std::vector<RectTransform*> out;
    for (Transform* c : transform().children()) {
        GameObject& go = c->gameObject();
        if (!go.activeInHierarchy()) continue;
        RectTransform* rt = RectTransform::Of(go);
        if (rt && !LayoutUtility::IgnoresLayout(*rt)) out.push_back(rt);
    }
    return out;
}

// requiredSpace excludes the padding, which is added here. Width 200, padding 10 left and 30
// right, a centred block of 100: 10 + (200 - 140) * 0.5 = 40. A block too large makes the
// difference negative, so a centred one overflows both ways, while one aligned to the start stays
// at the padding.
float LayoutGroup::StartOffset(int axis, float requiredSpace) const {
    RectTransform* self = RectTransform::Of(gameObject());
    float available = self ? SizeOf(*self, axis) : 0;
    float required = requiredSpace + float(axis == 0 ? padding.horizontal() : padding.vertical());
    Vector2 f = AnchorFraction(childAlignment);
    float alignment = axis == 0 ? f.x : 1.0f - f.y;  // from the left, or from the top
    return float(axis == 0 ? padding.left : padding.top) + (available - required) * alignment;
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
    // Read before the anchors change, since a stretched child's size depends on them.
    if (size < 0) size = SizeOf(child, axis);
    // Anchored at the start edge: the left, or the top.
    Vector2 amin = child.anchorMin(), amax = child.anchorMax();
    SetAlong(amin, axis, axis == 0 ? 0.0f : 1.0f);
    SetAlong(amax, axis, axis == 0 ? 0.0f : 1.0f);
    child.SetAnchors(amin, amax);
    Vector2 delta = child.sizeDelta();
    SetAlong(delta, axis, size);
    child.SetSizeDelta(delta);
    Vector2 p = child.anchoredPosition();
    float pivot = Along(child.pivot(), axis);
    // Turns a distance from the start edge into a pivot position. With y pointing up, distances
    // from the top become negative: pos 10, size 40 and pivot 0.5 give 30 horizontally and -30
    // vertically.
    SetAlong(p, axis, axis == 0 ? pos + size * pivot : -pos - size * (1.0f - pivot));
    child.SetAnchoredPosition(p);
}

namespace {

struct ChildSizes {
    float min, preferred, flexible;
};

// A child the group does not control counts at its present size, which it can neither shrink nor
// grow from; forceExpand still gives it a share of the spare space, as a wider slot around it.
ChildSizes SizesOf(const RectTransform& child, int axis, bool control, bool forceExpand) {
    ChildSizes s;
    if (control) {
        s = {LayoutUtility::GetMinSize(child, axis), LayoutUtility::GetPreferredSize(child, axis),
             LayoutUtility::GetFlexibleSize(child, axis)};
    } else {
        float size = SizeOf(child, axis);
        s = {size, size, 0};
    }
    if (forceExpand) s.flexible = std::max(s.flexible, 1.0f);
    return s;
}

}  // namespace

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    float pad = float(axis == 0 ? padding.horizontal() : padding.vertical());
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float totalMin = pad, totalPreferred = pad, totalFlexible = 0;
    // A row is across on axis 1, a column on axis 0. Across, the largest child decides the totals;
    // along the line, the children add up.
    bool across = isVertical != (axis == 1);  // the axis the children do not line up on
    std::vector<RectTransform*> children = RectChildren();
    for (RectTransform* c : children) {
        ChildSizes s = SizesOf(*c, axis, control, expand);
        if (across) {
            totalMin = std::max(s.min + pad, totalMin);
            totalPreferred = std::max(s.preferred + pad, totalPreferred);
            totalFlexible = std::max(s.flexible, totalFlexible);
        } else {
            totalMin += s.min + spacing;
            totalPreferred += s.preferred + spacing;
            totalFlexible += s.flexible;
        }
    }
    // The loop added a gap after each child, one too many. Three children of 50 with spacing 10
    // and padding 20 make 20 + 180 - 10 = 190.
    if (!across && !children.empty()) {
        totalMin -= spacing;
        totalPreferred -= spacing;
    }
    SetTotals(axis, totalMin, std::max(totalMin, totalPreferred), totalFlexible);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    RectTransform* self = RectTransform::Of(gameObject());
    if (!self) return;
    float size = SizeOf(*self, axis);
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    Vector2 f = AnchorFraction(childAlignment);
    float alignment = axis == 0 ? f.x : 1.0f - f.y;
    bool across = isVertical != (axis == 1);
    std::vector<RectTransform*> children = RectChildren();
    // Only the order turns round; positions still run from the start edge, so the last sibling
    // lands at the left or top.
    if (reverseArrangement) std::reverse(children.begin(), children.end());
    if (across) {
        float inner = size - float(axis == 0 ? padding.horizontal() : padding.vertical());
        for (RectTransform* c : children) {
            ChildSizes s = SizesOf(*c, axis, control, expand);
            // A child fills the inner space if flexible, otherwise stops at its preferred size,
            // and never goes below its minimum. With 180 inside and wishes of 50 and 100, it gets
            // 100, or 180 when flexible. The inner max keeps the upper bound from falling below
            // the lower, which std::clamp requires.
            float required = std::clamp(inner, s.min, s.flexible > 0 ? std::max(size, s.min) : s.preferred);
            float start = StartOffset(axis, required);
            if (control) {
                SetChildAlongAxis(*c, axis, start, required);
            } else {
                float offset = (required - SizeOf(*c, axis)) * alignment;
                SetChildAlongAxis(*c, axis, start + offset);
            }
        }
        return;
    }
    // These are the totals CalculateLayoutInput stored for this axis; stale ones would share out
    // the wrong space.
    const float totalMin = axis == 0 ? minWidth() : minHeight();
    const float totalPreferred = axis == 0 ? preferredWidth() : preferredHeight();
    const float totalFlexible = axis == 0 ? flexibleWidth() : flexibleHeight();
    float pos = float(axis == 0 ? padding.left : padding.top);
    float flexibleShare = 0, minToPreferred = 0;
    float surplus = size - totalPreferred;
    if (surplus > 0) {
        // With nobody to take the surplus, the whole block is aligned instead. The padding comes
        // off the total because StartOffset adds it again.
        if (totalFlexible == 0)
            pos = StartOffset(axis, totalPreferred - float(axis == 0 ? padding.horizontal() : padding.vertical()));
        else
            flexibleShare = surplus / totalFlexible;
    }
    // Below the preferred total, every child gives up the same fraction of its range: size 150
    // between totals 100 and 200 gives 0.5, so a child wishing 40 to 80 gets 60. Below the minimum
    // total the fraction is 0, and the children run past the end. The test avoids dividing by
    // zero.
    if (totalMin != totalPreferred) minToPreferred = Mathf::Clamp01((size - totalMin) / (totalPreferred - totalMin));
    for (RectTransform* c : children) {
        ChildSizes s = SizesOf(*c, axis, control, expand);
        float childSize = Mathf::Lerp(s.min, s.preferred, minToPreferred) + s.flexible * flexibleShare;
        if (control) {
            SetChildAlongAxis(*c, axis, pos, childSize);
        } else {
            float offset = (childSize - SizeOf(*c, axis)) * alignment;
            SetChildAlongAxis(*c, axis, pos + offset);
        }
        // Advances by the slot, not the child's own size, which may be smaller when the group does
        // not control it.
        pos += childSize + spacing;
    }
}

Vector2Int GridLayoutGroup::CellCount(int count) const {
    RectTransform* self = RectTransform::Of(gameObject());
    Rect r = self ? self->rect() : Rect{};
    int x = 1, y = 1;
    int n = std::max(count, 0);
    int fixed = std::max(constraintCount, 1);
    // n cells have n - 1 gaps, hence the extra gap in the space: (320 + 10) / 110 gives 3 columns
    // of 100 with spacing 10. The small addition keeps rounding from losing a cell that just fits.
    // Cells that take no room return INT_MAX, which callers must not add to.
    auto fit = [](float space, float cell, float gap) {
        if (cell + gap <= 0) return INT_MAX;
        return std::max(1, int(std::floor((space + gap + 0.001f) / (cell + gap))));
    };
    if (constraint == Constraint::FixedColumnCount) {
        x = fixed;
        y = n > 0 ? (n + x - 1) / x : 1;
    } else if (constraint == Constraint::FixedRowCount) {
        y = fixed;
        x = n > 0 ? (n + y - 1) / y : 1;
    } else {
        x = fit(r.width - float(padding.horizontal()), cellSize.x, spacing.x);
        y = fit(r.height - float(padding.vertical()), cellSize.y, spacing.y);
    }
    return {x, y};
}

void GridLayoutGroup::CalculateLayoutInput(int axis) {
    int n = int(RectChildren().size());
    int fixed = std::max(constraintCount, 1);
    if (axis == 0) {
        int minColumns = 1, preferredColumns = 1;
        if (constraint == Constraint::FixedColumnCount) {
            minColumns = preferredColumns = fixed;
        } else if (constraint == Constraint::FixedRowCount) {
            minColumns = preferredColumns = n > 0 ? (n + fixed - 1) / fixed : 1;
        } else {
            // Aims at a roughly square grid: 10 children prefer 4 columns, though one column is
            // the least it accepts.
            preferredColumns = std::max(1, int(std::ceil(std::sqrt(float(n)))));
        }
        auto width = [&](int cols) { return float(padding.horizontal()) + (cellSize.x + spacing.x) * float(cols) - spacing.x; };
        SetTotals(0, width(minColumns), width(preferredColumns), 0);
        return;
    }
    int rows = 1;
    if (constraint == Constraint::FixedColumnCount) {
        rows = n > 0 ? (n + fixed - 1) / fixed : 1;
    } else if (constraint == Constraint::FixedRowCount) {
        rows = fixed;
    } else {
        // Uses the width the element has now, so it must already be set for this pass. INT_MAX is
        // caught before the rounding up, which would overflow.
        int columns = CellCount(n).x;
        rows = columns == INT_MAX || n == 0 ? 1 : (n + columns - 1) / columns;
    }
    float h = float(padding.vertical()) + (cellSize.y + spacing.y) * float(rows) - spacing.y;
    SetTotals(1, h, h, 0);
}

// The horizontal pass only sets anchors and widths; positions on both axes wait for the vertical
// pass, when the height that decides the cell count is known.
void GridLayoutGroup::SetCells(int axis) {
    std::vector<RectTransform*> children = RectChildren();
    if (axis == 0) {
        // Widths now, so that what the children hold lays out at its width.
        for (RectTransform* c : children) {
            Vector2 d = c->sizeDelta();
            c->SetAnchors({0, 1}, {0, 1});
            c->SetSizeDelta({cellSize.x, d.y});
        }
        return;
    }
    int n = int(children.size());
    if (n == 0) return;
    Vector2Int count = CellCount(n);
    int perMain, cx, cy;
    if (startAxis == Axis::Horizontal) {
        // Capped at the number of children, so that two children in a grid with room for five
        // columns are aligned as a block two wide.
        perMain = std::clamp(count.x, 1, n);
        cx = perMain;
        cy = std::clamp(count.y, 1, (n + perMain - 1) / perMain);
        // Flexible grids take all the lines they need, even past the element's height.
        if (constraint == Constraint::Flexible) cy = (n + perMain - 1) / perMain;
    } else {
        perMain = std::clamp(count.y, 1, n);
        cy = perMain;
        cx = std::clamp(count.x, 1, (n + perMain - 1) / perMain);
        if (constraint == Constraint::Flexible) cx = (n + perMain - 1) / perMain;
    }
    float needX = float(cx) * cellSize.x + float(cx - 1) * spacing.x;
    float needY = float(cy) * cellSize.y + float(cy - 1) * spacing.y;
    float startX = StartOffset(0, needX), startY = StartOffset(1, needY);
    bool fromRight = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
    bool fromBottom = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;
    for (int i = 0; i < n; ++i) {
        // With three to a row, child 4 goes to column 1, row 1. The corner flips then mirror
        // within the block, so an incomplete line leaves its gap on the side away from the start
        // corner.
        int x = startAxis == Axis::Horizontal ? i % perMain : i / perMain;
        int y = startAxis == Axis::Horizontal ? i / perMain : i % perMain;
        if (fromRight) x = cx - 1 - x;
        if (fromBottom) y = cy - 1 - y;
        SetChildAlongAxis(*children[size_t(i)], 0, startX + (cellSize.x + spacing.x) * float(x), cellSize.x);
        SetChildAlongAxis(*children[size_t(i)], 1, startY + (cellSize.y + spacing.y) * float(y), cellSize.y);
    }
}

// Reads the combined wishes on its own object, including those of a group beside it, so that group
// must be measured first.
void ContentSizeFitter::Fit(int axis) {
    FitMode mode = axis == 0 ? horizontalFit : verticalFit;
    if (mode == FitMode::Unconstrained) return;
    RectTransform* rt = RectTransform::Of(gameObject());
    if (!rt) return;
    float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(*rt, axis) : LayoutUtility::GetPreferredSize(*rt, axis);
    rt->SetSizeWithCurrentAnchors(axis == 0 ? RectAxis::Horizontal : RectAxis::Vertical, size);
}

}  // namespace engine
