#pragma once
// A look with a pose for each of its shapes, drawn through a layout: what a
// LookRenderer draws, and what UI images draw. The shapes' triangles are kept
// from frame to frame and only moved: they are tessellated anew when a pose,
// the look, the layout or the drawn size changes, and only re-coloured when
// the colour or the material changes (after the first such change, which
// keeps the shapes' triangles from then on).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Canvas.h"
#include "engine/render/LookLayout.h"
#include "engine/render/Material.h"

namespace engine {

class DrawContext;
struct Look;

// The part of a material a renderer has drawn with, so that it knows what a
// change of the material means: re-colouring kept triangles, or (when a glow
// appears) keeping the outlines it follows as well.
// Small, as every renderer keeps one and checks it every frame; the effects
// themselves are resolved again when the triangles are re-coloured.
struct MaterialUse {
    uint64_t stamp = 0;  // of the material last seen; 0: the default
    bool glow = false;   // whether it draws a glow

    // True when the material changed since last seen.
    bool Update(const Material* m) {
        uint64_t s = m ? m->stamp() : 0;
        if (s == stamp && seen) return false;
        stamp = s;
        seen = true;
        glow = MaterialEffects::Resolve(m).glow;
        return true;
    }

private:
    bool seen = false;
};

class PosedLook {
public:
    // Set by animations and code on top of a shape's authored values.
    struct ShapePose {
        Vector2 offset;       // added to the shape's offset
        float rotation = 0;   // added, degrees
        Vector2 scale{1, 1};  // multiplies
        Color tint = Color::white();
        bool visible = true;
        bool operator==(const ShapePose&) const = default;
    };

    PosedLook() = default;
    explicit PosedLook(std::string lookName) : lookName_(std::move(lookName)) {}
    // A copy draws the same look and pose and makes its own triangles.
    PosedLook(const PosedLook& o)
        : look_(o.look_), lookName_(o.lookName_), resolved_(o.resolved_), poses_(o.poses_) {}
    PosedLook& operator=(const PosedLook&) = delete;

    // From the current world's LookLibrary; false (and nothing drawn) when missing.
    bool SetLook(std::string_view name);
    void SetLook(std::shared_ptr<const Look> look);
    // Resolved from the name on first use.
    const Look* look() const;
    const std::string& lookName() const { return lookName_; }

    // The pose of the first shape of that name; nullptr when there is none.
    ShapePose* Pose(std::string_view shapeName);
    // The pose of the shape at `index` in the look; nullptr outside it.
    ShapePose* PoseAt(int index) {
        const Look* l = look();
        return l && index >= 0 && size_t(index) < poses_.size() ? &poses_[size_t(index)] : nullptr;
    }
    void ResetPose();
    // The look's shapes at their poses, as the tessellation takes them.
    std::vector<PlacedShape> Placed(const Look& l) const;

    // Draws the look's shapes laid out by `layout`, tinted by `color`, through
    // `material` (nullptr: the default).
    void Draw(DrawContext& ctx, const Transform2D& toPixels, const LookLayout& layout, Color color,
              const Material* material);

private:
    void BuildGeometry(const Look& l, const LookLayout& layout, float pixelsPerUnit, bool contours,
                       ShapeGeometry& out);

    // Read every frame: kept together, so a frame touches few cache lines of
    // each of thousands of renderers.
    mutable std::shared_ptr<const Look> look_;
    std::string lookName_;
    mutable bool resolved_ = false;
    bool geomContours_ = false;  // the kept triangles follow outlines for a glow
    bool meshStale_ = true;
    mutable std::vector<ShapePose> poses_;  // one per shape
    // What the kept triangles were made from.
    PackedMesh mesh_;
    const Look* geomLook_ = nullptr;
    std::vector<ShapePose> geomPoses_;
    LookLayout geomLayout_;
    float geomPixelsPerUnit_ = 0;
    Color meshColor_;
    MaterialUse materialUse_;
    // The shapes' triangles before the material, kept for re-colouring once
    // the look has been re-coloured (most looks never are).
    bool keepGeometry_ = false;
    std::unique_ptr<ShapeGeometry> geometry_;
};

// A component that shows a posed look (a LookRenderer, a UI image): what a
// skeleton poses.
class PosedLookHolder {
public:
    virtual ~PosedLookHolder() = default;
    virtual PosedLook& posedLook() = 0;
    // The colour the whole look is drawn with.
    virtual Color lookColor() const = 0;
    virtual void SetLookColor(Color c) = 0;
};

}  // namespace engine
