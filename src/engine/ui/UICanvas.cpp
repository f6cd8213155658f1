#include "engine/ui/UICanvas.h"

#include <algorithm>
#include <unordered_map>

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

std::vector<UICanvas*> UICanvas::ScreenCanvasesInDrawOrder(World& world) {
    std::vector<UICanvas*> out;
    for (Renderer* r : world.Singleton<RenderSystem>().DrawOrder(RenderSpace::Screen))
        if (auto* c = dynamic_cast<UICanvas*>(r); c && c->drawsItself()) out.push_back(c);
    return out;
}

namespace {
// Lays out every root canvas of `list`; `walk`: every rectangle is looked at
// as well (placing is otherwise done as rectangles change).
void LayOutCanvases(World& world, const std::vector<Ref<UICanvas>>& list, bool walk);
}  // namespace

// The world's canvases and its once-a-frame layout pass: after the frame's
// updates (a LateUpdate hook), and again as drawing starts when the screen
// changed since (the target reports its size just before it draws).
class CanvasUpdater {
public:
    explicit CanvasUpdater(World& world) : world_(world) {
        hook_ = world.AddHook(FramePhase::LateUpdate, [this] { Pass(); });
        draw_ = world.Singleton<RenderSystem>().beforeDraw.Connect([this] {
            RenderSystem& rs = world_.Singleton<RenderSystem>();
            if (rs.screenSize() != screen_ || rs.pixelRatio() != ratio_) Pass();
        });
    }
    ~CanvasUpdater() {
        world_.RemoveHook(FramePhase::LateUpdate, hook_);
        if (RenderSystem* rs = world_.FindSingleton<RenderSystem>()) rs->beforeDraw.Disconnect(draw_);
    }
    CanvasUpdater(const CanvasUpdater&) = delete;
    CanvasUpdater& operator=(const CanvasUpdater&) = delete;

    void Add(UICanvas& c) {
        for (const auto& r : canvases_)
            if (r.get() == &c) return;
        canvases_.emplace_back(&c);
    }
    void Pass(bool walk = false) {
        RenderSystem& rs = world_.Singleton<RenderSystem>();
        screen_ = rs.screenSize();
        ratio_ = rs.pixelRatio();
        canvases_.erase(std::remove_if(canvases_.begin(), canvases_.end(), [](const Ref<UICanvas>& r) { return !r; }),
                        canvases_.end());
        std::vector<Ref<UICanvas>> list = canvases_;  // layout may make canvases
        LayOutCanvases(world_, list, walk);
    }

private:
    World& world_;
    ConnectionId hook_ = 0, draw_ = 0;
    std::vector<Ref<UICanvas>> canvases_;
    Vector2 screen_;
    float ratio_ = 0;
};

void UICanvas::ForceUpdateCanvases(World& world) {
    WorldScope scope(world);
    world.Singleton<CanvasUpdater>().Pass(true);
}

