#pragma once
// Drawing. Anything visible is a Renderer component: the world's
// RenderSystem draws every enabled renderer of active objects once per frame,
// world-space renderers through the main camera first, then screen-space
// ones (UI) on top. Within each space the order is: sorting layer (by its
// place in content/render/sorting_layers.json), then sorting order (higher
// in front), then depth (the camera sits at negative z looking towards +z,
// so a larger world z is farther away and drawn first), then the order in
// which renderers were first enabled.
//
// To draw something new (particles, lines, trails), derive from Renderer and
// implement Draw with the DrawContext: it maps the object's transform to
// pixels and draws meshes, shapes and text.
//
// Spaces: world space is in world units, y up, through the main camera.
// Screen space is in points (window pixels before high-DPI scaling), origin
// at the top left, y down; a screen-space renderer's position is its place on
// screen.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Canvas.h"
#include "engine/render/Look.h"
#include "engine/render/LookLayout.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/PosedLook.h"
#include "engine/render/Text.h"

namespace engine {

class Transform;

enum class RenderSpace { World, Screen };

// What a renderer draws with, for one frame and one space.
class DrawContext {
public:
    // `canvas` may be null (no render target): then drawing does nothing.
    DrawContext(Canvas* canvas, RenderSpace space, const Transform2D& view, float pixelsPerUnit)
        : canvas_(canvas), space_(space), view_(view), pixelsPerUnit_(pixelsPerUnit) {}

    RenderSpace space() const { return space_; }
    // False without a render target: renderers may skip their preparations.
    bool drawing() const { return canvas_ != nullptr; }
    // World (or screen point) coordinates to pixels of the target.
    const Transform2D& view() const { return view_; }
    // Pixels per world unit (per point in screen space).
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    // An object's local coordinates to pixels, at its drawn pose.
    Transform2D ToPixels(const Transform& t) const;

    void DrawMesh(const Mesh& mesh, const Transform2D& toPixels);
    void DrawMesh(const PackedMesh& mesh, const Transform2D& toPixels);
    void DrawShape(const Shape& shape, const Transform2D& toPixels, Color tint = Color::white());
    // A line as a material shows it (its pattern runs along the line).
    void DrawLine(const std::vector<Vector2>& points, float width, Color color, const Transform2D& toPixels,
                  bool closed = false, const Material* material = nullptr);
    // Text with its pivot at the local origin; style sizes are in local units.
    // A mirroring in toPixels is undone about the origin: text always reads the right way.
    void DrawText(std::string_view text, const TextStyle& style, const Transform2D& toPixels, Color tint = Color::white());
    // The same, saying whether local y goes up (world space and UI canvases)
    // or down (screen points).
    void DrawText(std::string_view text, const TextStyle& style, const Transform2D& toPixels, Color tint, bool yUp);
    // The target's text cache; nullptr without a target.
    TextCache* text();

    // Clips what is drawn next to a rectangle of target pixels, inside the
    // clip already set (clips nest and intersect); each push needs its pop.
    void PushClip(const Rect& pixels);
    void PopClip();

private:
    Canvas* canvas_;
    RenderSpace space_;
    Transform2D view_;
    float pixelsPerUnit_;
    Mesh scratch_, scratch2_;
    std::vector<SDL_Rect> clips_;
};

class Renderer : public Component {
public:
    Renderer() = default;

    const std::string& sortingLayerName() const { return sortingLayerName_; }
    // Unknown names draw in "Default" (and are logged once).
    void SetSortingLayerName(std::string name) {
        sortingLayerName_ = std::move(name);
        layerIndex_ = -1;
    }
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    RenderSpace space() const { return space_; }
    void SetSpace(RenderSpace s) { space_ = s; }
    // Multiplies every colour drawn; fades change its alpha.
    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    float alpha() const { return color_.a; }
    void SetAlpha(float a) { color_.a = a; }

    // --- material ------------------------------------------------------------
    // The material as assigned, shared with every renderer that has it: a
    // change shows on all of them. nullptr: the default, which changes nothing.
    const std::shared_ptr<Material>& sharedMaterial() const { return material_; }
    void SetSharedMaterial(std::shared_ptr<Material> m) {
        material_ = std::move(m);
        ownMaterial_ = false;
    }
    // This renderer's own material: on first use a copy of the shared one
    // (or of the default), so changes to it show on this renderer only.
    Material& material();
    // Hands the renderer a material of its own (a copy kept from before).
    void SetMaterial(std::shared_ptr<Material> m) {
        material_ = std::move(m);
        ownMaterial_ = material_ != nullptr;
    }
    // Swaps in a material of the world's MaterialLibrary, shared; false (and
    // nothing changed) when there is none of that name.
    bool SetMaterial(std::string_view name);
    bool hasOwnMaterial() const { return ownMaterial_; }

