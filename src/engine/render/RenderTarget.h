#pragma once
// Where a frame is drawn: a window on the display, or an offscreen image
// (headless screenshots need no display at all). The app owns one target,
// draws its world into it once per frame and presents it.

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Canvas.h"
#include "engine/render/CameraCapture.h"
#include "engine/render/RenderSystem.h"

namespace engine {

class World;

class RenderTarget {
public:
    // A resizable, high-DPI aware window; nullptr (logged) when none opens.
    static std::unique_ptr<RenderTarget> OpenWindow(const std::string& title, const DisplaySettings& settings);
    // An image of the given size drawn by the software renderer.
    static std::unique_ptr<RenderTarget> OpenOffscreen(Vector2Int size);
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    bool isWindow() const { return window_ != nullptr; }
    SDL_Window* window() const { return window_; }
    Canvas& canvas() { return *canvas_; }
    Vector2 sizePoints() const;
    float pixelRatio() const;

    // Applies what changed in the world's display settings, reports the
    // screen size to its RenderSystem and draws its frame (not yet shown).
    void Draw(World& world);
    void Present();
    // Window events the target answers: a size the user gives the window
    // becomes the stored window size.
    void HandleEvent(World& world, const SDL_Event& e);
    // Writes the frame last drawn as a PNG; false (logged) on failure.
    bool SavePNG(const std::string& path);
    void ToggleFullScreen(World& world);
    // The whole frame last drawn, as RGBA bytes (empty on failure).
    Image ReadImage();
    // One pixel of the frame last drawn (tests, debugging); clear when outside.
    Color PixelAt(int x, int y);

private:
    RenderTarget() = default;
    void Apply(RenderSystem& rs);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // offscreen only
    std::unique_ptr<Canvas> canvas_;
    int appliedRevision_ = -1;
    int appliedVSync_ = -1;
    bool appliedCursor_ = true;
    bool videoStarted_ = false;
    std::vector<DisplayMode> modes_;  // of the window's display, reported on the first draw
    bool modesReported_ = false;
};

}  // namespace engine
