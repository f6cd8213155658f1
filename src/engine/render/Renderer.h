#pragma once
// Drawing. Anything visible is a Renderer component: the world's
// RenderSystem draws every enabled renderer of active objects once per frame,
// world-space renderers through the main camera first, then screen-space
// ones (UI) on top. Within each space the order is: sorting layer (by its
// place in content/render/sorting_layers.json), then sorting order (higher
// in front), then the order in which renderers were first enabled.
//
// To draw something new (particles, lines, trails), derive from Renderer and
// implement Draw with the DrawContext: it maps the object's transform to
// pixels and draws meshes, shapes and text.
//
// Spaces: world space is in world units, y up, through the main camera.
// Screen space is in points (window pixels before high-DPI scaling), origin
// at the top left, y down; a screen-space renderer's position is its place on
// screen.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Canvas.h"
#include "engine/render/Look.h"
#include "engine/render/Mesh.h"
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
    void DrawLine(const std::vector<Vector2>& points, float width, Color color, const Transform2D& toPixels,
                  bool closed = false);
    // Text with its pivot at the local origin; style sizes are in local units.
    void DrawText(std::string_view text, const TextStyle& style, const Transform2D& toPixels, Color tint = Color::white());

private:
    Canvas* canvas_;
    RenderSpace space_;
    Transform2D view_;
    float pixelsPerUnit_;
    Mesh scratch_;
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

    // Called once per frame while the renderer is enabled on an active object.
    virtual void Draw(DrawContext& ctx) = 0;

    // Registration with the world's RenderSystem; not to be overridden.
    void OnEnable() final;
    void OnDisable() final;
    uint64_t insertionIndex() const { return insertion_; }

protected:
    Renderer(const Renderer& o)
        : Component(o), sortingLayerName_(o.sortingLayerName_), sortingOrder_(o.sortingOrder_), space_(o.space_),
          color_(o.color_) {}
    // Hooks for derived renderers, in place of OnEnable / OnDisable.
    virtual void OnRendererEnable() {}
    virtual void OnRendererDisable() {}

private:
    friend class RenderSystem;
    std::string sortingLayerName_ = "Default";
    int sortingOrder_ = 0;
    RenderSpace space_ = RenderSpace::World;
    Color color_ = Color::white();
    uint64_t insertion_ = 0;  // set when first enabled
    int layerIndex_ = -1;     // the sorting layer's place, found on first draw
};

// Draws a look: its shapes in order, then its label. The shapes' triangles
// are kept from frame to frame and only moved with the object; they are made
// anew when a pose, the look, the colour or the drawn size changes.
class LookRenderer : public Renderer {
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

    LookRenderer() = default;
    explicit LookRenderer(std::string lookName) : lookName_(std::move(lookName)) {}
    LookRenderer(const LookRenderer&) = default;

    // From the current world's LookLibrary; false (and nothing drawn) when missing.
    bool SetLook(std::string_view name);
    void SetLook(std::shared_ptr<const Look> look);
    const Look* look();
    const std::string& lookName() const { return lookName_; }

    // The pose of the first shape of that name; nullptr when there is none.
    ShapePose* Pose(std::string_view shapeName);
    void ResetPose();
    // Replaces the look's label text ("" hides it).
    void SetLabel(std::string text) {
        label_ = std::move(text);
        labelSet_ = true;
    }
    std::string label();

    void Draw(DrawContext& ctx) override;

private:
    // Makes the shapes' triangles for this look, pose, colour and level of detail.
    void BuildMesh(const Look& l, float pixelsPerUnit);

    std::shared_ptr<const Look> look_;
    std::string lookName_;
    bool resolved_ = false;
    std::vector<ShapePose> poses_;  // one per shape
    std::string label_;
    bool labelSet_ = false;

    // What the kept triangles were made from.
    PackedMesh mesh_;
    const Look* meshLook_ = nullptr;
    std::vector<ShapePose> meshPoses_;
    Color meshColor_;
    float meshPixelsPerUnit_ = 0;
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

    void Draw(DrawContext& ctx) override;

private:
    std::string text_;
    TextStyle style_;
};

}  // namespace engine
