/*
 * Draws a look with a pose for each shape, and keeps the result so that an unchanged object costs
 * one DrawMesh call. Draw works in two stages: shapes, poses and layout become geometry, then
 * material and colour turn that into the packed mesh. It compares the inputs of the last build
 * with the current ones and repeats only the stages that need it. Setting a look resets all poses
 * and discards the claim that the geometry fits.
 */
#include "engine/render/PosedLook.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/render/Look.h"
#include "engine/render/Renderer.h"

namespace engine {

bool PosedLook::SetLook(std::string_view name) {
    lookName_ = std::string(name);
    // Set even if the look is not found, so look() does not search for it again; another SetLook
    // is needed for that.
    resolved_ = true;
    World* w = World::Current();
    look_ = w ? w->Singleton<LookLibrary>().Find(name) : nullptr;
    poses_.assign(look_ ? look_->shapes.size() : 0, ShapePose{});
    geomLook_ = nullptr;
    return look_ != nullptr;
}

void PosedLook::SetLook(std::shared_ptr<const Look> look) {
    look_ = std::move(look);
    lookName_ = look_ ? look_->name : std::string();
    resolved_ = true;
    poses_.assign(look_ ? look_->shapes.size() : 0, ShapePose{});
    geomLook_ = nullptr;  // a new look may reuse the old one's address
}

// Finds a look known only by name on first use. That also resets the poses, which is why Pose
// calls this before it touches them.
const Look* PosedLook::look() const {
    if (!resolved_ && !lookName_.empty()) {
        resolved_ = true;
        World* w = World::Current();
        look_ = w ? w->Singleton<LookLibrary>().Find(lookName_) : nullptr;
        poses_.assign(look_ ? look_->shapes.size() : 0, ShapePose{});
    }
    return look_.get();
}

// The pointer leads into poses_ and is good until the look is next set. Changes made through it
// need no notice, as Draw compares the poses themselves.
PosedLook::ShapePose* PosedLook::Pose(std::string_view shapeName) {
    const Look* l = look();
    if (!l) return nullptr;
    int i = l->IndexOf(shapeName);
    return i < 0 ? nullptr : &poses_[size_t(i)];
}

void PosedLook::ResetPose() { std::fill(poses_.begin(), poses_.end(), ShapePose{}); }

// Keeps the look's order and skips shapes hidden by their pose. The result points into l.shapes,
// so the look must outlive it.
std::vector<PlacedShape> PosedLook::Placed(const Look& l) const {
    std::vector<PlacedShape> out;
    out.reserve(l.shapes.size());
    for (size_t i = 0; i < l.shapes.size(); ++i) {
        const ShapePose& p = i < poses_.size() ? poses_[i] : ShapePose{};
        if (!p.visible) continue;
        const Shape& s = l.shapes[i];
        // With the shape at (3, 0) and a pose scale of 2, the point (3, 0) stays and (4, 0) moves
        // to (5, 0).
        Transform2D place = Transform2D::TRS(p.offset, p.rotation, p.scale);
        // The pose scales and turns the shape about its own centre.
        out.push_back({&s, Transform2D::Translate(s.offset) * place * Transform2D::Translate(-s.offset), p.tint});
    }
    return out;
}

void PosedLook::BuildGeometry(const Look& l, const LookLayout& layout, float ppu, bool contours, ShapeGeometry& out) {
    Materials::BuildGeometry(Placed(l), ppu, contours, out);
    ApplyLayout(l, layout, out);
    // Records what the geometry was made from, for Draw's comparison; any new input to the
    // geometry must be recorded here and compared there.
    geomLook_ = &l;
    geomPoses_ = poses_;
    geomLayout_ = layout;
    geomPixelsPerUnit_ = ppu;
    geomContours_ = contours;
    meshStale_ = true;
}

void PosedLook::Draw(DrawContext& ctx, const Transform2D& toPixels, const LookLayout& layout, Color color,
                     const Material* material) {
    const Look* l = look();
    if (!l || !ctx.drawing()) return;
    // Only the scale of toPixels matters to the geometry; moving the object rebuilds nothing.
    float ppu = toPixels.MeanScale();
    if (materialUse_.Update(material)) meshStale_ = true;
    // Geometry built with contours also serves without a glow, but not the other way round.
    bool glow = materialUse_.glow;
    // The level of detail follows the drawn size; float noise of a turning
    // object must not make the shapes anew every frame.
    bool fits = geomLook_ == l && std::fabs(ppu - geomPixelsPerUnit_) <= geomPixelsPerUnit_ * 1e-4f &&
                geomPoses_ == poses_ && geomLayout_ == layout && (geomContours_ || !glow);
    bool recolour = meshStale_ || meshColor_ != color;
    if (fits && recolour && !geometry_) {
        // Re-coloured once: likely again (fades, flashes), so the shapes' triangles stay from now on.
        keepGeometry_ = true;
        fits = false;
    }
    // Holds the geometry for this call only, until a first recolouring shows it is worth keeping.
    // That recolouring rebuilds once to fill geometry_; later ones skip straight to Apply.
    ShapeGeometry scratch;
    if (!fits) {
        if (keepGeometry_ && !geometry_) geometry_ = std::make_unique<ShapeGeometry>();
        BuildGeometry(*l, layout, ppu, glow, keepGeometry_ ? *geometry_ : scratch);
    }
    // Tested afresh rather than through `recolour`, because BuildGeometry may just have set
    // meshStale_.
    if (meshStale_ || meshColor_ != color) {
        Mesh out;
        Materials::Apply(geometry_ ? *geometry_ : scratch, MaterialEffects::Resolve(material), color, out);
        mesh_.Pack(out);
        meshColor_ = color;
        meshStale_ = false;
    }
    ctx.DrawMesh(mesh_, toPixels);
}

}  // namespace engine
