/*
 * Keeps a material's named values, reads them from JSON and uses them to turn shapes into coloured
 * triangles. Setters and assignment end in Changed(), and copies draw a new stamp, so triangles
 * kept for one state are not taken for those of another. Drawing has three steps, which
 * AppendShapes runs in order: Resolve gathers the named values into one MaterialEffects,
 * BuildGeometry tessellates the shapes without them, and Apply adds glow, colours and pattern. The
 * middle result can serve several materials, provided it was built with contours whenever one of
 * them glows.
 */
#include "engine/render/Material.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/render/JsonRead.h"
#include "engine/render/Look.h"

namespace engine {

// --- Material ----------------------------------------------------------------

uint64_t Material::NextStamp() {
    // One counter serves all materials, so two of them never draw the same number. Relaxed order
    // is enough, because only the uniqueness matters and no other data is published through it.
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

Material::Material(std::string name) : name_(std::move(name)), stamp_(NextStamp()) {}

// A copy is a material of its own: triangles kept for the original are not its.
Material::Material(const Material& o)
    : name_(o.name_), colors_(o.colors_), floats_(o.floats_), vectors_(o.vectors_), textures_(o.textures_),
      stamp_(NextStamp()) {}

Material& Material::operator=(const Material& o) {
    // Assigning a material to itself alters nothing, so its stamp stays and kept triangles remain
    // usable.
    if (this == &o) return *this;
    name_ = o.name_;
    colors_ = o.colors_;
    floats_ = o.floats_;
    vectors_ = o.vectors_;
    textures_ = o.textures_;
    // The other material's stamp is not taken over: this one gets its own mark of change, as a
    // copy does.
    Changed();
    return *this;
}

namespace {

// Looks the key up as a view and builds a string only for a new entry, so setting an existing
// value again needs no new key.
template <class Map, class V>
void Put(Map& m, std::string_view key, const V& v) {
    if (auto it = m.find(key); it != m.end()) it->second = v;
    else m.emplace(std::string(key), v);
}

// Reading a missing name gives the default and does not create the entry, so HasProperty is not
// affected by reads.
template <class Map, class V>
V Get(const Map& m, std::string_view key, V def) {
    auto it = m.find(key);
    return it != m.end() ? it->second : def;
}

}  // namespace

void Material::SetColor(std::string_view name, Color c) {
    Put(colors_, name, c);
    Changed();
}
Color Material::GetColor(std::string_view name, Color def) const { return Get(colors_, name, def); }
void Material::SetFloat(std::string_view name, float v) {
    Put(floats_, name, v);
    Changed();
}
float Material::GetFloat(std::string_view name, float def) const { return Get(floats_, name, def); }
void Material::SetVector(std::string_view name, Vector2 v) {
    Put(vectors_, name, v);
    Changed();
}
Vector2 Material::GetVector(std::string_view name, Vector2 def) const { return Get(vectors_, name, def); }
// The four kinds have separate tables, so one name may stand in several of them; a hit in one is
// enough.
bool Material::HasProperty(std::string_view name) const {
    return colors_.count(name) || floats_.count(name) || vectors_.count(name) || textures_.count(name);
}

void Material::SetTextureOffset(std::string_view name, Vector2 offset) {
    // The whole entry is read, altered and written back, so scale, period, duty and colour
    // survive. A name not set before starts from the default texture.
    MaterialTexture t = Get(textures_, name, MaterialTexture{});
    t.offset = offset;
    SetTexture(name, t);
}
Vector2 Material::GetTextureOffset(std::string_view name) const { return Get(textures_, name, MaterialTexture{}).offset; }
void Material::SetTextureScale(std::string_view name, Vector2 scale) {
    MaterialTexture t = Get(textures_, name, MaterialTexture{});
    t.scale = scale;
    SetTexture(name, t);
}
Vector2 Material::GetTextureScale(std::string_view name) const { return Get(textures_, name, MaterialTexture{}).scale; }
void Material::SetTexture(std::string_view name, const MaterialTexture& t) {
    Put(textures_, name, t);
    Changed();
}
// The pointer refers to the material's own entry, so a later SetTexture of that name changes what
// it shows. It must not outlive the material.
const MaterialTexture* Material::texture(std::string_view name) const {
    auto it = textures_.find(name);
    return it != textures_.end() ? &it->second : nullptr;
}

std::optional<Material> ParseMaterial(std::string_view text, std::string name, std::string* error) {
    using nlohmann::json;
    using namespace json_read;
    std::string err;
    // With exceptions turned off, broken text yields a discarded value, which is tested below.
    json j = json::parse(text, nullptr, false);
    Material m(std::move(name));
    auto fail = [&](std::string why) -> std::optional<Material> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    if (j.is_discarded() || !j.is_object()) return fail("not a JSON object");
    // A missing section is fine and gives nullptr. One of the wrong type also gives nullptr but
    // leaves a reason in err, which the check at the end of the function turns into a failure.
    auto section = [&](const char* key) -> const json* {
        auto it = j.find(key);
        if (it == j.end()) return nullptr;
        if (!it->is_object()) {
            err = std::string("\"") + key + "\" is an object of name: value";
            return nullptr;
        }
        return &*it;
    };
    if (const json* colors = section("colors"))
        for (auto it = colors->begin(); it != colors->end(); ++it) {
            Color c;
            if (!ReadColor(*it, c, err)) return fail("colour '" + it.key() + "': " + err);
            m.SetColor(it.key(), c);
        }
    if (const json* floats = section("floats"))
        for (auto it = floats->begin(); it != floats->end(); ++it) {
            float v = 0;
            if (!ReadFloat(*it, v, err)) return fail("float '" + it.key() + "': " + err);
            m.SetFloat(it.key(), v);
        }
    if (const json* vectors = section("vectors"))
        for (auto it = vectors->begin(); it != vectors->end(); ++it) {
            Vector2 v;
            if (!ReadVec(*it, v, err)) return fail("vector '" + it.key() + "': " + err);
            m.SetVector(it.key(), v);
        }
    if (const json* textures = section("textures"))
        for (auto it = textures->begin(); it != textures->end(); ++it) {
            const json& tj = *it;
            MaterialTexture t;
            auto where = "texture '" + it.key() + "': ";
            if (!tj.is_object()) return fail(where + "an object of offset, scale, period, duty, color");
            // A missing member keeps its default. The chain stops at the first member that can't
            // be read, so err names that one.
            bool ok = (!tj.contains("offset") || ReadVec(tj["offset"], t.offset, err)) &&
                      (!tj.contains("scale") || ReadVec(tj["scale"], t.scale, err)) &&
                      (!tj.contains("period") || ReadVec(tj["period"], t.period, err)) &&
                      (!tj.contains("duty") || ReadFloat(tj["duty"], t.duty, err)) &&
                      (!tj.contains("color") || ReadColor(tj["color"], t.color, err));
            if (!ok) return fail(where + err);
            // Zero is allowed: Bands takes it as no pattern on that axis.
            if (t.period.x < 0 || t.period.y < 0) return fail(where + "a period is not negative");
            m.SetTexture(it.key(), t);
        }
    if (!err.empty()) return fail(err);
    return m;
}

// --- MaterialLibrary ---------------------------------------------------------

std::shared_ptr<Material> MaterialLibrary::Find(std::string_view name) {
    // Callers share one object, so a change made through one pointer shows wherever the material
    // is used.
    if (auto it = materials_.find(name); it != materials_.end()) return it->second;
    // A name that failed once is neither read nor logged again until Add supplies it.
    if (missing_.count(name)) return nullptr;
    std::string path = "materials/" + std::string(name);
    std::string err;
    std::optional<Material> m;
    if (auto bytes = Resources::LoadBytes(path)) m = ParseMaterial(*bytes, std::string(name), &err);
    else err = "no file " + path + ".json";
    if (!m) {
        Log::Warning("Material '{}' can't be used: {}", name, err);
        missing_.emplace(std::string(name), true);
        return nullptr;
    }
    return Add(std::move(*m));
}

std::shared_ptr<Material> MaterialLibrary::Add(Material m) {
    // The name is copied first, because the material is moved from before the table is written.
    std::string name = m.name();
    missing_.erase(name);
    auto p = std::make_shared<Material>(std::move(m));
    // Replaces the table's pointer only; holders of an earlier material of this name keep the old
    // object.
    materials_[name] = p;
    return p;
}

// --- effects -----------------------------------------------------------------

MaterialEffects MaterialEffects::Resolve(const Material* m) {
    MaterialEffects fx;
    // No material means the default effects, so callers need no branch of their own.
    if (!m) return fx;
    fx.multiply = m->GetColor("_Color", Color::white());
    Color black = m->GetColor("_Black");
    float glimmer = m->GetFloat("_glimmer");
    Color gc = m->GetColor("_GlimmerColor", {1, 1, 1, 0.5f});
    // The glimmer is weighted by its colour's alpha: 0.5 of white at alpha 0.5 adds 0.25 to each
    // channel. The alpha added is 0, so opacity is left alone.
    fx.add = {black.r + glimmer * gc.r * gc.a, black.g + glimmer * gc.g * gc.a, black.b + glimmer * gc.b * gc.a, 0};
    fx.glowWidth = std::max(m->GetFloat("_GlowWidth"), 0.0f);
    float brightness = std::max(m->GetFloat("_GlowBrightness", 1), 0.0f);
    Color c = m->GetColor("_GlowColor", {1.0f, 0.9f, 0.45f, 1});
    // Brightness scales the colour but not its alpha. The default (1, 0.9, 0.45) at brightness 2
    // becomes (1, 1, 0.9) after the cap.
    fx.glowColor = {std::min(c.r * brightness, 1.0f), std::min(c.g * brightness, 1.0f), std::min(c.b * brightness, 1.0f),
                    c.a};
    // False whenever the glow would not show, which lets AppendShapes leave out the contours.
    fx.glow = fx.glowWidth > 0 && brightness > 0 && c.a > 0;
    if (const MaterialTexture* t = m->texture("_MainTex")) {
        fx.texture = *t;
        // Without a visible colour, a lit share and a period on at least one axis, Apply can take
        // the path that cuts no triangles.
        fx.pattern = t->color.a > 0 && t->duty > 0 && (t->period.x > 0 || t->period.y > 0);
    }
    return fx;
}

namespace Materials {
namespace {

// Most bands one triangle is cut into; past it the pattern is too fine to see.
constexpr float kMaxBands = 256;

// The order matters: tint and multiply act on the shape's colour, the pattern is blended over that
// untinted, and the additive part comes last, capped at 1. With red 0.2 under a pattern red of 1
// at alpha 0.5, the blend gives 0.6. The pattern's alpha is only the blend weight and leaves the
// result's alpha as it was.
Color Finish(Color c, const MaterialEffects& fx, Color tint, bool lit) {
    c = c * tint * fx.multiply;
    if (lit) {
        float k = fx.texture.color.a;
        c = {c.r + (fx.texture.color.r - c.r) * k, c.g + (fx.texture.color.g - c.g) * k,
             c.b + (fx.texture.color.b - c.b) * k, c.a};
    }
    return {std::min(c.r + fx.add.r, 1.0f), std::min(c.g + fx.add.g, 1.0f), std::min(c.b + fx.add.b, 1.0f), c.a};
}

// The pattern coordinate of a vertex on one axis (0: u, 1: v).
float PatternAt(const MeshVertex& v, const MaterialTexture& t, int axis) {
    return axis == 0 ? v.uv.x * t.scale.x + t.offset.x : v.uv.y * t.scale.y + t.offset.y;
}

bool LitAt(float p, float period, float duty) {
    // Using floor keeps the bands regular below zero: at period 1, -0.25 has the fraction 0.75,
    // just as 1.75 has.
    float f = p / period - std::floor(p / period);
    return f < duty;
}

// Cuts `poly` at every band edge of one axis; `emit` gets each piece.
template <class Emit>
void Bands(const VertexPolygon& poly, const MaterialTexture& t, int axis, Emit&& emit) {
    // The second flag given to emit says whether this axis has a pattern at all, so that an unlit
    // band can be told from no bands.
    float period = axis == 0 ? t.period.x : t.period.y;
    float scale = axis == 0 ? t.scale.x : t.scale.y;
    if (period <= 0 || scale == 0) {
        emit(poly, false, false);
        return;
    }
    float lo = PatternAt(poly[0], t, axis), hi = lo;
    for (const MeshVertex& v : poly) {
        float p = PatternAt(v, t, axis);
        lo = std::min(lo, p);
        hi = std::max(hi, p);
    }
    float duty = std::clamp(t.duty, 0.0f, 1.0f);
    // Too many bands: the piece goes out whole and unlit, which also bounds the triangles that one
    // input can make.
    if ((hi - lo) / period > kMaxBands) {
        emit(poly, false, true);
        return;
    }
    // The band edges within the polygon, in order: k * period and k * period + duty * period.
    VertexPolygon rest = poly, below, above;
    float offset = axis == 0 ? t.offset.x : t.offset.y;
    // Starts at the period at or below lo. With lo 0.3, hi 1.2, period 1 and duty 0.5, the cuts
    // fall at 0.5 and 1, giving a lit, an unlit and a lit piece.
    float k = std::floor(lo / period);
    for (float base = k * period; base < hi; base += period) {
        for (float edge : {base, base + duty * period}) {
            // Also skips an edge that was just cut, as happens at duty 0 or 1, where two edges
            // fall together.
            if (edge <= lo || edge >= hi) continue;
            // At(v) = scale * uv + offset - edge: below the line is below the edge, whatever the scale's sign.
            CutLine line = axis == 0 ? CutLine{{}, {scale, 0}, edge - offset} : CutLine{{}, {0, scale}, edge - offset};
            Tessellate::Cut(rest, line, &below, &above);
            // The middle of the band decides, since a value right on an edge could round to either
            // side.
            if (!below.empty()) emit(below, LitAt((lo + edge) * 0.5f, period, duty), true);
            lo = edge;
            // The part above the edge is what remains to be cut; the edges rise, so the finished
            // part below is not met again.
            rest.swap(above);
            if (rest.empty()) return;
        }
    }
    emit(rest, LitAt((lo + hi) * 0.5f, period, duty), true);
}

void AppendPatterned(const VertexPolygon& tri, const MaterialEffects& fx, Color tint, Mesh& out) {
    const MaterialTexture& t = fx.texture;
    bool both = t.period.x > 0 && t.period.y > 0;
    // Cuts by u first and then each strip by v. In a checker a cell is lit when exactly one axis
    // is, so neighbouring cells alternate.
    Bands(tri, t, 0, [&](const VertexPolygon& piece, bool litU, bool hasU) {
        Bands(piece, t, 1, [&](const VertexPolygon& cell, bool litV, bool hasV) {
            // Both axes make a checker; one axis makes bands.
            bool lit = both ? (litU != litV) : (hasU ? litU : (hasV && litV));
            // Each cell gets vertices of its own, because cells that meet at an edge may differ in
            // colour there.
            int base = int(out.vertices.size());
            for (const MeshVertex& v : cell) out.vertices.push_back({v.position, Finish(v.color, fx, tint, lit), v.uv});
            // Straight cuts leave a triangle's pieces convex, so a fan from the first corner
            // covers them: five corners make three triangles.
            for (int i = 1; i + 1 < int(cell.size()); ++i) out.AddTriangle(base, base + i, base + i + 1);
        });
    });
}

}  // namespace

void BuildGeometry(const std::vector<PlacedShape>& shapes, float ppu, bool contours, ShapeGeometry& out) {
    out.Clear();
    for (const PlacedShape& p : shapes) {
        const Shape& s = *p.shape;
        if (!s.visible) continue;
        Tessellate::AppendShape(s, p.place, p.tint, ppu, out.mesh);
        // Contours serve only the glow, so without one the outlines are not computed.
        if (!contours) continue;
        bool line = s.kind == ShapeKind::Line;
        if (!line && !s.filled && s.outlineWidth <= 0) continue;  // draws nothing
        ShapeGeometry::Contour c;
        c.points = Tessellate::PlacedOutline(s, p.place, ppu);
        c.closed = !line || s.closed;
        // The stroke's width must grow with the shape: a width of 0.05 under a total scale of 2
        // becomes 0.1.
        float widthScale = (p.place * Transform2D::TRS(s.offset, s.rotation, s.scale)).MeanScale();
        // A filled shape without an outline gets width 0, so its glow is centred on the bare edge.
        c.width = (line ? s.lineWidth : s.outlineWidth) * widthScale;
        out.contours.push_back(std::move(c));
    }
}

void Apply(const ShapeGeometry& g, const MaterialEffects& fx, Color tint, Mesh& out) {
    // The strokes are appended before the shapes' triangles, so the glow of every shape lies
    // beneath all of them.
    if (fx.glow) {
        // Two rings, the outer one fainter, so the glow fades outwards.
        Color outer = fx.glowColor, inner = fx.glowColor;
        // The tint's alpha fades the glow along with the look, while the tint's colour leaves it
        // unchanged.
        outer.a *= 0.45f * tint.a;
        inner.a *= 0.8f * tint.a;
        for (const ShapeGeometry::Contour& c : g.contours) {
            // A stroke grows on both sides, so twice the glow width reaches one glow width
            // outwards. With a contour of 0.1 and a glow of 0.2 the rings are 0.5 and 0.3 wide,
            // reaching 0.2 and 0.1 past the contour's edge.
            Tessellate::AppendStroke(c.points, c.closed, c.width + 2 * fx.glowWidth, outer, out);
            Tessellate::AppendStroke(c.points, c.closed, c.width + fx.glowWidth, inner, out);
        }
    }
    const Mesh& m = g.mesh;
    if (!fx.pattern) {
        // The output may already hold other triangles, so the indices are shifted past the
        // vertices present.
        int base = int(out.vertices.size());
        out.vertices.reserve(out.vertices.size() + m.vertices.size());
        for (const MeshVertex& v : m.vertices) out.vertices.push_back({v.position, Finish(v.color, fx, tint, false), v.uv});
        out.indices.reserve(out.indices.size() + m.indices.size());
        for (int i : m.indices) out.indices.push_back(base + i);
        return;
    }
    // Patterned triangles are taken one at a time, since each is cut by its own range of pattern
    // coordinates.
    VertexPolygon tri(3);
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        for (int k = 0; k < 3; ++k) tri[size_t(k)] = m.vertices[size_t(m.indices[i + size_t(k)])];
        AppendPatterned(tri, fx, tint, out);
    }
}

void AppendShapes(const std::vector<PlacedShape>& shapes, const Material* material, Color tint, float ppu, Mesh& out) {
    MaterialEffects fx = MaterialEffects::Resolve(material);
    ShapeGeometry g;
    // Passing fx.glow keeps the two steps in agreement: contours exist exactly when Apply will
    // draw them.
    BuildGeometry(shapes, ppu, fx.glow, g);
    Apply(g, fx, tint, out);
}

}  // namespace Materials
}  // namespace engine
