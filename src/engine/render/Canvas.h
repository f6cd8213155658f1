#pragma once
// The drawing surface of one SDL renderer. A frame is collected first
// (vertices placed in pixels, grouped into batches) and sent on Flush, one
// SDL_RenderGeometry call per run of triangles with the same texture and the
// same need of blending, in the order they were drawn.
//
// Opaque triangles are sent without blending: the pixels are the same, and
// the software renderer blends each triangle through a scratch image.

#include <SDL.h>

#include <memory>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/Text.h"

namespace engine {

// Triangles already in the canvas's vertex form: positions in the owner's
// own units, colours as bytes. Renderers that draw the same shapes frame
// after frame keep one and only move it.
struct PackedMesh {
    struct Run {
        int endIndex;  // one past the run's last index
        bool blend;    // some vertex of the run is not fully opaque
    };
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    std::vector<Run> runs;
    Vector2 boundsMin, boundsMax;  // of the vertices

    void Pack(const Mesh& m);
    bool empty() const { return indices.empty(); }
};

class Canvas {
public:
    explicit Canvas(SDL_Renderer* renderer);
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    SDL_Renderer* renderer() const { return renderer_; }
    TextCache& text() { return *text_; }

    // Starts a frame: drops what was collected; the target is cleared to `c`
    // when the frame is sent.
    void Clear(Color c);
    // Mesh positions are mapped to pixels by `toPixels`; vertex colours are
    // multiplied by the texture (if any).
    void Draw(const Mesh& mesh, const Transform2D& toPixels, SDL_Texture* texture = nullptr);
    // The same for a packed mesh; skipped when it falls wholly off the target.
    void Draw(const PackedMesh& mesh, const Transform2D& toPixels);
    // Clips what is drawn from now on to a rectangle of the target's pixels
    // (SDL's clip rectangle, applied as the batches are sent); nullptr: no
    // clip. Nothing is collected while the clip is empty.
    void SetClip(const SDL_Rect* rect);
    bool clipped() const { return clipOn_; }
    const SDL_Rect& clip() const { return clip_; }
    // Sends what was collected; needed before reading pixels or presenting.
    void Flush();
    // Forgets what was collected without sending it (to time preparing alone).
    void Discard();
    // Per-frame upkeep of the caches; call once after each frame.
    void EndFrame() { text_->EndFrame(); }

    // What the frame collected (kept until the next Clear).
    struct Stats {
        int batches = 0;
        int triangles = 0;
        int culled = 0;  // packed meshes skipped as off the target
    };
    const Stats& stats() const { return stats_; }

private:
    struct Batch {
        SDL_Texture* texture;
        bool blend;
        int firstVertex, endVertex;  // the batch's indices count from firstVertex
        int firstIndex;
        bool clipOn;
        SDL_Rect clip;
    };
    // The batch that takes the next triangles of a mesh whose vertices start at `base`.
    Batch& BatchFor(SDL_Texture* texture, bool blend, int base);
    void Send(const Batch& b, int endIndex);

    SDL_Renderer* renderer_;
    std::unique_ptr<TextCache> text_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<Batch> batches_;
    Color clear_;
    bool clearPending_ = false;
    Vector2 size_;  // of the target, pixels
    bool clipOn_ = false;
    SDL_Rect clip_{0, 0, 0, 0};
    Stats stats_;
    bool geometryFailed_ = false;
};

}  // namespace engine
