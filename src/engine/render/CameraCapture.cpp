/*
 * Draws a camera into an offscreen target and returns the pixels as an Image, which EncodePNG()
 * turns into PNG bytes in memory. The encoder writes through a custom SDL_RWops whose callbacks
 * append to a byte vector.
 */
#include "engine/render/CameraCapture.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTarget.h"

namespace engine {

Color Image::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height || empty()) return Color::clear();
    // Rows follow each other with 4 bytes per pixel: (2, 1) in an image 10 wide starts at byte 48.
    const uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
    return {float(p[0]) / 255.0f, float(p[1]) / 255.0f, float(p[2]) / 255.0f, float(p[3]) / 255.0f};
}

Image CaptureCamera(Camera& camera, int width, int height) {
    // Beyond this an image would be a mistake, not a photo.
    constexpr int kMaxSide = 16384;
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        Log::Error("Camera capture: no image of {} by {} pixels", width, height);
        return {};
    }
    std::unique_ptr<RenderTarget> target = RenderTarget::OpenOffscreen({width, height});
    if (!target) return {};
    RenderSystem& rs = camera.world().Singleton<RenderSystem>();
    Vector2 screen = rs.screenSize();
    float ratio = rs.pixelRatio();
    // The camera derives its scale from the screen size, so the image's size stands in for it
    // while drawing, at one pixel per point. The saved values must go back afterwards, or later
    // drawing and mouse conversion would use the image's size.
    rs.SetScreen({float(width), float(height)}, 1);
    rs.DrawCamera(target->canvas(), camera);
    rs.SetScreen(screen, ratio);
    return target->ReadImage();
}

namespace {

// SDL output into a growing byte list.
size_t WriteBytes(SDL_RWops* rw, const void* data, size_t size, size_t count) {
    auto* out = static_cast<std::vector<uint8_t>*>(rw->hidden.unknown.data1);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size * count);
    // SDL expects the number of items written, not bytes; a smaller number would signal failure.
    return count;
}
Sint64 SizeOf(SDL_RWops* rw) { return Sint64(static_cast<std::vector<uint8_t>*>(rw->hidden.unknown.data1)->size()); }
Sint64 SeekEnd(SDL_RWops* rw, Sint64, int) { return SizeOf(rw); }  // written straight through: only "where am I"
size_t ReadNothing(SDL_RWops*, void*, size_t, size_t) { return 0; }
int CloseBytes(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
}

}  // namespace

std::vector<uint8_t> EncodePNG(const Image& image) {
    std::vector<uint8_t> out;
    if (image.empty() || image.rgba.size() < size_t(image.width) * size_t(image.height) * 4) {
        Log::Error("PNG: no image to encode");
        return out;
    }
    // The surface borrows the image's pixels without copying, so the image must outlive it;
    // freeing the surface leaves them alone.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.rgba.data()), image.width,
                                                              image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
    SDL_RWops* rw = surface ? SDL_AllocRW() : nullptr;
    if (!rw) {
        // The error is read before any cleanup call can replace it.
        Log::Error("PNG: {}", SDL_GetError());
        if (surface) SDL_FreeSurface(surface);
        return out;
    }
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->size = SizeOf;
    rw->seek = SeekEnd;
    rw->read = ReadNothing;
    rw->write = WriteBytes;
    rw->close = CloseBytes;
    rw->hidden.unknown.data1 = &out;
    // The 1 hands over `rw`: it is closed through CloseBytes(), which frees it, so it must not be
    // touched afterwards. The surface remains ours to free.
    bool ok = IMG_SavePNG_RW(surface, rw, 1) == 0;
    SDL_FreeSurface(surface);
    if (!ok) {
        Log::Error("PNG: can't encode the image: {}", SDL_GetError());
        // A failed encode may have written some bytes already; callers get an empty list instead.
        out.clear();
    }
    return out;
}

}  // namespace engine
