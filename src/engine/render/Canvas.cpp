#include "engine/render/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {
namespace {

Uint8 Byte(float v) { return Uint8(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

SDL_Color Bytes(Color c) { return SDL_Color{Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}; }

bool SameClip(bool onA, const SDL_Rect& a, bool onB, const SDL_Rect& b) {
    return onA == onB && (!onA || (a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h));
}

bool Translucent(const SDL_Vertex* v, const int* tri) {
    return v[tri[0]].color.a < 255 || v[tri[1]].color.a < 255 || v[tri[2]].color.a < 255;
}

bool SameColor(SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// The disc texture's side in pixels: discs drawn larger keep their triangles.
constexpr int kDiscSize = 48;
// Disc textures kept at most; more (a zoom that keeps changing the drawn
// sizes) drops them all at the next frame's start.
constexpr size_t kMaxDiscTextures = 64;

// A fan of at least eight triangles about vertex 0, its rim vertices on one
// circle, all of one colour, covering the whole rim polygon: a filled disc.
PackedMesh::Disc FindDisc(const std::vector<SDL_Vertex>& v, const std::vector<int>& indices) {
    const size_t rim = v.empty() ? 0 : v.size() - 1;
    if (rim < 8 || indices.size() != 3 * rim) return {};
    const SDL_FPoint c = v[0].position;
    auto dist = [&](const SDL_Vertex& p) { return std::hypot(double(p.position.x) - c.x, double(p.position.y) - c.y); };
    double r = 0;
    for (size_t i = 1; i < v.size(); ++i) r += dist(v[i]);
    r /= double(rim);
    if (!(r > 0)) return {};
    for (size_t i = 0; i < v.size(); ++i)
        if (!SameColor(v[i].color, v[0].color) || (i > 0 && std::fabs(dist(v[i]) - r) > 1e-3 * r)) return {};
    double area = 0;
    for (size_t i = 0; i < indices.size(); i += 3) {
        if (indices[i] != 0 && indices[i + 1] != 0 && indices[i + 2] != 0) return {};
        const SDL_FPoint a = v[size_t(indices[i])].position, b = v[size_t(indices[i + 1])].position,
                         d = v[size_t(indices[i + 2])].position;
        area += std::fabs((double(b.x) - a.x) * (double(d.y) - a.y) - (double(b.y) - a.y) * (double(d.x) - a.x)) / 2;
    }
    const double polygon = 0.5 * double(rim) * r * r * std::sin(2 * double(Mathf::PI) / double(rim));
    if (std::fabs(area - polygon) > 1e-3 * polygon) return {};
    return {true, {c.x, c.y}, float(r)};
}

}  // namespace

void PackedMesh::Pack(const Mesh& m) {
    vertices.clear();
    indices.assign(m.indices.begin(), m.indices.end());
    runs.clear();
    boundsMin = boundsMax = m.vertices.empty() ? Vector2{} : m.vertices[0].position;
    for (const MeshVertex& v : m.vertices) {
        vertices.push_back(
            SDL_Vertex{SDL_FPoint{v.position.x, v.position.y}, Bytes(v.color), SDL_FPoint{v.uv.x, v.uv.y}});
        boundsMin = {std::min(boundsMin.x, v.position.x), std::min(boundsMin.y, v.position.y)};
        boundsMax = {std::max(boundsMax.x, v.position.x), std::max(boundsMax.y, v.position.y)};
    }
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        bool blend = Translucent(vertices.data(), &indices[i]);
        if (runs.empty() || runs.back().blend != blend) runs.push_back({int(i), blend});
        runs.back().endIndex = int(i) + 3;
    }
    disc = FindDisc(vertices, indices);
}

Canvas::Canvas(SDL_Renderer* renderer) : renderer_(renderer), text_(std::make_unique<TextCache>(renderer)) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

Canvas::~Canvas() { DropDiscTextures(); }

void Canvas::Clear(Color c) {
    Discard();
    if (discs_.size() > kMaxDiscTextures) DropDiscTextures();
    stats_ = {};
    clear_ = c;
    clearPending_ = true;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    size_ = {float(w), float(h)};
}

void Canvas::Box::Add(const Box& o) {
    x0 = std::min(x0, o.x0), y0 = std::min(y0, o.y0);
    x1 = std::max(x1, o.x1), y1 = std::max(y1, o.y1);
}

Canvas::Box Canvas::BoxOf(int first, int end) const {
    Box b{1e30f, 1e30f, -1e30f, -1e30f};
    for (int i = first; i < end; ++i) {
        const SDL_FPoint& p = vertices_[size_t(i)].position;
        b.x0 = std::min(b.x0, p.x), b.y0 = std::min(b.y0, p.y);
        b.x1 = std::max(b.x1, p.x), b.y1 = std::max(b.y1, p.y);
    }
    // A pixel whose centre a triangle's edge only comes near still counts.
    b.x0 -= 1, b.y0 -= 1, b.x1 += 1, b.y1 += 1;
    return b;
}

Canvas::Batch& Canvas::BatchFor(SDL_Texture* texture, bool blend, const Box& box) {
    auto same = [&](const Batch& b) {
        return b.texture == texture && b.blend == blend && SameClip(b.clipOn, b.clip, clipOn_, clip_);
    };
    // Back through the batches while none of those passed reaches the box:
    // the triangles may be drawn before all of them.
    constexpr size_t kLookBack = 24;
    for (size_t i = batchCount_, steps = 0; i > 0 && steps < kLookBack; --i, ++steps) {
        Batch& b = batches_[i - 1];
        if (same(b)) {
            b.box.Add(box);
            return b;
        }
        if (b.box.Meets(box)) break;
    }
    if (batchCount_ == batches_.size()) batches_.emplace_back();
    Batch& b = batches_[batchCount_++];
    b.texture = texture;
    b.blend = blend;
    b.clipOn = clipOn_;
    b.clip = clip_;
    b.box = box;
    b.indices.clear();
    b.vertices.clear();
    ++stats_.batches;
    return b;
}

void Canvas::SetClip(const SDL_Rect* rect) {
    clipOn_ = rect != nullptr;
    clip_ = rect ? *rect : SDL_Rect{0, 0, 0, 0};
}

void Canvas::Draw(const Mesh& mesh, const Transform2D& toPixels, SDL_Texture* texture) {
    if (mesh.indices.empty() || (clipOn_ && (clip_.w <= 0 || clip_.h <= 0))) return;
    int base = int(vertices_.size());
    for (const MeshVertex& v : mesh.vertices) {
        Vector2 p = toPixels.Apply(v.position);
        vertices_.push_back(SDL_Vertex{SDL_FPoint{p.x, p.y}, Bytes(v.color), SDL_FPoint{v.uv.x, v.uv.y}});
    }
    int end = int(vertices_.size());
    const Box box = BoxOf(base, end);
    if (texture) {
        // Textured batches keep their own vertices: SDL checks every vertex it
        // is given against the texture's coordinates.
        Batch& t = BatchFor(texture, true, box);
        const int first = int(t.vertices.size());
        t.vertices.insert(t.vertices.end(), vertices_.begin() + base, vertices_.end());
        vertices_.resize(size_t(base));
        for (int i : mesh.indices) t.indices.push_back(i + first);
        stats_.triangles += int(mesh.indices.size() / 3);
        return;
    }
    Batch* b = nullptr;
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const int* tri = &mesh.indices[i];
        // Textures (text) carry their own transparency.
        bool blend = texture || Translucent(vertices_.data() + base, tri);
        if (!b || b->blend != blend) b = &BatchFor(texture, blend, box);
        b->indices.insert(b->indices.end(), {tri[0] + base, tri[1] + base, tri[2] + base});
    }
    stats_.triangles += int(mesh.indices.size() / 3);
}

void Canvas::Draw(const PackedMesh& mesh, const Transform2D& toPixels) {
    if (mesh.empty()) return;
    // The bounds' corners in pixels: a mesh wholly off the target is not sent.
    Vector2 lo = mesh.boundsMin, hi = mesh.boundsMax;
    Vector2 c[4] = {toPixels.Apply(lo), toPixels.Apply({hi.x, lo.y}), toPixels.Apply(hi), toPixels.Apply({lo.x, hi.y})};
    float x0 = std::min({c[0].x, c[1].x, c[2].x, c[3].x}), x1 = std::max({c[0].x, c[1].x, c[2].x, c[3].x});
    float y0 = std::min({c[0].y, c[1].y, c[2].y, c[3].y}), y1 = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
    bool outside = x1 < 0 || y1 < 0 || x0 > size_.x || y0 > size_.y;
    if (clipOn_)
        outside = outside || x1 < float(clip_.x) || y1 < float(clip_.y) || x0 > float(clip_.x + clip_.w) ||
                  y0 > float(clip_.y + clip_.h) || clip_.w <= 0 || clip_.h <= 0;
    if (outside) {
        ++stats_.culled;
        return;
    }
    int base = int(vertices_.size());
    vertices_.resize(vertices_.size() + mesh.vertices.size());
    SDL_Vertex* out = vertices_.data() + base;
    const Transform2D& t = toPixels;
    for (const SDL_Vertex& v : mesh.vertices) {
        *out = v;
        out->position = {t.a * v.position.x + t.c * v.position.y + t.tx,
                         t.b * v.position.x + t.d * v.position.y + t.ty};
        ++out;
    }
    // The bounds' corners in pixels, as found above, widened as BoxOf widens.
    const Box box{x0 - 1, y0 - 1, x1 + 1, y1 + 1};
    if (mesh.disc.on && DrawDisc(mesh, toPixels, box)) return;
    int from = 0;
    for (const PackedMesh::Run& r : mesh.runs) {
        std::vector<int>& dst = BatchFor(nullptr, r.blend, box).indices;
        for (int i = from; i < r.endIndex; ++i) dst.push_back(mesh.indices[size_t(i)] + base);
        from = r.endIndex;
    }
    stats_.triangles += int(mesh.indices.size() / 3);
}

SDL_Texture* Canvas::DiscTexture(SDL_Color color, int w, int h) {
    const uint64_t key = uint64_t(color.r) | uint64_t(color.g) << 8 | uint64_t(color.b) << 16 |
                         uint64_t(color.a) << 24 | uint64_t(w) << 32 | uint64_t(h) << 40;
    if (auto it = discs_.find(key); it != discs_.end()) return it->second;
    // Discs of ever new colours or sizes within one frame keep their triangles.
    if (discFailed_ || discs_.size() >= 2 * kMaxDiscTextures) return nullptr;
    // Hard-edged, as the rasteriser draws a fan: a pixel is in when its centre is.
    std::vector<Uint32> pixels(size_t(w * h));
    const Uint32 rgb = Uint32(color.r) << 16 | Uint32(color.g) << 8 | Uint32(color.b);
    const float hx = float(w) * 0.5f, hy = float(h) * 0.5f;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float dx = (float(x) + 0.5f - hx) / hx, dy = (float(y) + 0.5f - hy) / hy;
            pixels[size_t(y * w + x)] = rgb | (dx * dx + dy * dy <= 1 ? Uint32(color.a) << 24 : 0);
        }
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!t || SDL_UpdateTexture(t, nullptr, pixels.data(), w * 4) != 0 ||
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND) != 0) {
        // Discs keep their triangles from now on.
        Log::Warning("Can't make a disc texture: {}", SDL_GetError());
        if (t) SDL_DestroyTexture(t);
        discFailed_ = true;
        return nullptr;
    }
    discs_.emplace(key, t);
    return t;
}

