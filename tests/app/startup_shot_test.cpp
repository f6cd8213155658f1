// The binary's own start, headless: a fresh data folder shows the splash
// with the studio's mark after 3 s; the next launch skips the opening and
// reaches the hub once the splash is over.

#include <gtest/gtest.h>

#include <string>

#include "BinaryShot.h"
#include "support/TestSupport.h"

namespace {

using namespace binary_shot;

// The studio mark's amber plate, from its lower edge to its upper one.
bool Amber(Rgb c) { return c.r >= 200 && c.g >= 140 && c.g <= 215 && c.b >= 30 && c.b <= 110; }

int AmberPixels(SDL_Surface* s) {
    int n = 0;
    for (int y = 200; y < 520; y += 4)
        for (int x = 360; x < 920; x += 4) n += Amber(PixelAt(s, x, y));
    return n;
}

TEST(StartupShot, AFreshStartShowsTheSplashAndTheNextOneTheHub) {
    testing_support::TempDir dir;
    const std::string data = dir.str() + "/data";
    Picture splash = Shoot("--frames 180", data, dir.str() + "/splash.png");
    ASSERT_TRUE(splash) << "the run failed; see splash.png.log";
    ASSERT_EQ(splash->w, 1280);
    EXPECT_GT(AmberPixels(splash.get()), 1000) << "the studio mark fills the middle of the screen";
    EXPECT_TRUE(Near(PixelAt(splash.get(), 20, 20), {0x0C, 0x0E, 0x14})) << PixelAt(splash.get(), 20, 20);

    // The first launch was marked: the splash now leads to the hub.
    Picture hub = Shoot("--frames 300", data, dir.str() + "/hub.png");
    ASSERT_TRUE(hub) << "the run failed; see hub.png.log";
    EXPECT_LT(AmberPixels(hub.get()), 50) << "the splash is over";
    // The boards beside the tent, and the tent's cloth in the middle below them.
    const Rgb floor = PixelAt(hub.get(), 320, 600);
    EXPECT_TRUE(floor.r > floor.g && floor.g > floor.b && floor.r >= 80 && floor.r <= 120) << floor;
    int cloth = 0;
    double clothX = 0;
    for (int y = 0; y < hub->h; y += 2)
        for (int x = 0; x < hub->w; x += 2)
            if (Near(PixelAt(hub.get(), x, y), {0xA5, 0x71, 0x42}, 24)) {
                ++cloth;
                clothX += x;
            }
    ASSERT_GT(cloth, 500) << "the tent shows";
    EXPECT_NEAR(clothX / cloth, hub->w / 2.0, 40) << "in the middle of the hub";
}

}  // namespace
