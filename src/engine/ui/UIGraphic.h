#pragma once
// The base of what a canvas draws (UIImage, UIText): a colour, an alpha and a
// raycast-target flag, on an element with a RectTransform. Graphics are no
// renderers of their own: their canvas draws them in hierarchy order.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace engine {

class DrawContext;
class RectTransform;
class UICanvas;

// What a canvas hands a graphic to draw itself with.
struct UIDrawArgs {
    DrawContext& ctx;
    // The element's local units (canvas units, y up, its pivot at the
    // origin) to pixels of the target.
    Transform2D toPixels;
    // The canvas groups' combined alpha, to multiply the graphic's colour by.
    float groupAlpha = 1;
};

class UIGraphic : public Component {
public:
    UIGraphic() = default;
    UIGraphic(const UIGraphic&) = default;

    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    float alpha() const { return color_.a; }
    void SetAlpha(float a) { color_.a = a; }
    // Off: the pointer goes through it (the event system checks it).
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool on) { raycastTarget_ = on; }

    // Added with the graphic when the element has none.
    RectTransform& rectTransform() const;
    UICanvas* canvas() const;

    // Whether a screen point falls on the graphic: inside its rectangle,
    // inside every RectMask up the tree and, where it has a threshold, over
    // it in alpha. Raycast targets and canvas groups are the event system's
    // to check.
    virtual bool HitTest(Vector2 screenPoint);

    // Draws the graphic; called by its canvas, once a frame while it is
    // active and enabled and its canvas draws.
    virtual void DrawGraphic(UIDrawArgs& args) = 0;

    void Awake() override;

protected:
    // Whether the point is inside every enabled RectMask up the tree.
    bool InsideMasks(Vector2 screenPoint) const;

private:
    Color color_ = Color::white();
    bool raycastTarget_ = true;
};

}  // namespace engine
