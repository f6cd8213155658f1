// The binary's own start, headless: a fresh data folder shows the splash
// with the studio's mark after 3 s; the next launch skips the opening and
// reaches the hub once the splash is over, and its intro ends on the title
// menu beside the logo.

#include <gtest/gtest.h>

#include <algorithm>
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

// The title menu as a returning player first sees it: the whole logo stands
// clear of the menu's dark strip (and no second title stands over it), and
// the top button is already highlighted for keys and pads.
TEST(StartupShot, TheTitleMenuLeavesTheLogoClearAndHighlightsItsFirstButton) {
    testing_support::TempDir dir;
    const std::string data = dir.str() + "/data";
    ASSERT_TRUE(Shoot("--frames 30", data, dir.str() + "/first.png")) << "see first.png.log";
    Picture menu = Shoot("--frames 720", data, dir.str() + "/menu.png");
    ASSERT_TRUE(menu) << "the run failed; see menu.png.log";

    // The logo's gold (its rim and its letters), found over the top of the screen.
    int left = menu->w, right = -1, gold = 0;
    for (int y = 0; y < 260; y += 2)
        for (int x = 0; x < menu->w; x += 2)
            if (Amber(PixelAt(menu.get(), x, y))) {
                ++gold;
                left = std::min(left, x);
                right = std::max(right, x);
            }
    ASSERT_GT(gold, 800) << "the logo shows";
    // The strip is dark over the left of the screen, down to the bottom.
    const Rgb strip = PixelAt(menu.get(), 12, 700);
    EXPECT_LT(strip.r + strip.g + strip.b, 120) << strip;
    int stripRight = 0;
    while (stripRight < menu->w / 2 && Near(PixelAt(menu.get(), stripRight, 4), PixelAt(menu.get(), 4, 4), 8)) ++stripRight;
    EXPECT_GT(left, stripRight + 20) << "the logo starts right of the strip";
    EXPECT_GT(right - left, 480) << "the whole logo shows";

    // Three buttons without a saved run, at 370, 493 and 617 px; the top one
    // (single player) is lit, above the two greyed ones whose windows the
    // game does not have yet.
    auto face = [&](int y) {
        const Rgb c = PixelAt(menu.get(), 76, y);
        return c.r + c.g + c.b;
    };
    const int single = face(370), multi = face(493), settings = face(617);
    EXPECT_GT(single, multi + 60) << single << " " << multi;
    EXPECT_GT(single, settings + 60) << single << " " << settings;
}

}  // namespace
