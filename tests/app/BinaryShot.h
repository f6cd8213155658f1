#pragma once
// The play binary run headless with --screenshot, and its picture read back
// pixel by pixel.

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>

namespace binary_shot {

struct Rgb {
    int r, g, b;
};

inline std::ostream& operator<<(std::ostream& o, Rgb c) {
    return o << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

inline Rgb PixelAt(SDL_Surface* s, int x, int y) {
    Uint32 v = 0;
    const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
    std::memcpy(&v, p, s->format->BytesPerPixel);
    Uint8 r, g, b;
    SDL_GetRGB(v, s->format, &r, &g, &b);
    return {r, g, b};
}

inline bool Near(Rgb a, Rgb b, int tol = 6) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Picture = std::unique_ptr<SDL_Surface, SurfaceFree>;

// Runs the binary headless with `args` (e.g. "--scene UIPreview --window UIPause
// --frames 60"), its data folder `dataDir`, and loads the picture it wrote to
// `png`; empty when the run failed. The log goes beside the picture (.log).
inline Picture Shoot(const std::string& args, const std::string& dataDir, const std::string& png) {
    std::string cmd = std::string(HALBROOK_BINARY) + " --headless --seed 1 " + args + " --data-dir " + dataDir +
                      " --screenshot " + png + " > " + png + ".log 2>&1";
    if (std::system(cmd.c_str()) != 0) return nullptr;
    return Picture(IMG_Load(png.c_str()));
}

}  // namespace binary_shot
