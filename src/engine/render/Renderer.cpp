#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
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
                           bool closed) {
    if (!canvas_) return;
    scratch_.Clear();
    Tessellate::AppendStroke(points, closed, width, color, scratch_);
    canvas_->Draw(scratch_, toPixels);
}

void DrawContext::DrawText(std::string_view text, const TextStyle& style, const Transform2D& toPixels, Color tint) {
    if (canvas_) canvas_->text().Draw(*canvas_, text, style, toPixels, tint, space_ == RenderSpace::World);
}

void Renderer::OnEnable() {
    world().Singleton<RenderSystem>().Add(*this);
    OnRendererEnable();
}

void Renderer::OnDisable() {
    world().Singleton<RenderSystem>().Remove(*this);
    OnRendererDisable();
}

bool LookRenderer::SetLook(std::string_view name) {
    lookName_ = std::string(name);
    resolved_ = true;
    World* w = World::Current();
    look_ = w ? w->Singleton<LookLibrary>().Find(name) : nullptr;
    poses_.assign(look_ ? look_->shapes.size() : 0, ShapePose{});
    meshLook_ = nullptr;
    return look_ != nullptr;
}

void LookRenderer::SetLook(std::shared_ptr<const Look> look) {
    look_ = std::move(look);
    lookName_ = look_ ? look_->name : std::string();
    resolved_ = true;
    poses_.assign(look_ ? look_->shapes.size() : 0, ShapePose{});
    meshLook_ = nullptr;  // a new look may reuse the old one's address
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

void LookRenderer::BuildMesh(const Look& l, float ppu) {
    Mesh mesh;
    for (size_t i = 0; i < l.shapes.size(); ++i) {
        const ShapePose& p = poses_[i];
        if (!p.visible) continue;
        const Shape& s = l.shapes[i];
        Transform2D place = Transform2D::TRS(p.offset, p.rotation, p.scale);
        // The pose scales and turns the shape about its own centre.
        Transform2D about = Transform2D::Translate(s.offset) * place * Transform2D::Translate(-s.offset);
        Tessellate::AppendShape(s, about, color() * p.tint, ppu, mesh);
    }
    mesh_.Pack(mesh);
    meshLook_ = &l;
    meshPoses_ = poses_;
    meshColor_ = color();
    meshPixelsPerUnit_ = ppu;
}

void LookRenderer::Draw(DrawContext& ctx) {
    const Look* l = look();
    if (!l || !ctx.drawing()) return;
    Transform2D toPixels = ctx.ToPixels(transform());
    float ppu = toPixels.MeanScale();
    // The level of detail follows the drawn size; float noise of a turning
    // object must not make the shapes anew every frame.
    bool fits = meshLook_ == l && meshColor_ == color() &&
                std::fabs(ppu - meshPixelsPerUnit_) <= meshPixelsPerUnit_ * 1e-4f && meshPoses_ == poses_;
    if (!fits) BuildMesh(*l, ppu);
    ctx.DrawMesh(mesh_, toPixels);
    std::string text = label();
    if (!text.empty() && l->label) {
        TextStyle st;
        st.size = l->label->size;
        st.color = l->label->color;
        ctx.DrawText(text, st, toPixels * Transform2D::Translate(l->label->offset), color());
    }
}

void TextRenderer::Draw(DrawContext& ctx) { ctx.DrawText(text_, style_, ctx.ToPixels(transform()), color()); }

}  // namespace engine
