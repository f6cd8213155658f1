#pragma once
// The drawing surface of one SDL renderer: collects triangles and sends them
// to SDL_RenderGeometry in as few calls as the textures allow.

#include <SDL.h>

#include <memory>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/Text.h"

namespace engine {

class Canvas {
public:
    explicit Canvas(SDL_Renderer* renderer);
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    SDL_Renderer* renderer() const { return renderer_; }
    TextCache& text() { return *text_; }

    void Clear(Color c);
    // Mesh positions are mapped to pixels by `toPixels`; vertex colours are
    // multiplied by the texture (if any).
    void Draw(const Mesh& mesh, const Transform2D& toPixels, SDL_Texture* texture = nullptr);
    // Sends what was collected; needed before reading pixels or presenting.
    void Flush();
    // Per-frame upkeep of the caches; call once after each frame.
    void EndFrame() { text_->EndFrame(); }

private:
    SDL_Renderer* renderer_;
    std::unique_ptr<TextCache> text_;
    SDL_Texture* batchTexture_ = nullptr;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    bool geometryFailed_ = false;
};

}  // namespace engine
