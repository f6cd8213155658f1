#pragma once
// The drawing surface of one SDL renderer. A frame is collected first
// (vertices placed in pixels, grouped into batches) and sent on Flush, one
// SDL_RenderGeometry call per batch: triangles with the same texture, the
// same need of blending and the same clip. Triangles join the batch of the
// draw before them when they can; otherwise an earlier batch of the same
// kind takes them if nothing drawn since then reaches into their box, so
// that no pixel comes out other than in plain draw order.
//
// Opaque triangles are sent without blending: the pixels are the same, and
// the software renderer blends each triangle through a scratch image.

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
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
    // Set when the triangles are a filled disc of one colour, a fan about
    // its centre (vertex 0): the canvas may draw it as one textured square.
    struct Disc {
        bool on = false;
        Vector2 centre;
        float radius = 0;
    };
    Disc disc;

    void Pack(const Mesh& m);
    bool empty() const { return indices.empty(); }
};

class Canvas {
public:
    explicit Canvas(SDL_Renderer* renderer);
    ~Canvas();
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
    // A small disc is drawn as one square of a disc texture of its colour and
    // size, made once: the software rasteriser pays per triangle, and a copy
    // of a small square costs less than the fan's triangles.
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

    // The triangles collected so far, in the order Flush would send them
    // (benchmarks set them beside a single plain call).
    void CollectedTriangles(std::vector<SDL_Vertex>& vertices, std::vector<int>& indices) const;

    // What the frame collected (kept until the next Clear).
    struct Stats {
        int batches = 0;
        int triangles = 0;
        int culled = 0;  // packed meshes skipped as off the target
    };
    const Stats& stats() const { return stats_; }

private:
    struct Box {
        float x0, y0, x1, y1;
        bool Meets(const Box& o) const { return x0 <= o.x1 && o.x0 <= x1 && y0 <= o.y1 && o.y0 <= y1; }
        void Add(const Box& o);
    };
    struct Batch {
        SDL_Texture* texture;
        bool blend;
        bool clipOn;
        SDL_Rect clip;
        Box box;                   // pixels its triangles may touch
        std::vector<int> indices;  // into the frame's vertices, or a textured batch's own
        std::vector<SDL_Vertex> vertices;  // a textured batch's own
    };
    // The batch that takes triangles of the given kind inside `box`.
    Batch& BatchFor(SDL_Texture* texture, bool blend, const Box& box);
    // The box of the vertices [first, end) of the frame, widened by a pixel.
    Box BoxOf(int first, int end) const;
    void Send(const Batch& b);
    // Draws a packed disc as a textured square; false when it can't (turned
    // and stretched, larger than the texture, no texture).
    bool DrawDisc(const PackedMesh& mesh, const Transform2D& toPixels, const Box& box);
    // A disc of that colour filling w by h pixels (nullptr when it can't be made).
    SDL_Texture* DiscTexture(SDL_Color color, int w, int h);
    void DropDiscTextures();

    SDL_Renderer* renderer_;
    std::unique_ptr<TextCache> text_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<Batch> batches_;  // the first batchCount_ are this frame's; the rest keep their storage
    size_t batchCount_ = 0;
    Color clear_;
    bool clearPending_ = false;
    Vector2 size_;  // of the target, pixels
    bool clipOn_ = false;
    SDL_Rect clip_{0, 0, 0, 0};
    Stats stats_;
    bool geometryFailed_ = false;
    std::unordered_map<uint64_t, SDL_Texture*> discs_;  // by colour and size
    bool discFailed_ = false;
};

}  // namespace engine
