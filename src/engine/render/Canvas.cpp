#include "engine/render/Canvas.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {
namespace {

Uint8 Byte(float v) { return Uint8(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

}  // namespace

Canvas::Canvas(SDL_Renderer* renderer) : renderer_(renderer), text_(std::make_unique<TextCache>(renderer)) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void Canvas::Clear(Color c) {
    vertices_.clear();
    indices_.clear();
    SDL_SetRenderDrawColor(renderer_, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a));
    SDL_RenderClear(renderer_);
}

void Canvas::Draw(const Mesh& mesh, const Transform2D& toPixels, SDL_Texture* texture) {
    if (mesh.indices.empty()) return;
    if (texture != batchTexture_) {
        Flush();
        batchTexture_ = texture;
    }
    int base = int(vertices_.size());
    for (const MeshVertex& v : mesh.vertices) {
        Vector2 p = toPixels.Apply(v.position);
        vertices_.push_back(SDL_Vertex{SDL_FPoint{p.x, p.y},
                                       SDL_Color{Byte(v.color.r), Byte(v.color.g), Byte(v.color.b), Byte(v.color.a)},
                                       SDL_FPoint{v.uv.x, v.uv.y}});
    }
    for (int i : mesh.indices) indices_.push_back(base + i);
}

void Canvas::Flush() {
    if (!indices_.empty()) {
        if (SDL_RenderGeometry(renderer_, batchTexture_, vertices_.data(), int(vertices_.size()), indices_.data(),
                               int(indices_.size())) != 0) {
            // A driver without geometry support says so once, not every frame.
            if (!geometryFailed_) Log::Error("Can't draw shapes: {}", SDL_GetError());
            geometryFailed_ = true;
        }
    }
    vertices_.clear();
    indices_.clear();
}

}  // namespace engine
