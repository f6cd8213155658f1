#pragma once
// Automatic layout: groups that place their children in a row, a column or
// a grid; elements that say what size they want; fitters that size an
// element to what its content wants.
//
// The layout pass runs once a frame (after updates, before drawing) and on
// UICanvas::ForceUpdateCanvases: widths first, then heights. For each axis
// the sizes elements want are gathered from the leaves up, then groups and
// fitters set their children's rectangles from the root down. Inactive
// children, and children whose LayoutElement ignores layout, take no place.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentRoster.h"
#include "engine/core/Math.h"

namespace engine {

class RectTransform;
class Transform;
enum class RectAxis;

// Where a block sits in a rectangle (texts, layout groups' children).
enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};
// The anchor's fractions of a rectangle: x from the left, y from the bottom.
Vector2 AnchorFraction(TextAnchor a);
// The same anchor with left and right swapped.
TextAnchor FlipHorizontal(TextAnchor a);

// What an element wants of its size on each axis, in canvas units. Flexible
// sizes share out the space left over; -1 says nothing (a LayoutElement's
// own -1 leaves the value to the element's other components).
class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual float minWidth() const = 0;
    virtual float preferredWidth() const = 0;
    virtual float flexibleWidth() const = 0;
    virtual float minHeight() const = 0;
    virtual float preferredHeight() const = 0;
    virtual float flexibleHeight() const = 0;
    // Lower priority values are overridden by higher ones (LayoutElement: 1).
    virtual int layoutPriority() const { return 0; }
};

// Sizes one element's children (groups) or the element itself (fitters).
class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
};

// The combined wishes of an element's enabled ILayoutElement components.
namespace LayoutUtility {
float GetMinSize(const RectTransform& rt, int axis);        // 0 horizontal, 1 vertical
float GetPreferredSize(const RectTransform& rt, int axis);  // never below the minimum
float GetFlexibleSize(const RectTransform& rt, int axis);   // 0 when none says
bool IgnoresLayout(const RectTransform& rt);
}  // namespace LayoutUtility

// The world's layout groups and fitters, so the layout pass visits only
// the elements that carry one.
class LayoutControllers : public ComponentRoster<Component> {};

// Left, right, top, bottom.
struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
    bool operator==(const RectOffset&) const = default;
};

// Overrides the sizes an element's other components want.
class LayoutElement : public Component, public ILayoutElement {
public:
    // Takes no place in its parent's group.
    bool ignoreLayout = false;
    // -1: left to the element's other components.
    float minWidthValue = -1, minHeightValue = -1;
    float preferredWidthValue = -1, preferredHeightValue = -1;
    float flexibleWidthValue = -1, flexibleHeightValue = -1;

    float minWidth() const override { return minWidthValue; }
    float preferredWidth() const override { return preferredWidthValue; }
    float flexibleWidth() const override { return flexibleWidthValue; }
    float minHeight() const override { return minHeightValue; }
    float preferredHeight() const override { return preferredHeightValue; }
    float flexibleHeight() const override { return flexibleHeightValue; }
    int layoutPriority() const override { return 1; }
};

// The base of the groups: padding inside the element, where the children's
// block sits when smaller than the element, and the children that count.
class LayoutGroup : public Component, public ILayoutElement, public ILayoutController {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // The children that take a place: active, with a RectTransform, not
    // ignoring layout; in sibling order.
    std::vector<RectTransform*> RectChildren() const;

    // Filled by CalculateLayoutInput for each axis.
    float minWidth() const override { return total_[0].min; }
    float preferredWidth() const override { return total_[0].preferred; }
    float flexibleWidth() const override { return total_[0].flexible; }
    float minHeight() const override { return total_[1].min; }
    float preferredHeight() const override { return total_[1].preferred; }
    float flexibleHeight() const override { return total_[1].flexible; }

    // Gathers the children's wishes on an axis (children first).
    virtual void CalculateLayoutInput(int axis) = 0;

    void Awake() override;
    void OnDestroy() override;

protected:
    struct Totals {
        float min = 0, preferred = 0, flexible = 0;
    };
    void SetTotals(int axis, float min, float preferred, float flexible) { total_[axis] = {min, preferred, flexible}; }
    // Where a block of `size` starts on an axis inside the padded rectangle
    // (distance from the start edge: left, or top for the vertical axis).
    float StartOffset(int axis, float requiredSpace) const;
    // Places a child on an axis: position from the start edge (left / top)
    // and size (negative: keep its own).
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size = -1);

private:
    Totals total_[2];
};

// Children in a row (horizontal) or a column (vertical).
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    // The group sets its children's widths / heights from their layout sizes.
    bool childControlWidth = true;
    bool childControlHeight = true;
    // Children stretch to share out the space left over.
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    // The children go from the end (right, or bottom) to the start.
    bool reverseArrangement = false;

protected:
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    void CalculateLayoutInput(int axis) override { CalcAlongAxis(axis, false); }
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, false); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1, false); }
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    void CalculateLayoutInput(int axis) override { CalcAlongAxis(axis, true); }
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, true); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1, true); }
};

// Children in cells of one size, filling rows (or columns) from a corner.
class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vector2 cellSize{100, 100};
    Vector2 spacing;
    Corner startCorner = Corner::UpperLeft;
    // Horizontal: fill a row, then the next; vertical: columns.
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void CalculateLayoutInput(int axis) override;
    void SetLayoutHorizontal() override { SetCells(0); }
    void SetLayoutVertical() override { SetCells(1); }

    // Columns and rows for `count` children in the group's present width.
    Vector2Int CellCount(int count) const;

private:
    void SetCells(int axis);
};

// Sizes its own element to what its content wants on each axis.
class ContentSizeFitter : public Component, public ILayoutController {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void SetLayoutHorizontal() override { Fit(0); }
    void SetLayoutVertical() override { Fit(1); }

    void Awake() override;
    void OnDestroy() override;

private:
    void Fit(int axis);
};

}  // namespace engine
