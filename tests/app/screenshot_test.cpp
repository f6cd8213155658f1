// The play binary's --screenshot, headless: the engine test scene is drawn
// offscreen and its known shapes are found by colour where the camera puts
// them (orthographic size 5 on 1280 by 720: 72 pixels per unit, the origin at
// the centre).

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "support/TestSupport.h"

namespace {

struct Rgb {
    int r, g, b;
};

Rgb PixelAt(SDL_Surface* s, int x, int y) {
    Uint32 v = 0;
    const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
    std::memcpy(&v, p, s->format->BytesPerPixel);
    Uint8 r, g, b;
    SDL_GetRGB(v, s->format, &r, &g, &b);
    return {r, g, b};
}

bool Near(Rgb a, Rgb b, int tol = 6) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

// World point of the test scene to image pixel.
int Px(float x) { return int(640 + x * 72); }
int Py(float y) { return int(360 - y * 72); }

TEST(AppScreenshot, HeadlessFrameShowsTheTestSceneShapes) {
    testing_support::TempDir dir;
    std::string png = dir.str() + "/out.png";
    std::string cmd = std::string(HALBROOK_BINARY) + " --headless --frames 3 --seed 1 --data-dir " + dir.str() +
                      "/data --screenshot " + png + " > " + dir.str() + "/log.txt 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;

    SDL_Surface* img = IMG_Load(png.c_str());
    ASSERT_NE(img, nullptr) << IMG_GetError();
    EXPECT_EQ(img->w, 1280);
    EXPECT_EQ(img->h, 720);

    EXPECT_TRUE(Near(PixelAt(img, 5, 5), {23, 26, 33})) << "background outside the floor";
    EXPECT_TRUE(Near(PixelAt(img, Px(-4), Py(1.5f)), {0xE0, 0x30, 0x30})) << "red circle at (-4, 1.5)";
    EXPECT_TRUE(Near(PixelAt(img, Px(4), Py(1.2f)), {0x30, 0x60, 0xE0})) << "blue rounded box at (4, 1.5)";
    EXPECT_TRUE(Near(PixelAt(img, Px(4), Py(1.95f)), {0x18, 0x38, 0xA0})) << "its band, drawn over it";
    // The circle's white outline lies on its radius of 0.8.
    Rgb rim = PixelAt(img, Px(-4 + 0.8f), Py(1.5f));
    EXPECT_GT(rim.r + rim.g + rim.b, 600) << "outline of the circle";

    // Screen-space title at the top left: some near-white text pixels.
    int bright = 0;
    for (int y = 20; y < 50; ++y)
        for (int x = 24; x < 260; ++x) {
            Rgb p = PixelAt(img, x, y);
            if (p.r > 200 && p.g > 200 && p.b > 200) ++bright;
        }
    EXPECT_GT(bright, 100) << "the title text";
    SDL_FreeSurface(img);
}

}  // namespace