void Canvas::DropDiscTextures() {
    for (auto& [key, t] : discs_) SDL_DestroyTexture(t);
    discs_.clear();
}

bool Canvas::DrawDisc(const PackedMesh& mesh, const Transform2D& t, const Box& box) {
    // Upright (an axis-aligned ellipse) or turned without stretching (a circle).
    const float sx = std::hypot(t.a, t.b), sy = std::hypot(t.c, t.d);
    const bool upright = t.b == 0 && t.c == 0;
    const bool round = std::fabs(t.a * t.c + t.b * t.d) <= 1e-4f * sx * sy && std::fabs(sx - sy) <= 1e-4f * sx;
    if (!upright && !round) return false;
    // The texture is as large as the disc drawn: the renderer then copies its
    // pixels without scaling, the colour already in them.
    const int w = std::max(1, int(std::lround(2 * mesh.disc.radius * (upright ? std::fabs(t.a) : sx))));
    const int h = std::max(1, int(std::lround(2 * mesh.disc.radius * (upright ? std::fabs(t.d) : sy))));
    if (w > kDiscSize || h > kDiscSize) return false;
    SDL_Texture* texture = DiscTexture(mesh.vertices[0].color, w, h);
    if (!texture) return false;
    // Whole pixels: the renderer blits the square as a rectangle of pixels.
    const Vector2 c = t.Apply(mesh.disc.centre);
    const float x0 = std::round(c.x - float(w) * 0.5f), y0 = std::round(c.y - float(h) * 0.5f);
    const float x1 = x0 + float(w), y1 = y0 + float(h);
    Batch& b = BatchFor(texture, true, box);
    const int first = int(b.vertices.size());
    const SDL_Color white{255, 255, 255, 255};
    b.vertices.insert(b.vertices.end(), {SDL_Vertex{{x0, y0}, white, {0, 0}}, SDL_Vertex{{x1, y0}, white, {1, 0}},
                                         SDL_Vertex{{x1, y1}, white, {1, 1}}, SDL_Vertex{{x0, y1}, white, {0, 1}}});
    b.indices.insert(b.indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
    stats_.triangles += 2;
    return true;
}

void Canvas::Send(const Batch& b) {
    if (b.indices.empty()) return;
    SDL_RenderSetClipRect(renderer_, b.clipOn ? &b.clip : nullptr);
    // Geometry without a texture blends by the renderer's draw mode.
    if (!b.texture) SDL_SetRenderDrawBlendMode(renderer_, b.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    // Indices count from the frame's first vertex; SDL reads only the vertices they name.
    const std::vector<SDL_Vertex>& v = b.texture ? b.vertices : vertices_;
    if (SDL_RenderGeometry(renderer_, b.texture, v.data(), int(v.size()), b.indices.data(), int(b.indices.size())) !=
        0) {
        // A driver without geometry support says so once, not every frame.
        if (!geometryFailed_) Log::Error("Can't draw shapes: {}", SDL_GetError());
        geometryFailed_ = true;
    }
}

void Canvas::Flush() {
    if (clearPending_) {
        SDL_SetRenderDrawColor(renderer_, Byte(clear_.r), Byte(clear_.g), Byte(clear_.b), Byte(clear_.a));
        SDL_RenderClear(renderer_);
        clearPending_ = false;
    }
    for (size_t i = 0; i < batchCount_; ++i) Send(batches_[i]);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RenderSetClipRect(renderer_, nullptr);
    Discard();
}

void Canvas::CollectedTriangles(std::vector<SDL_Vertex>& vertices, std::vector<int>& indices) const {
    vertices = vertices_;
    indices.clear();
    for (size_t i = 0; i < batchCount_; ++i) {
        const Batch& b = batches_[i];
        const int shift = b.texture ? int(vertices.size()) : 0;
        if (b.texture) vertices.insert(vertices.end(), b.vertices.begin(), b.vertices.end());
        for (int k : b.indices) indices.push_back(k + shift);
    }
}

void Canvas::Discard() {
    clipOn_ = false;
    vertices_.clear();
    batchCount_ = 0;
}

}  // namespace engine