namespace {

template <class T>
void ComponentsOf(GameObject& go, std::vector<T*>& out) {
    out.clear();
    go.GetComponents<T>(out);
}

bool On(Component* c) {
    return c->enabled();
}

// The groups' wishes on an axis, of one element.
void CalculateInputs(GameObject& go, int axis) {
    std::vector<LayoutGroup*> groups;
    ComponentsOf(go, groups);
    for (LayoutGroup* g : groups)
        if (On(g)) g->CalculateLayoutInput(axis);
}

// An element's fitters size it, then its groups place its children.
void SetLayouts(GameObject& go, int axis) {
    if (!RectTransform::Of(go)) return;
    std::vector<ILayoutController*> controllers;
    ComponentsOf(go, controllers);
    auto run = [&](bool groups) {
        for (ILayoutController* lc : controllers) {
            auto* comp = dynamic_cast<Component*>(lc);
            if (!comp || !On(comp) || (dynamic_cast<LayoutGroup*>(lc) != nullptr) != groups) continue;
            if (axis == 0) lc->SetLayoutHorizontal();
            else lc->SetLayoutVertical();
        }
    };
    run(false);
    run(true);
}

// An active element with layout components below `top` (or `top` itself),
// and the sibling indices that lead to it from `top`.
struct LayoutNode {
    GameObject* go;
    std::vector<size_t> path;
};

// The path of sibling indices from `top` down to `t` (below it).
std::vector<size_t> PathFrom(const Transform& top, Transform* t) {
    std::vector<size_t> path;
    for (; t && t != &top; t = t->parent()) {
        const std::vector<Transform*>& sib = t->parent()->children();
        path.push_back(size_t(std::find(sib.begin(), sib.end(), t) - sib.begin()));
    }
    std::reverse(path.begin(), path.end());
    return path;
}

void SortDown(std::vector<LayoutNode>& nodes) {
    std::sort(nodes.begin(), nodes.end(), [](const LayoutNode& a, const LayoutNode& b) { return a.path < b.path; });
    nodes.erase(std::unique(nodes.begin(), nodes.end(), [](const LayoutNode& a, const LayoutNode& b) { return a.go == b.go; }),
                nodes.end());
}

// The world's active elements with layout groups or fitters in `top`'s
// tree, parents before children and siblings in order: the order of a walk
// down the tree, without walking the elements that have none.
std::vector<LayoutNode> LayoutNodes(World& world, Transform& top) {
    std::vector<LayoutNode> nodes;
    for (Component* c : world.Singleton<LayoutControllers>().all()) {
        GameObject& go = c->gameObject();
        if (!go.activeInHierarchy()) continue;
        if (!go.transform().IsChildOf(top)) continue;  // in another tree
        nodes.push_back({&go, PathFrom(top, &go.transform())});
    }
    SortDown(nodes);
    return nodes;
}

// The canvas's scaler and size, then its layout groups and fitters (`down`:
// LayoutNodes' order); `walk` looks at every rectangle of the tree after.
void LayOut(UICanvas& canvas, const std::vector<LayoutNode>& down, bool walk) {
    World& world = canvas.world();
    RectTransform& rt = RectTransform::Ensure(canvas.gameObject());
    if (canvas.isRootCanvas() && canvas.renderMode() == CanvasRenderMode::ScreenSpace) {
        if (CanvasScaler* scaler = canvas.GetComponent<CanvasScaler>(); scaler && scaler->enabled()) scaler->Apply();
        rt.SetSizeDelta(world.Singleton<RenderSystem>().screenSize() / canvas.scaleFactor());
    }
    // Per axis the wishes are gathered from the leaves up, then sizes set from the root down.
    std::vector<LayoutNode> up = down;  // children first, siblings in order
    std::stable_sort(up.begin(), up.end(), [](const LayoutNode& a, const LayoutNode& b) {
        auto [ia, ib] = std::mismatch(a.path.begin(), a.path.end(), b.path.begin(), b.path.end());
        if (ia != a.path.end() && ib != b.path.end()) return *ia < *ib;
        return ia != a.path.end();  // `a` lies below `b`
    });
    for (int axis = 0; axis < 2; ++axis) {
        for (const LayoutNode& n : up) CalculateInputs(*n.go, axis);
        for (const LayoutNode& n : down) SetLayouts(*n.go, axis);
    }
    if (walk) rt.Apply();
}

// One look through the world's layout components finds the canvases that
// have any: the many that have none (a damage number each) cost their scaler
// and size only.
void LayOutCanvases(World& world, const std::vector<Ref<UICanvas>>& list, bool walk) {
    WorldScope scope(world);
    std::unordered_map<const Transform*, std::vector<LayoutNode>> byRoot;
    for (Component* c : world.Singleton<LayoutControllers>().all()) {
        GameObject& go = c->gameObject();
        if (!go.activeInHierarchy()) continue;
        UICanvas* in = UICanvas::Of(go.transform());
        if (!in) continue;
        const Transform& top = in->rootCanvas().transform();
        byRoot[&top].push_back({&go, PathFrom(top, &go.transform())});
    }
    for (auto& entry : byRoot) SortDown(entry.second);
    static const std::vector<LayoutNode> none;
    for (const auto& r : list) {
        UICanvas* c = r.get();
        if (!c || !c->gameObject().activeInHierarchy() || !c->isRootCanvas()) continue;
        auto it = byRoot.find(&c->transform());
        LayOut(*c, it == byRoot.end() ? none : it->second, walk);
    }
}

}  // namespace

void UICanvas::UpdateLayout() {
    WorldScope scope(world());
    LayOut(*this, LayoutNodes(world(), transform()), true);
}