    // The box the renderer covers at its object's real pose: world units for
    // world-space renderers, screen points for screen-space ones. Renderers
    // that know no extent give an empty box at their position.
    virtual Bounds bounds();
    // The box around points of an object's local space, at its real pose
    // (x and y; z is the object's), grown by `margin` local units all round.
    static Bounds BoxAround(const Transform& t, const std::vector<Vector2>& localPoints, float margin = 0);

    // Called once per frame while the renderer is enabled on an active object.
    virtual void Draw(DrawContext& ctx) = 0;

    // Registration with the world's RenderSystem; not to be overridden.
    void OnEnable() final;
    void OnDisable() final;
    uint64_t insertionIndex() const { return insertion_; }

protected:
    // A copy shares a shared material and gets its own copy of an own one.
    Renderer(const Renderer& o)
        : Component(o), sortingLayerName_(o.sortingLayerName_), sortingOrder_(o.sortingOrder_), space_(o.space_),
          color_(o.color_),
          material_(o.ownMaterial_ && o.material_ ? std::make_shared<Material>(*o.material_) : o.material_),
          ownMaterial_(o.ownMaterial_) {}
    // Hooks for derived renderers, in place of OnEnable / OnDisable.
    virtual void OnRendererEnable() {}
    virtual void OnRendererDisable() {}

private:
    friend class RenderSystem;
    std::string sortingLayerName_ = "Default";
    int sortingOrder_ = 0;
    RenderSpace space_ = RenderSpace::World;
    Color color_ = Color::white();
    std::shared_ptr<Material> material_;
    bool ownMaterial_ = false;
    uint64_t insertion_ = 0;  // set when first enabled
    int layerIndex_ = -1;     // the sorting layer's place, found on first draw
    size_t listSlot_ = SIZE_MAX;  // place in the RenderSystem's list while registered
};

// Draws a look: its shapes in order, then its label, laid out as its layout
// says (simple, sliced, tiled, filled) and shown through its material; the
// shapes' triangles are kept from frame to frame (see PosedLook).
class LookRenderer : public Renderer, public PosedLookHolder {
public:
    using ShapePose = PosedLook::ShapePose;

    LookRenderer() = default;
    explicit LookRenderer(std::string lookName) : posed_(std::move(lookName)) {}
    LookRenderer(const LookRenderer& o) = default;

    // From the current world's LookLibrary; false (and nothing drawn) when missing.
    bool SetLook(std::string_view name) { return posed_.SetLook(name); }
    void SetLook(std::shared_ptr<const Look> look) { posed_.SetLook(std::move(look)); }
    const Look* look() { return posed_.look(); }
    const std::string& lookName() const { return posed_.lookName(); }

    // The pose of the first shape of that name; nullptr when there is none.
    ShapePose* Pose(std::string_view shapeName) { return posed_.Pose(shapeName); }
    void ResetPose() { posed_.ResetPose(); }
    // Replaces the look's label text ("" hides it).
    void SetLabel(std::string text) {
        label_ = std::move(text);
        labelSet_ = true;
    }
    std::string label();

    // How the look is laid into a drawn size; the default draws it as authored.
    const LookLayout& layout() const { return layout_; }
    void SetLayout(const LookLayout& l) { layout_ = l; }
    void SetDrawMode(LookDrawMode mode) { SetLayout(With(&LookLayout::mode, mode)); }
    void SetSize(Vector2 size) { SetLayout(With(&LookLayout::size, size)); }
    void SetFillAmount(float amount) { SetLayout(With(&LookLayout::fillAmount, Mathf::Clamp01(amount))); }
    float fillAmount() const { return layout_.fillAmount; }

    PosedLook& posedLook() override { return posed_; }
    Color lookColor() const override { return color(); }
    void SetLookColor(Color c) override { SetColor(c); }

    // The shapes as posed (or the laid-out rectangle), label left out.
    Bounds bounds() override;
    void Draw(DrawContext& ctx) override;

private:
    template <class V>
    LookLayout With(V LookLayout::*member, V value) const {
        LookLayout l = layout_;
        l.*member = value;
        return l;
    }

    PosedLook posed_;
    bool labelSet_ = false;
    std::string label_;
    LookLayout layout_;
};

// A piece of text in world or screen space.
class TextRenderer : public Renderer {
public:
    TextRenderer() = default;
    explicit TextRenderer(std::string text, TextStyle style = {}) : text_(std::move(text)), style_(style) {}
    TextRenderer(const TextRenderer&) = default;

    const std::string& text() const { return text_; }
    void SetText(std::string t) { text_ = std::move(t); }
    TextStyle& style() { return style_; }

    // Shows a term's translation, in the term's language when one is set
    // ("Chinese": a title shown in both), else in the current one; read as
    // either is set.
    void SetTerm(std::string term);
    void SetTermLanguage(std::string language);
    const std::string& term() const { return term_; }

    // The text block as measured by the font, at the object's pose.
    Bounds bounds() override;
    void Draw(DrawContext& ctx) override;

private:
    std::string text_;
    TextStyle style_;
    std::string term_, termLanguage_;
};

}  // namespace engine
