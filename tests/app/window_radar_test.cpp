// The core counter as the binary draws it over the preview scene after a
// gain: a pale plate at the top centre with the core and the number in the
// gain's blue, the screen below it left as it was.

#include <gtest/gtest.h>

#include "app/BinaryShot.h"
#include "support/TestSupport.h"

namespace {

using namespace binary_shot;

int Count(SDL_Surface* img, int x0, int y0, int x1, int y1, Rgb colour, int tol) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += Near(PixelAt(img, x, y), colour, tol);
    return n;
}

TEST(WindowCoreCounter, TheGainShowsTheNumberInBlueOnAPalePlateAtTheTop) {
    testing_support::TempDir dir;
    Picture img = Shoot("--scene UIPreview --window PanelCoreCounter --frames 40", dir.str() + "/data",
                        dir.str() + "/core_counter.png");
    ASSERT_TRUE(img);
    // The plate spans x 540 to 740 and y 24 to 88.
    EXPECT_TRUE(Near(PixelAt(img.get(), 700, 34), {0xF4, 0xF0, 0xE2}, 12)) << PixelAt(img.get(), 700, 34);
    EXPECT_GT(Count(img.get(), 630, 30, 710, 82, {0x1A, 0x78, 0xD0}, 30), 40) << "the number in the gain's blue";
    EXPECT_GT(Count(img.get(), 550, 32, 610, 80, {0x50, 0xC8, 0xF0}, 60), 60) << "the core";
    EXPECT_TRUE(Near(PixelAt(img.get(), 640, 140), {0x2A, 0x31, 0x40})) << "below the plate";
}

}  // namespace