Bounds UICanvas::bounds() {
    RectTransform& rt = RectTransform::Ensure(gameObject());
    if (rootCanvas().renderMode() == CanvasRenderMode::ScreenSpace) {
        Rect r = rt.screenRect();  // screen points, as screen-space renderers report
        return Bounds::MinMax({r.x, r.y, 0}, {r.x + r.width, r.y + r.height, 0});
    }
    Vector3 c[4];
    rt.GetWorldCorners(c);
    Vector3 lo = c[0], hi = c[0];
    for (const Vector3& p : c) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    return Bounds::MinMax(lo, hi);
}

namespace {

// Draws a canvas's branch in hierarchy order, clipping to the masks on the way.
struct CanvasDrawer {
    DrawContext& ctx;
    UICanvas& drawer;
    const Transform& root;  // the top canvas: its frame is what `frame` maps
    Transform2D frame;      // the top canvas's local units to pixels

    Transform2D ToPixels(const Transform& t) const { return frame * UICanvas::ElementToCanvas(t, root); }

    // Clips to a mask's rectangle (the pixel box around it).
    bool PushMask(GameObject& go) {
        RectMask* m = go.GetComponent<RectMask>();
        RectTransform* rt = RectTransform::Of(go);
        if (!m || !m->enabled() || !rt) return false;
        Transform2D px = ToPixels(go.transform());
        Rect r = rt->rect();
        Vector2 c[4] = {px.Apply({r.x, r.y}), px.Apply({r.x + r.width, r.y}), px.Apply({r.x, r.y + r.height}),
                        px.Apply({r.x + r.width, r.y + r.height})};
        Vector2 lo = c[0], hi = c[0];
        for (Vector2 p : c) {
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
        }
        ctx.PushClip({lo.x, lo.y, hi.x - lo.x, hi.y - lo.y});
        return true;
    }

    // `alpha`: the canvas groups' alpha above `t`.
    void Node(Transform& t, float alpha) {
        GameObject& go = t.gameObject();
        if (!go.activeInHierarchy()) return;
        if (UICanvas* c = go.GetComponent<UICanvas>(); c && c != &drawer && (!c->enabled() || c->drawsItself())) return;
        groups.clear();
        go.GetComponents<CanvasGroup>(groups);
        for (CanvasGroup* g : groups)
            if (g->enabled() && g->ignoreParentGroups) alpha = 1;
        for (CanvasGroup* g : groups)
            if (g->enabled()) alpha *= g->alpha();
        bool masked = PushMask(go);
        graphics.clear();
        go.GetComponents<UIGraphic>(graphics);
        for (UIGraphic* g : graphics) {
            if (!g->enabled() || alpha <= 0) continue;
            UIDrawArgs args{ctx, ToPixels(t), alpha};
            g->DrawGraphic(args);
        }
        // Below a group of alpha 0 only a group that ignores its parents shows.
        for (Transform* ch : t.children()) Node(*ch, alpha);
        if (masked) ctx.PopClip();
    }

    // Scratch lists, reused from node to node (read before recursing).
    std::vector<CanvasGroup*> groups;
    std::vector<UIGraphic*> graphics;
};

}  // namespace

void UICanvas::Draw(DrawContext& ctx) {
    if (!drawsItself() || !ctx.drawing()) return;
    UICanvas& root = rootCanvas();
    Transform2D frame = ctx.view() * (root.renderMode() == CanvasRenderMode::WorldSpace
                                          ? Transform2D::FromAffine(root.transform().localToWorldMatrix())
                                          : root.LocalToScreen());
    CanvasDrawer d{ctx, *this, root.transform(), frame, {}, {}};
    // A nested canvas that sorts on its own is still inside the masks above it.
    std::vector<GameObject*> above;
    for (Transform* p = transform().parent(); p; p = p->parent()) above.push_back(&p->gameObject());
    int pushed = 0;
    for (auto it = above.rbegin(); it != above.rend(); ++it) pushed += d.PushMask(**it) ? 1 : 0;
    Transform* parent = transform().parent();
    d.Node(transform(), parent ? CanvasGroup::CombinedAlpha(*parent) : 1.0f);
    while (pushed-- > 0) ctx.PopClip();
}

void UICanvas::Awake() { world().Singleton<CanvasUpdater>().Add(*this); }

void UICanvas::OnRendererEnable() {
    RectTransform::Ensure(gameObject());
    world().Singleton<CanvasUpdater>().Add(*this);
}

}  // namespace engine
