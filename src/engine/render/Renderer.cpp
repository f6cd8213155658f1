/*
 * Turns shapes, lines and text into canvas draws in target pixels, and works out the boxes that
 * renderers cover. A renderer's Draw asks the DrawContext for its object's pixel transform and
 * hands it back with local geometry; shapes and lines are first tessellated into one scratch mesh
 * that the next such call reuses. Bounds start from localToWorldMatrix instead of the drawn
 * matrix, so they need neither canvas nor view. Enabling or disabling a renderer updates the
 * world's RenderSystem, then calls the derived hook.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/WholeNumbers.h"
#include "engine/core/World.h"
#include "engine/l10n/Localization.h"
#include "engine/render/Canvas.h"
#include "engine/render/RenderSystem.h"

namespace engine {

Transform2D DrawContext::ToPixels(const Transform& t) const {
    return view_ * Transform2D::FromAffine(t.drawnLocalToWorldMatrix());
}

void DrawContext::DrawMesh(const Mesh& mesh, const Transform2D& toPixels) {
    if (canvas_) canvas_->Draw(mesh, toPixels);
}

void DrawContext::DrawMesh(const PackedMesh& mesh, const Transform2D& toPixels) {
    if (canvas_) canvas_->Draw(mesh, toPixels);
}

void DrawContext::DrawShape(const Shape& shape, const Transform2D& toPixels, Color tint) {
    if (!canvas_) return;
    // The Append functions add to the mesh they are given, so triangles of the last call would be
    // drawn again without this.
    scratch_.Clear();
    Tessellate::AppendShape(shape, {}, tint, toPixels.MeanScale(), scratch_);
    canvas_->Draw(scratch_, toPixels);
}

void DrawContext::DrawLine(const std::vector<Vector2>& points, float width, Color color, const Transform2D& toPixels,
                           bool closed, const Material* material) {
    if (!canvas_) return;
    scratch_.Clear();
    MaterialEffects fx = MaterialEffects::Resolve(material);
    if (fx.plain()) {
        Tessellate::AppendStroke(points, closed, width, color, scratch_);
        canvas_->Draw(scratch_, toPixels);
        return;
    }
    ShapeGeometry g;
    Tessellate::AppendStroke(points, closed, width, color, g.mesh);
    if (fx.glow) g.contours.push_back({points, closed, width});
    // The line's colour already went into the stroke above, so Apply gets white instead of the
    // colour a second time.
    Materials::Apply(g, fx, Color::white(), scratch_);
    canvas_->Draw(scratch_, toPixels);
}

void DrawContext::DrawText(std::string_view text, const TextStyle& style, const Transform2D& toPixels, Color tint) {
    DrawText(text, style, toPixels, tint, space_ == RenderSpace::World);
}

void DrawContext::DrawText(std::string_view text, const TextStyle& style, const Transform2D& toPixels, Color tint,
                           bool yUp) {
    if (!canvas_) return;
    // Mirrored parents (a creature facing left) move the text, never turn it around.
    const Transform2D reading = toPixels * Transform2D::Scale(toPixels.MirrorUndo(yUp));
    canvas_->text().Draw(*canvas_, text, style, reading, tint, yUp);
}

TextCache* DrawContext::text() { return canvas_ ? &canvas_->text() : nullptr; }

void DrawContext::PushClip(const Rect& px) {
    // Whole pixels: a pixel is inside when its centre is.
    int x0 = Mathf::RoundToInt(px.x), y0 = Mathf::RoundToInt(px.y);
    // Edges are rounded, not the width, so rectangles that meet share an edge without gap or
    // overlap. With x 10.4 and width 5.2 the edges become 10 and 16: six pixels, whose centres
    // 10.5 to 15.5 all lie inside.
    int x1 = Mathf::RoundToInt(double(px.x) + px.width), y1 = Mathf::RoundToInt(double(px.y) + px.height);
    if (!clips_.empty()) {
        const SDL_Rect& o = clips_.back();
        x0 = std::max(x0, o.x);
        y0 = std::max(y0, o.y);
        x1 = std::min(x1, o.x + o.w);
        y1 = std::min(y1, o.y + o.h);
    }
    // Rectangles that don't overlap give x1 below x0; the clamp stores an empty clip, and clips
    // nested in it come out empty too.
    clips_.push_back(SDL_Rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)});
    if (canvas_) canvas_->SetClip(&clips_.back());
}

void DrawContext::PopClip() {
    if (clips_.empty()) return;
    clips_.pop_back();
    if (canvas_) canvas_->SetClip(clips_.empty() ? nullptr : &clips_.back());
}

Material& Renderer::material() {
    // Copies once: later calls return the same material until SetSharedMaterial clears the flag,
    // and the next call then copies the new one.
    if (!ownMaterial_ || !material_) {
        material_ = material_ ? std::make_shared<Material>(*material_) : std::make_shared<Material>();
        ownMaterial_ = true;
    }
    return *material_;
}

bool Renderer::SetMaterial(std::string_view name) {
    std::shared_ptr<Material> m = world().Singleton<MaterialLibrary>().Find(name);
    if (!m) return false;
    SetSharedMaterial(std::move(m));
    return true;
}

Bounds Renderer::bounds() { return {transform().position(), {}}; }

Bounds Renderer::BoxAround(const Transform& t, const std::vector<Vector2>& local, float margin) {
    Affine m = t.localToWorldMatrix();
    Transform2D toWorld = Transform2D::FromAffine(m);
    if (local.empty()) return {m.t, {}};
    // The margin is in local units: 0.5 on an object scaled by 2 grows the box by 1 world unit.
    float grow = margin * toWorld.MeanScale();
    Vector2 lo = toWorld.Apply(local[0]), hi = lo;
    for (Vector2 p : local) {
        Vector2 w = toWorld.Apply(p);
        lo = {std::min(lo.x, w.x), std::min(lo.y, w.y)};
        hi = {std::max(hi.x, w.x), std::max(hi.y, w.y)};
    }
    return Bounds::MinMax({lo.x - grow, lo.y - grow, m.t.z}, {hi.x + grow, hi.y + grow, m.t.z});
}

namespace {

std::vector<Vector2> Corners(const Rect& r) {
    return {{r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
}

}  // namespace

void Renderer::OnEnable() {
    // Added before the hook runs; OnDisable likewise removes first, so a derived hook finds the
    // renderer registered on enabling and already gone on disabling.
    world().Singleton<RenderSystem>().Add(*this);
    OnRendererEnable();
}

void Renderer::OnDisable() {
    world().Singleton<RenderSystem>().Remove(*this);
    OnRendererDisable();
}

std::string LookRenderer::label() {
    if (labelSet_) return label_;
    const Look* l = look();
    return l && l->label ? l->label->text : std::string();
}

void LookRenderer::Draw(DrawContext& ctx) {
    const Look* l = look();
    if (!l || !ctx.drawing()) return;
    Transform2D toPixels = ctx.ToPixels(transform());
    posed_.Draw(ctx, toPixels, layout_, color(), sharedMaterial().get());
    std::string text = label();
    // A text from SetLabel needs a label in the look as well, since size, colour and offset come
    // from there.
    if (!text.empty() && l->label) {
        TextStyle st;
        st.size = l->label->size;
        st.color = l->label->color;
        ctx.DrawText(text, st, toPixels * Transform2D::Translate(l->label->offset), color());
    }
}

Bounds LookRenderer::bounds() {
    const Look* l = look();
    if (!l) return Renderer::bounds();
    if (!layout_.identity()) return BoxAround(transform(), Corners(LayoutRect(*l, layout_)), 0);
    std::vector<Vector2> points;
    float margin = 0;
    for (const PlacedShape& p : posed_.Placed(*l)) {
        const Shape& s = *p.shape;
        std::vector<Vector2> outline = Tessellate::PlacedOutline(s, p.place, kExtentPixelsPerUnit);
        points.insert(points.end(), outline.begin(), outline.end());
        float width = s.kind == ShapeKind::Line ? s.lineWidth : s.outlineWidth;
        // A stroke reaches half its width past the outline: width 0.2 at scale 3 gives 0.3. The
        // largest reach is used on all sides, so the box may exceed the shapes.
        margin = std::max(margin, 0.5f * width * (p.place * Transform2D::TRS(s.offset, s.rotation, s.scale)).MeanScale());
    }
    return BoxAround(transform(), points, margin);
}

Bounds TextRenderer::bounds() {
    if (text_.empty() || style_.size <= 0) return Renderer::bounds();
    // Measured at a size the font renders well, then scaled to the style's.
    constexpr float kPixels = 64;
    TextCache& cache = world().Singleton<RenderSystem>().textMetrics();
    Vector2 size = cache.MeasureBlock(text_, style_, kPixels / style_.size);
    float w = size.x, h = size.y;
    // The pivot is a share of the block from its left and top. With height 2 and pivot.y 0.25,
    // world space gives top 0.5 and bottom -1.5, screen space -0.5 and 1.5.
    float x0 = -style_.pivot.x * w;
    // World space has y up; screen space y down.
    float top = space() == RenderSpace::World ? style_.pivot.y * h : -style_.pivot.y * h;
    float bottom = space() == RenderSpace::World ? top - h : top + h;
    // Where it is drawn: unmirrored about the origin (see DrawContext::DrawText).
    const Vector2 flip = Transform2D::FromAffine(transform().localToWorldMatrix()).MirrorUndo(false);
    std::vector<Vector2> corners = Corners({x0, std::min(top, bottom), w, h});
    // Cancels the mirroring BoxAround will apply: at x scale -1, corners from -1 to 3 become 1 to
    // -3 and land on -1 to 3 again.
    for (Vector2& c : corners) c = {c.x * flip.x, c.y * flip.y};
    return BoxAround(transform(), corners, 0);
}

void TextRenderer::SetTerm(std::string term) {
    term_ = std::move(term);
    // Replaces a text given by SetText. The translation is stored, so a later change of the
    // current language shows only once a term or language is set again.
    text_ = L10n::Term(term_, termLanguage_);
}

void TextRenderer::SetTermLanguage(std::string language) {
    termLanguage_ = std::move(language);
    if (!term_.empty()) text_ = L10n::Term(term_, termLanguage_);
}

void TextRenderer::Draw(DrawContext& ctx) { ctx.DrawText(text_, style_, ctx.ToPixels(transform()), color()); }

}  // namespace engine
