#pragma once
// Materials: a bag of named colours, floats, 2-vectors and textures that a
// renderer draws with. Renderers share their material by default (a change
// to it shows on every renderer that uses it); Renderer::material() gives a
// renderer a copy of its own on first use. Materials live in
// content/materials/<name>.json:
//   { "colors":   { "_Black": "#00000000", "_GlowColor": "#FFE080" },
//     "floats":   { "_glimmer": 0, "_GlowBrightness": 1, "_GlowWidth": 0 },
//     "vectors":  { "_Wind": [1, 0] },
//     "textures": { "_MainTex": { "offset": [0, 0], "scale": [1, 1],
//                                 "period": [0.5, 0], "duty": 0.5, "color": "#FFFFFF60" } } }
//
// What the shape renderers make of them (Materials::Resolve):
//   "_Color"           multiplies every colour drawn
//   "_Black"           is added to every colour drawn (its alpha is ignored):
//                      white flashes, blinking
//   "_glimmer"         adds "_GlimmerColor" (default half-strength white) times
//                      the value: a pulse of light
//   "_GlowWidth" > 0   draws a glow of "_GlowColor" times "_GlowBrightness"
//                      that far around every shape, behind the look
//   "_MainTex"         is the pattern stand-in for a picture: bands of
//                      "color" (mixed in by its alpha) every "period" units
//                      along u and/or v, lit for "duty" of each period; u, v
//                      is the look-space point of areas, the distance along
//                      lines (and across them). Offset and scale move and
//                      stretch it: u' = u * scale + offset.

#include <atomic>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace engine {

struct MaterialTexture {
    Vector2 offset;
    Vector2 scale{1, 1};
    Vector2 period;  // 0 on an axis: no bands along it
    float duty = 0.5f;
    Color color{1, 1, 1, 0};  // alpha 0: no pattern shows
};

class Material {
public:
    explicit Material(std::string name = "Default");
    Material(const Material& o);
    Material& operator=(const Material& o);

    const std::string& name() const { return name_; }

    void SetColor(std::string_view name, Color c);
    // `def` when the material has no such colour.
    Color GetColor(std::string_view name, Color def = Color::clear()) const;
    void SetFloat(std::string_view name, float v);
    float GetFloat(std::string_view name, float def = 0) const;
    void SetVector(std::string_view name, Vector2 v);
    Vector2 GetVector(std::string_view name, Vector2 def = {}) const;
    bool HasProperty(std::string_view name) const;

    // A texture's offset and scale; setting either makes the texture if it is missing.
    void SetTextureOffset(std::string_view name, Vector2 offset);
    Vector2 GetTextureOffset(std::string_view name) const;
    void SetTextureScale(std::string_view name, Vector2 scale);
    Vector2 GetTextureScale(std::string_view name) const;
    void SetTexture(std::string_view name, const MaterialTexture& t);
    const MaterialTexture* texture(std::string_view name) const;

    // Differs for every material and every change of one, so a renderer
    // that keeps triangles made with a material knows when they are stale.
    uint64_t stamp() const { return stamp_; }

private:
    void Changed() { stamp_ = NextStamp(); }
    static uint64_t NextStamp();

    std::string name_;
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, Vector2, std::less<>> vectors_;
    std::map<std::string, MaterialTexture, std::less<>> textures_;
    uint64_t stamp_;
};

// Reads a material from its JSON text; nullopt with a reason in `error`.
std::optional<Material> ParseMaterial(std::string_view json, std::string name, std::string* error = nullptr);

// The shared materials of one world, read from content/materials/ on first use.
class MaterialLibrary {
public:
    // nullptr for a missing or broken material (logged once per name).
    std::shared_ptr<Material> Find(std::string_view name);
    // Adds or replaces a material (tests, generated materials).
    std::shared_ptr<Material> Add(Material m);

private:
    std::map<std::string, std::shared_ptr<Material>, std::less<>> materials_;
    std::map<std::string, bool, std::less<>> missing_;
};

// What the shape renderers draw of a material, read once per change.
struct MaterialEffects {
    Color multiply = Color::white();
    Color add = Color::clear();  // rgb only
    bool glow = false;
    Color glowColor = Color::white();
    float glowWidth = 0;
    bool pattern = false;
    MaterialTexture texture;

    static MaterialEffects Resolve(const Material* m);
    bool plain() const { return !glow && !pattern && multiply == Color::white() && add == Color::clear(); }
};

// Triangles of shapes before a material is applied: coloured, with the
// texture coordinates patterns run along, and (when asked) the outlines a
// glow follows. Kept by renderers, so a material change re-colours them
// without tessellating anew.
struct ShapeGeometry {
    struct Contour {
        std::vector<Vector2> points;
        bool closed = true;
        float width = 0;  // the stroke the shape already draws there (line or outline width)
    };
    Mesh mesh;
    std::vector<Contour> contours;

    void Clear() {
        mesh.Clear();
        contours.clear();
    }
};

// A shape at its place in the drawing, tinted (a look's shape and its pose).
struct PlacedShape {
    const Shape* shape;
    Transform2D place;
    Color tint = Color::white();
};

namespace Materials {
// Tessellates shapes in order; contours are kept when `contours` is set.
void BuildGeometry(const std::vector<PlacedShape>& shapes, float pixelsPerUnit, bool contours, ShapeGeometry& out);
// The triangles a material draws of the geometry: the glow behind, then the
// shapes, patterned and coloured (tint times "_Color", plus "_Black" and the
// glimmer). Appends to `out`.
void Apply(const ShapeGeometry& g, const MaterialEffects& fx, Color tint, Mesh& out);
// Both steps at once, for renderers that keep nothing (skeleton attachments).
void AppendShapes(const std::vector<PlacedShape>& shapes, const Material* material, Color tint, float pixelsPerUnit,
                  Mesh& out);
}  // namespace Materials

}  // namespace engine
