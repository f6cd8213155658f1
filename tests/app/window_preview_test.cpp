// The window preview scene itself: it opens with its hint line, and --window
// alone opens it.

#include <gtest/gtest.h>

#include "app/BinaryShot.h"
#include "support/TestSupport.h"

namespace {

using namespace binary_shot;

// The hint line's light grey text sits along the bottom edge, over the plain background.
int HintPixels(SDL_Surface* img) {
    int n = 0;
    for (int y = 660; y < 715; ++y)
        for (int x = 0; x < 1280; x += 2)
            if (Near(PixelAt(img, x, y), {0xC8, 0xD0, 0xE0}, 40)) ++n;
    return n;
}

TEST(WindowPreview, OpensWithItsHintLineAndByWindowAlone) {
    testing_support::TempDir dir;
    for (const char* args : {"--scene UIPreview --frames 20", "--window NoSuchWindow --frames 20"}) {
        SCOPED_TRACE(args);
        Picture img = Shoot(args, dir.str() + "/data", dir.str() + "/preview.png");
        ASSERT_TRUE(img);
        EXPECT_GT(HintPixels(img.get()), 200);
        EXPECT_TRUE(Near(PixelAt(img.get(), 640, 200), {0x2A, 0x31, 0x40}));
    }
}

}  // namespace
