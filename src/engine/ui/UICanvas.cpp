#include "engine/ui/UICanvas.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIGraphic.h"

namespace engine {

UICanvas::UICanvas() { SetSpace(RenderSpace::Screen); }

void UICanvas::SetRenderMode(CanvasRenderMode mode) {
    renderMode_ = mode;
    SetSpace(mode == CanvasRenderMode::ScreenSpace ? RenderSpace::Screen : RenderSpace::World);
}

void UICanvas::SetScaleFactor(float f) { scaleFactor_ = f > 1e-4f ? f : 1e-4f; }

UICanvas* UICanvas::Of(Transform& t) {
    for (Transform* p = &t; p; p = p->parent())
        if (UICanvas* c = p->gameObject().GetComponent<UICanvas>()) return c;
    return nullptr;
}

UICanvas& UICanvas::rootCanvas() {
    UICanvas* top = this;
    for (Transform* p = transform().parent(); p; p = p->parent())
        if (UICanvas* c = p->gameObject().GetComponent<UICanvas>()) top = c;
    return *top;
}

bool UICanvas::isRootCanvas() const { return &const_cast<UICanvas*>(this)->rootCanvas() == this; }

UICanvas& UICanvas::drawingCanvas() {
    if (overrideSorting) return *this;
    Transform* p = transform().parent();
    UICanvas* above = p ? Of(*p) : nullptr;
    return above ? above->drawingCanvas() : *this;
}

bool UICanvas::drawsItself() const { return &const_cast<UICanvas*>(this)->drawingCanvas() == this; }

Transform2D UICanvas::ElementToCanvas(const Transform& element, const Transform& canvas) {
    return Transform2D::FromAffine(canvas.worldToLocalMatrix() * element.localToWorldMatrix());
}

Transform2D UICanvas::LocalToScreen() const {
    UICanvas& root = const_cast<UICanvas*>(this)->rootCanvas();
    if (&root != this) return root.LocalToScreen() * ElementToCanvas(transform(), root.transform());
    if (renderMode_ == CanvasRenderMode::WorldSpace) {
        Camera* cam = Camera::main();
        Transform2D toWorld = Transform2D::FromAffine(transform().localToWorldMatrix());
        return cam ? cam->WorldToScreen() * toWorld : toWorld;
    }
    // Canvas units up from the lower left to points down from the top left.
    float s = scaleFactor();
    Rect r = RectTransform::Ensure(gameObject()).rect();
    return {s, 0, 0, -s, -s * r.x, s * (r.height + r.y)};
}

Vector2 UICanvas::ScreenToCanvas(Vector2 p) const {
    Rect r = RectTransform::Ensure(gameObject()).rect();
    Vector2 local = LocalToScreen().Inverse().Apply(p);
    return {local.x - r.x, local.y - r.y};
}

Vector2 UICanvas::CanvasToScreen(Vector2 p) const {
    Rect r = RectTransform::Ensure(gameObject()).rect();
    return LocalToScreen().Apply({p.x + r.x, p.y + r.y});
}

namespace {

// Graphics below `t` in drawing order, leaving out branches that another
// canvas draws and disabled canvases.
void Collect(Transform& t, UICanvas& drawer, std::vector<UIGraphic*>& out) {
    GameObject& go = t.gameObject();
    if (!go.activeInHierarchy()) return;
    if (UICanvas* c = go.GetComponent<UICanvas>(); c && c != &drawer) {
        if (!c->enabled() || c->drawsItself()) return;
    }
    std::vector<UIGraphic*> gs;
    go.GetComponents<UIGraphic>(gs);
    for (UIGraphic* g : gs)
        if (g->enabled()) out.push_back(g);
    for (Transform* ch : t.children()) Collect(*ch, drawer, out);
}

}  // namespace

std::vector<UIGraphic*> UICanvas::GraphicsInDrawOrder() {
    std::vector<UIGraphic*> out;
    Collect(transform(), *this, out);
    return out;
}

std::vector<UICanvas*> UICanvas::ScreenCanvasesInDrawOrder(World& world) {
    std::vector<UICanvas*> out;
    for (Renderer* r : world.Singleton<RenderSystem>().DrawOrder(RenderSpace::Screen))
        if (auto* c = dynamic_cast<UICanvas*>(r); c && c->drawsItself()) out.push_back(c);
    return out;
}

void UICanvas::ForceUpdateCanvases(World& /*world*/) {}

void UICanvas::UpdateLayout() {}

Bounds UICanvas::bounds() {
    Vector3 c[4];
    RectTransform::Ensure(gameObject()).GetWorldCorners(c);
    return Bounds::MinMax({std::min(c[0].x, c[2].x), std::min(c[0].y, c[2].y), c[0].z},
                          {std::max(c[0].x, c[2].x), std::max(c[0].y, c[2].y), c[0].z});
}

void UICanvas::Draw(DrawContext& ctx) {
    if (!drawsItself() || !ctx.drawing()) return;
    UICanvas& root = rootCanvas();
    Transform2D frame = ctx.view() * (root.renderMode() == CanvasRenderMode::WorldSpace
                                          ? Transform2D::FromAffine(root.transform().localToWorldMatrix())
                                          : root.LocalToScreen());
    for (UIGraphic* g : GraphicsInDrawOrder()) {
        UIDrawArgs args{ctx, frame * ElementToCanvas(g->transform(), root.transform()),
                        CanvasGroup::CombinedAlpha(g->transform())};
        g->DrawGraphic(args);
    }
}

void UICanvas::OnRendererEnable() { RectTransform::Ensure(gameObject()); }

}  // namespace engine
