/*
 * Opens a window or an offscreen image, owns the SDL objects behind it and runs a world's frames
 * into its canvas. Draw applies changed display settings, reports the resulting size to the
 * RenderSystem and renders; Present then shows the frame in a window. Settings flow both ways:
 * Apply compares revisions and pushes changes to the window, while HandleEvent writes a user's
 * resize back into the settings. The functions that read pixels flush the canvas first, so that
 * collected drawing is included.
 */
#include "engine/render/RenderTarget.h"

#include <SDL_image.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

// Each early return destroys the half-built target, and the destructor releases just what had been
// made by then.
std::unique_ptr<RenderTarget> RenderTarget::OpenWindow(const std::string& title, const DisplaySettings& s) {
    std::unique_ptr<RenderTarget> t(new RenderTarget());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Warning("No window: {}", SDL_GetError());
        return nullptr;
    }
    // Set only after SDL started, so that the destructor's quit matches a successful init.
    t->videoStarted_ = true;
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (s.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    t->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, s.resolution.x,
                                  s.resolution.y, flags);
    if (!t->window_) {
        Log::Warning("No window: {}", SDL_GetError());
        return nullptr;
    }
    Uint32 rflags = SDL_RENDERER_ACCELERATED | (s.vSyncCount > 0 ? SDL_RENDERER_PRESENTVSYNC : 0);
    t->renderer_ = SDL_CreateRenderer(t->window_, -1, rflags);
    // Falls back to software drawing when no accelerated renderer can be made.
    if (!t->renderer_) t->renderer_ = SDL_CreateRenderer(t->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!t->renderer_) {
        Log::Warning("No renderer: {}", SDL_GetError());
        return nullptr;
    }
    // The window was created with these settings, so they count as applied and the first Apply
    // doesn't repeat them.
    t->appliedVSync_ = s.vSyncCount;
    t->appliedRevision_ = s.revision;
    SDL_ShowCursor(s.cursorVisible ? SDL_ENABLE : SDL_DISABLE);
    t->appliedCursor_ = s.cursorVisible;
    // A failed lookup returns a negative index, which becomes display 0. Modes are read here once,
    // for the display the window opened on.
    int display = std::max(SDL_GetWindowDisplayIndex(t->window_), 0);
    for (int i = 0, n = SDL_GetNumDisplayModes(display); i < n; ++i) {
        SDL_DisplayMode m;
        if (SDL_GetDisplayMode(display, i, &m) == 0) t->modes_.push_back({m.w, m.h, m.refresh_rate});
    }
    t->canvas_ = std::make_unique<Canvas>(t->renderer_);
    return t;
}

std::unique_ptr<RenderTarget> RenderTarget::OpenOffscreen(Vector2Int size) {
    std::unique_ptr<RenderTarget> t(new RenderTarget());
    t->surface_ = SDL_CreateRGBSurfaceWithFormat(0, std::max(size.x, 1), std::max(size.y, 1), 32,
                                                 SDL_PIXELFORMAT_ARGB8888);
    if (!t->surface_) {
        Log::Error("No offscreen image: {}", SDL_GetError());
        return nullptr;
    }
    t->renderer_ = SDL_CreateSoftwareRenderer(t->surface_);
    if (!t->renderer_) {
        Log::Error("No offscreen renderer: {}", SDL_GetError());
        return nullptr;
    }
    t->canvas_ = std::make_unique<Canvas>(t->renderer_);
    return t;
}

