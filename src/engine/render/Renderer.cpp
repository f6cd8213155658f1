#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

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
    Materials::Apply(g, fx, Color::white(), scratch_);
    canvas_->Draw(scratch_, toPixels);
}

void DrawContext::DrawText(std::string_view text, const TextStyle& style, const Transform2D& toPixels, Color tint) {
    if (!canvas_) return;
    // Mirrored parents (a creature facing left) move the text, never turn it around.
    const bool yUp = space_ == RenderSpace::World;
    const Transform2D reading = toPixels * Transform2D::Scale(toPixels.MirrorUndo(yUp));
    canvas_->text().Draw(*canvas_, text, style, reading, tint, yUp);
}

Material& Renderer::material() {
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
    world().Singleton<RenderSystem>().Add(*this);
    OnRendererEnable();
}

void Renderer::OnDisable() {
    world().Singleton<RenderSystem>().Remove(*this);
    OnRendererDisable();
}

// A copy draws the same look and pose and makes its own triangles.
LookRenderer::LookRenderer(const LookRenderer& o)
    : Renderer(o), look_(o.look_), lookName_(o.lookName_), resolved_(o.resolved_), labelSet_(o.labelSet_),
      poses_(o.poses_), label_(o.label_), layout_(o.layout_) {}

bool LookRenderer::SetLook(std::string_view name) {
    lookName_ = std::string(name);
    resolved_ = true;
    World* w = World::Current();
    look_ = w ? w->Singleton<LookLibrary>().Find(name) : nullptr;
    poses_.assign(look_ ? look_->shapes.size() : 0, ShapePose{});
    geomLook_ = nullptr;
    return look_ != nullptr;
}

void LookRenderer::SetLook(std::shared_ptr<const Look> look) {
    look_ = std::move(look);
    lookName_ = look_ ? look_->name : std::string();
    resolved_ = true;
    poses_.assign(look_ ? look_->shapes.size() : 0, ShapePose{});
    geomLook_ = nullptr;  // a new look may reuse the old one's address
}

const Look* LookRenderer::look() {
    if (!resolved_ && !lookName_.empty()) SetLook(std::string(lookName_));
    return look_.get();
}

LookRenderer::ShapePose* LookRenderer::Pose(std::string_view shapeName) {
    const Look* l = look();
    if (!l) return nullptr;
    int i = l->IndexOf(shapeName);
    return i < 0 ? nullptr : &poses_[size_t(i)];
}

void LookRenderer::ResetPose() { std::fill(poses_.begin(), poses_.end(), ShapePose{}); }

std::string LookRenderer::label() {
    if (labelSet_) return label_;
    const Look* l = look();
    return l && l->label ? l->label->text : std::string();
}

std::vector<PlacedShape> LookRenderer::Placed(const Look& l) const {
    std::vector<PlacedShape> out;
    out.reserve(l.shapes.size());
    for (size_t i = 0; i < l.shapes.size(); ++i) {
        const ShapePose& p = poses_[i];
        if (!p.visible) continue;
        const Shape& s = l.shapes[i];
        Transform2D place = Transform2D::TRS(p.offset, p.rotation, p.scale);
        // The pose scales and turns the shape about its own centre.
        out.push_back({&s, Transform2D::Translate(s.offset) * place * Transform2D::Translate(-s.offset), p.tint});
    }
    return out;
}

void LookRenderer::BuildGeometry(const Look& l, float ppu, bool contours, ShapeGeometry& out) {
    Materials::BuildGeometry(Placed(l), ppu, contours, out);
    ApplyLayout(l, layout_, out);
    geomLook_ = &l;
    geomPoses_ = poses_;
    layoutChanged_ = false;
    geomPixelsPerUnit_ = ppu;
    geomContours_ = contours;
    meshStale_ = true;
}

void LookRenderer::Draw(DrawContext& ctx) {
    const Look* l = look();
    if (!l || !ctx.drawing()) return;
    Transform2D toPixels = ctx.ToPixels(transform());
    float ppu = toPixels.MeanScale();
    if (materialUse_.Update(sharedMaterial().get())) meshStale_ = true;
    bool glow = materialUse_.glow;
    // The level of detail follows the drawn size; float noise of a turning
    // object must not make the shapes anew every frame.
    bool fits = geomLook_ == l && std::fabs(ppu - geomPixelsPerUnit_) <= geomPixelsPerUnit_ * 1e-4f &&
                geomPoses_ == poses_ && !layoutChanged_ && (geomContours_ || !glow);
    bool recolour = meshStale_ || meshColor_ != color();
    if (fits && recolour && !geometry_) {
        // Re-coloured once: likely again (fades, flashes), so the shapes' triangles stay from now on.
        keepGeometry_ = true;
        fits = false;
    }
    ShapeGeometry scratch;
    if (!fits) {
        if (keepGeometry_ && !geometry_) geometry_ = std::make_unique<ShapeGeometry>();
        BuildGeometry(*l, ppu, glow, keepGeometry_ ? *geometry_ : scratch);
    }
    if (meshStale_ || meshColor_ != color()) {
        Mesh out;
        Materials::Apply(geometry_ ? *geometry_ : scratch, MaterialEffects::Resolve(sharedMaterial().get()), color(),
                         out);
        mesh_.Pack(out);
        meshColor_ = color();
        meshStale_ = false;
    }
    ctx.DrawMesh(mesh_, toPixels);
    std::string text = label();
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
    for (const PlacedShape& p : Placed(*l)) {
        const Shape& s = *p.shape;
        std::vector<Vector2> outline = Tessellate::PlacedOutline(s, p.place, kExtentPixelsPerUnit);
        points.insert(points.end(), outline.begin(), outline.end());
        float width = s.kind == ShapeKind::Line ? s.lineWidth : s.outlineWidth;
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
    float x0 = -style_.pivot.x * w;
    // World space has y up; screen space y down.
    float top = space() == RenderSpace::World ? style_.pivot.y * h : -style_.pivot.y * h;
    float bottom = space() == RenderSpace::World ? top - h : top + h;
    // Where it is drawn: unmirrored about the origin (see DrawContext::DrawText).
    const Vector2 flip = Transform2D::FromAffine(transform().localToWorldMatrix()).MirrorUndo(false);
    std::vector<Vector2> corners = Corners({x0, std::min(top, bottom), w, h});
    for (Vector2& c : corners) c = {c.x * flip.x, c.y * flip.y};
    return BoxAround(transform(), corners, 0);
}

void TextRenderer::SetTerm(std::string term) {
    term_ = std::move(term);
    text_ = L10n::Term(term_, termLanguage_);
}

void TextRenderer::SetTermLanguage(std::string language) {
    termLanguage_ = std::move(language);
    if (!term_.empty()) text_ = L10n::Term(term_, termLanguage_);
}

void TextRenderer::Draw(DrawContext& ctx) { ctx.DrawText(text_, style_, ctx.ToPixels(transform()), color()); }

}  // namespace engine
