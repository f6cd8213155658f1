#pragma once
// The rectangle of a UI element, placed inside its parent's rectangle.
//
// Units: canvas units, y up (as world units), so an anchor or pivot of
// (0,0) is the lower left corner and (1,1) the upper right. Screen points
// (screenRect, ContainsScreenPoint) go down from the top left, as the screen
// space of engine/render/Renderer.h.
//
// The anchors are fractions of the parent's rectangle; the element's
// corners sit at the anchors, moved by anchoredPosition (the pivot's offset
// from the anchors' reference point) and grown by sizeDelta. Scale and
// rotation stay the Transform's. The result is written into the Transform
// as its local position (canvas units, the parent's pivot at the origin),
// so followers and transform tweens keep working; it is written when the
// rectangle's settings or the parent's rectangle change, not every frame.
//
// Placing is done at once: a change of a setting places the element, and its
// children only when its own rectangle (not just its place) changed; a new
// parent places it too. The once-a-frame layout pass walks no rectangle
// that did not change.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class GameObject;
class UICanvas;

enum class RectAxis { Horizontal, Vertical };

class RectTransform : public Component {
public:
    RectTransform() = default;
    // A copy keeps the settings and is placed anew, children and all.
    RectTransform(const RectTransform& o);

    Vector2 anchorMin() const { return anchorMin_; }
    void SetAnchorMin(Vector2 v);
    Vector2 anchorMax() const { return anchorMax_; }
    void SetAnchorMax(Vector2 v);
    // Both anchors at once (one change, one layout).
    void SetAnchors(Vector2 min, Vector2 max);
    Vector2 pivot() const { return pivot_; }
    void SetPivot(Vector2 v);
    Vector2 anchoredPosition() const { return anchoredPosition_; }
    void SetAnchoredPosition(Vector2 v);
    Vector2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vector2 v);
    // Sets the size along one axis, keeping the anchors: sizeDelta takes
    // whatever the anchors do not give.
    void SetSizeWithCurrentAnchors(RectAxis axis, float size);
    void SetSize(Vector2 size) {
        SetSizeWithCurrentAnchors(RectAxis::Horizontal, size.x);
        SetSizeWithCurrentAnchors(RectAxis::Vertical, size.y);
    }

    // The rectangle in its own local units, relative to its pivot.
    Rect rect() const;
    // The rectangle it would have inside a parent rectangle `parentRect`
    // (rect() is this with the parent's rect(), {} without a parent
    // rectangle): for walks down the tree that already know the parent's.
    Rect RectWithin(const Rect& parentRect) const;
    float width() const { return rect().width; }
    float height() const { return rect().height; }
    // In its canvas's units, from the canvas's lower left corner: the box
    // around its corners (rotated or scaled elements give their outer box).
    Rect canvasRect() const;
    // On screen, in points, y down (the box around the corners); for a
    // world-space canvas, through the main camera.
    Rect screenRect() const;
    // Lower left, upper left, upper right, lower right, in world space (for a
    // screen-space canvas, "world" is the canvas object's frame: the canvas
    // units placed by the canvas's own Transform).
    void GetWorldCorners(Vector3 out[4]) const;
    // The nearest canvas up the tree (this object's own included); nullptr
    // outside any canvas.
    UICanvas* canvas() const;
    // Inside the rectangle as drawn (rotation and scale included).
    bool ContainsScreenPoint(Vector2 screenPoint) const;

    // The element's RectTransform, nullptr when it has none (adds none).
    static RectTransform* Of(GameObject& go);
    // The element's RectTransform, added when missing.
    static RectTransform& Ensure(GameObject& go);

    // Writes the rectangle into the Transform now when it is stale, and
    // then into every child's below that is stale (ForceUpdateCanvases
    // calls it; code may too).
    void Apply();
    // Places this element again now, and its children when its rectangle changed.
    void MarkDirty();
    // Places it when its parent's rectangle is not the one it was placed in
    // (a new parent), and its children when its rectangle changed.
    void ApplyChanged();

    void Awake() override;
    void OnEnable() override;

private:
    friend class UICanvas;
    // The parent's rectangle in the parent's local units; for the canvas
    // itself (or an element outside one), its own size about its pivot.
    Rect ParentRect() const;
    // `parent` and its rectangle `pr` ({} without one), known by the caller.
    void Place(RectTransform* parent, const Rect& pr);
    // `all`: every child below is looked at; otherwise only when this
    // element's rectangle is not the one its children were placed in.
    void ApplyWithin(RectTransform* parent, const Rect& pr, bool all);

    Vector2 anchorMin_{0.5f, 0.5f}, anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 anchoredPosition_;
    Vector2 sizeDelta_{100, 100};
    // What Place last worked from: a change of it means placing again.
    bool dirty_ = true;
    Rect placedParent_{};
    Vector2 placedPosition_;
    // The rectangle the children were last placed in.
    bool childrenPlaced_ = false;
    Rect placedRect_{};
};

}  // namespace engine