RenderTarget::~RenderTarget() {
    canvas_.reset();  // its textures belong to the renderer
    // The renderer goes before the window or surface it draws into.
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (surface_) SDL_FreeSurface(surface_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

Vector2 RenderTarget::sizePoints() const {
    if (window_) {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        return {float(w), float(h)};
    }
    // Offscreen, one point is one pixel, which agrees with the ratio of 1 below.
    return {float(surface_->w), float(surface_->h)};
}

float RenderTarget::pixelRatio() const {
    if (!window_) return 1;
    int pw = 0, ph = 0;
    SDL_GetRendererOutputSize(renderer_, &pw, &ph);
    Vector2 pts = sizePoints();
    // Output 1440 pixels high in a window 720 points high gives 2. A window without height gives 1
    // and avoids the division by zero.
    return pts.y > 0 ? float(ph) / pts.y : 1.0f;
}

void RenderTarget::Apply(RenderSystem& rs) {
    DisplaySettings& s = rs.display();
    // In most frames this comparison is the whole cost. An offscreen target has no window to
    // change, so it leaves here too.
    if (!window_ || s.revision == appliedRevision_) return;
    appliedRevision_ = s.revision;
    if (s.cursorVisible != appliedCursor_) {
        SDL_ShowCursor(s.cursorVisible ? SDL_ENABLE : SDL_DISABLE);
        appliedCursor_ = s.cursorVisible;
    }
    if (s.vSyncCount != appliedVSync_) {
        SDL_RenderSetVSync(renderer_, s.vSyncCount > 0 ? 1 : 0);
        appliedVSync_ = s.vSyncCount;
    }
    // SDL's desktop full-screen flag contains the plain full-screen bit, so this one test
    // recognises both kinds.
    bool isFull = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
    if (s.fullScreen != isFull) SDL_SetWindowFullscreen(window_, s.fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    // The stored resolution is the windowed size, so it is left unused in full screen and takes
    // effect on the way back.
    if (!s.fullScreen) {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        if (w != s.resolution.x || h != s.resolution.y) SDL_SetWindowSize(window_, s.resolution.x, s.resolution.y);
    }
    // Costs no disk write when only the cursor or vertical sync changed, as those aren't in the
    // file.
    rs.StoreDisplay();
}

void RenderTarget::HandleEvent(World& world, const SDL_Event& e) {
    if (!window_ || e.type != SDL_WINDOWEVENT || e.window.event != SDL_WINDOWEVENT_RESIZED) return;
    // Events of all the program's windows may arrive here; only this one's size matters.
    if (e.window.windowID != SDL_GetWindowID(window_)) return;
    DisplaySettings& s = world.Singleton<RenderSystem>().display();
    // Full screen sizes the window to the desktop; that is not the window size to keep.
    if (s.fullScreen || (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0) return;
    // Taken as applied already: a later change of another setting must not
    // snap the window back to its old size.
    s.resolution = {e.window.data1, e.window.data2};
}

void RenderTarget::Draw(World& world) {
    RenderSystem& rs = world.Singleton<RenderSystem>();
    if (window_ && !modesReported_) {
        rs.SetDisplayModes(modes_);
        modesReported_ = true;
    }
    // Must come before SetScreen: applying may resize the window, and the size measured next has
    // to be the new one.
    Apply(rs);
    rs.SetScreen(sizePoints(), pixelRatio());
    rs.Render(canvas_.get());
}

void RenderTarget::Present() {
    // Offscreen there is nothing to show, as the pixels are already in the surface.
    if (window_) SDL_RenderPresent(renderer_);
}

void RenderTarget::ToggleFullScreen(World& world) {
    RenderSystem& rs = world.Singleton<RenderSystem>();
    DisplaySettings& s = rs.display();
    s.fullScreen = !s.fullScreen;
    ++s.revision;
    // Applied at once instead of waiting for the next Draw.
    Apply(rs);
}

Color RenderTarget::PixelAt(int x, int y) {
    canvas_->Flush();
    Uint32 v = 0;
    SDL_Rect r{x, y, 1, 1};
    if (SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_ARGB8888, &v, 4) != 0) return Color::clear();
    // ARGB8888 holds alpha in the top byte, then red, green and blue: 0xFF336699 gives 0.2, 0.4,
    // 0.6 and alpha 1.
    return {float((v >> 16) & 0xFF) / 255.0f, float((v >> 8) & 0xFF) / 255.0f, float(v & 0xFF) / 255.0f,
            float(v >> 24) / 255.0f};
}

Image RenderTarget::ReadImage() {
    canvas_->Flush();
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return {};
    Image img;
    img.width = w;
    img.height = h;
    img.rgba.resize(size_t(w) * size_t(h) * 4);
    // RGBA32 means the bytes lie as red, green, blue, alpha in memory on either byte order. Rows
    // are w * 4 bytes with no padding, matching the buffer's size.
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, img.rgba.data(), w * 4) != 0) {
        Log::Error("Can't read the frame back: {}", SDL_GetError());
        return {};
    }
    return img;
}

bool RenderTarget::SavePNG(const std::string& path) {
    canvas_->Flush();
    // Offscreen, the surface already holds the frame and is saved directly; a window's pixels are
    // first copied into a temporary one.
    SDL_Surface* shot = surface_;
    if (window_) {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (shot && SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) != 0) {
            SDL_FreeSurface(shot);
            shot = nullptr;
        }
    }
    bool ok = shot && IMG_SavePNG(shot, path.c_str()) == 0;
    if (!ok) Log::Error("Can't write the screenshot {}: {}", path, SDL_GetError());
    else Log::Info("Screenshot written to {}", path);
    // Frees only the temporary copy; the target's own surface is still in use.
    if (shot && shot != surface_) SDL_FreeSurface(shot);
    return ok;
}

}  // namespace engine
