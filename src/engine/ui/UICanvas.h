#pragma once
// The root of a UI tree, drawn by the world's RenderSystem as one renderer
// at its sorting layer and order.
//
// A canvas draws the UIGraphics below it in hierarchy order: a parent before
// its children, siblings by sibling index, so later ones are on top
// (Transform::SetAsFirstSibling / SetAsLastSibling change it).
//
// Screen space: the canvas covers the screen; its rectangle is the screen
// size in points divided by scaleFactor (a CanvasScaler on the canvas object
// sets it every layout pass), and canvas units go up from the lower left.
// World space: the canvas's rectangle is its RectTransform's, in canvas
// units placed in the world by its Transform (a panel at scale 0.01).
//
// A nested canvas is drawn inline with its parent canvas, unless it
// overrides sorting: then it is a renderer of its own, with its own sort
// order (in the parent's sorting layer unless it names another).
//
// drawEnabled is the flag that hides the drawing only: the canvas's own
// enabled flag as a Component. Off, nothing of it is drawn or hit, while the
// objects below it, their components, routines and handlers keep running.
//
// Layout: once a frame, after the frame's updates and before drawing, the
// world's canvases are laid out (scalers, layout groups, fitters, rectangles
// written into Transforms); ForceUpdateCanvases does it at once.

#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"

namespace engine {

class Transform;
class UIGraphic;
class World;
class RectTransform;

enum class CanvasRenderMode { ScreenSpace, WorldSpace };

class UICanvas : public Renderer {
public:
    UICanvas();
    UICanvas(const UICanvas&) = default;

    CanvasRenderMode renderMode() const { return renderMode_; }
    void SetRenderMode(CanvasRenderMode mode);
    // The sorting order of the renderer.
    int sortOrder() const { return sortingOrder(); }
    void SetSortOrder(int order) { SetSortingOrder(order); }
    // A nested canvas that overrides sorting draws on its own at its sort
    // order; one that does not is drawn inside its parent canvas.
    bool overrideSorting = false;

    // Screen points per canvas unit (screen space); 1 for world space, whose
    // units the Transform scales.
    float scaleFactor() const { return renderMode_ == CanvasRenderMode::ScreenSpace ? scaleFactor_ : 1.0f; }
    // Set by a CanvasScaler on each layout pass; code may set it without one.
    void SetScaleFactor(float f);

    // Screen points (y down) to canvas units (y up, from the canvas's lower
    // left corner) and back.
    Vector2 ScreenToCanvas(Vector2 screenPoint) const;
    Vector2 CanvasToScreen(Vector2 canvasPoint) const;
    // Units of the canvas object's local frame (its pivot at the origin) to
    // screen points; for a world-space canvas, through the main camera.
    Transform2D LocalToScreen() const;
    // An element's local units to this canvas's local frame.
    static Transform2D ElementToCanvas(const Transform& element, const Transform& canvas);

    bool drawEnabled() const { return enabled(); }
    void SetDrawEnabled(bool on) { SetEnabled(on); }

    // The top-most canvas up the tree (itself for a root): its scale
    // and its mapping to the screen hold for the canvases nested in it.
    UICanvas& rootCanvas();
    bool isRootCanvas() const;
    // The canvas that draws this one's graphics: itself when it is a root or
    // overrides sorting, else the nearest canvas above.
    UICanvas& drawingCanvas();
    bool drawsItself() const;

    // The nearest canvas up the tree from `t` (its own object included).
    static UICanvas* Of(Transform& t);
    static UICanvas* Of(const Transform& t) { return Of(const_cast<Transform&>(t)); }

    // The world's enabled screen-space canvases that draw on their own, in
    // drawing order (later on top): what pointer hits go through, top-most
    // last.
    static std::vector<UICanvas*> ScreenCanvasesInDrawOrder(World& world);

    // Lays out every canvas of the world now.
    static void ForceUpdateCanvases(World& world);
    // Lays out this canvas's tree now.
    void UpdateLayout();

    Bounds bounds() override;
    void Draw(DrawContext& ctx) override;
    void Awake() override;

protected:
    void OnRendererEnable() override;

private:
    CanvasRenderMode renderMode_ = CanvasRenderMode::ScreenSpace;
    float scaleFactor_ = 1;
};

}  // namespace engine
