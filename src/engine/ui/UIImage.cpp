/*
 * Draws a look inside a UI rectangle and decides which screen points hit it. LayoutFor is the
 * centre of both: it turns the rectangle, image type and fill settings into a layout in look
 * units, plus the transform from there to the element's local units. DrawGraphic applies that
 * transform forwards to reach pixels, and HitTest inverts it to find the point in the look, so a
 * change to it moves picture and hits together.
 */
#include "engine/ui/UIImage.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/render/Mesh.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UICanvas.h"

namespace engine {
namespace {

// Look units to canvas units: one picture pixel is one canvas unit.
float PixelsPerUnit(const Look& l) {
    // Falls back to 100 without a picture or with a density of zero or less, so callers can divide
    // by the result.
    return l.picture && l.picture->pixelsPerUnit > 0 ? l.picture->pixelsPerUnit : 100.0f;
}

// Even-odd test of a point against a closed outline.
bool InsidePolygon(const std::vector<Vector2>& poly, Vector2 p) {
    bool in = false;
    // An empty outline makes j wrap round, but the loop then never runs and the result is false.
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const Vector2 &a = poly[i], &b = poly[j];
        // Counts the edges crossed to the right of the point. Only edges with ends on different
        // sides of p.y pass the first test, so the division never meets a level edge. For a square
        // from (0, 0) to (2, 2) and the point (1, 1), only the edge at x = 2 flips the flag:
        // inside.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}

}  // namespace

bool UIImage::SetLook(std::string_view name) { return posed_.SetLook(name); }

void UIImage::SetLook(std::shared_ptr<const Look> look) { posed_.SetLook(std::move(look)); }

bool UIImage::SetPicture(std::string_view path) {
    auto look = world().Singleton<LookLibrary>().FindPicture(path);
    // A path that is not found clears the previous look as well. The pointer is copied, not moved,
    // because the return value still tests it.
    posed_.SetLook(look);
    return look != nullptr;
}

void UIImage::SetFillAmount(float a) { fillAmount_ = Mathf::Clamp01(a); }

Vector2 UIImage::nativeSize() const {
    const Look* l = look();
    if (!l) return {};
    Rect r = LookRect(*l);
    return Vector2{r.width, r.height} * PixelsPerUnit(*l);
}

void UIImage::SetNativeSize() {
    // Without a look the size would be zero, so the rectangle is left alone.
    if (look()) rectTransform().SetSize(nativeSize());
}

LookLayout UIImage::LayoutFor(Vector2 size, Transform2D& lookToLocal) const {
    LookLayout layout;
    const Look* l = look();
    lookToLocal = {};
    if (!l) return layout;
    float ppu = PixelsPerUnit(*l);
    // Keeps the corner of the element's rectangle; only the size comes from the caller.
    Rect r = rectTransform().rect();
    r.width = size.x;
    r.height = size.y;
    if (preserveAspect && (type_ == ImageType::Simple || type_ == ImageType::Filled)) {
        // The largest box of the look's shape inside the rectangle, centred.
        Vector2 native = nativeSize();
        if (native.x > 0 && native.y > 0 && r.width > 0 && r.height > 0) {
            // The smaller ratio makes both sides fit. A 50 by 50 look in a 200 by 100 rectangle
            // gets k = 2, so it is drawn 100 by 100 and shifted right by 50.
            float k = std::min(r.width / native.x, r.height / native.y);
            Vector2 fit = native * k;
            r.x += (r.width - fit.x) * 0.5f;
            r.y += (r.height - fit.y) * 0.5f;
            r.width = fit.x;
            r.height = fit.y;
        }
    }
    // Indexed by the ImageType value, so the entries must follow the order of that enum.
    static const LookDrawMode kModes[] = {LookDrawMode::Simple, LookDrawMode::Sliced, LookDrawMode::Tiled,
                                         LookDrawMode::Filled};
    layout.mode = kModes[int(type_)];
    // A size of zero would mean "native" to the layout: keep it just above.
    layout.size = {std::max(r.width / ppu, 1e-6f), std::max(r.height / ppu, 1e-6f)};
    if (type_ == ImageType::Filled) {
        layout.fillMethod = fillMethod;
        layout.fillOrigin = fillOrigin;
        layout.fillAmount = fillAmount_;
    }
    Rect laid = LayoutRect(*l, layout);
    // Read from right to left: the laid-out look's corner goes to the origin, look units become
    // canvas units, and the result moves to the rectangle's corner.
    lookToLocal = Transform2D::Translate({r.x, r.y}) * Transform2D::Scale({ppu, ppu}) *
                  Transform2D::Translate({-laid.x, -laid.y});
    return layout;
}

void UIImage::DrawGraphic(UIDrawArgs& args) {
    const Look* l = look();
    if (!l) return;
    Rect r = rectTransform().rect();
    if (r.width <= 0 || r.height <= 0) return;
    if (type_ == ImageType::Filled && fillAmount_ <= 0) return;
    Transform2D lookToLocal;
    LookLayout layout = LayoutFor({r.width, r.height}, lookToLocal);
    Color c = color();
    c.a *= args.groupAlpha;
    if (c.a <= 0) return;
    posed_.Draw(args.ctx, args.toPixels * lookToLocal, layout, c, nullptr);
    // A look's label belongs to its picture (a button glyph's letter), as on a LookRenderer.
    if (l->label && !l->label->text.empty()) {
        TextStyle st;
        st.size = l->label->size;
        st.color = l->label->color;
        args.ctx.DrawText(l->label->text, st, args.toPixels * lookToLocal * Transform2D::Translate(l->label->offset), c,
                          true);
    }
}

bool UIImage::HitTest(Vector2 p) {
    if (!UIGraphic::HitTest(p)) return false;
    if (alphaHitTestMinimumThreshold <= 0) return true;
    const Look* l = look();
    UICanvas* cv = canvas();
    if (!l || !cv) return false;
    // The screen point in the look's own units, through the image's layout.
    UICanvas& root = cv->rootCanvas();
    // Goes through the root canvas, whose mapping to the screen also holds for the canvases nested
    // in it.
    Transform2D toScreen = root.LocalToScreen() * UICanvas::ElementToCanvas(transform(), root.transform());
    Rect r = rectTransform().rect();
    Transform2D lookToLocal;
    LookLayout layout = LayoutFor({r.width, r.height}, lookToLocal);
    Vector2 laid = (toScreen * lookToLocal).Inverse().Apply(p), at;
    if (!LayoutToLook(*l, layout, laid, at)) return false;
    // The top-most shape under the point gives the alpha.
    std::vector<PlacedShape> shapes = posed_.Placed(*l);
    // Walks backwards because later shapes are drawn over earlier ones.
    for (auto it = shapes.rbegin(); it != shapes.rend(); ++it) {
        const Shape& s = *it->shape;
        if (!s.visible || !s.filled || s.kind == ShapeKind::Line) continue;
        if (!InsidePolygon(Tessellate::PlacedOutline(s, it->place, kExtentPixelsPerUnit), at)) continue;
        // The first shape found decides alone, even if an opaque one lies beneath. Fill 0.5, tint
        // 1 and colour alpha 0.8 give 0.4, a miss at a threshold of 0.5. Group alpha plays no
        // part.
        return s.fill.a * it->tint.a * color().a >= alphaHitTestMinimumThreshold;
    }
    return false;
}

}  // namespace engine
