// The character select window as the binary draws it over the preview
// scene for one player: the highlight's outline in the first player's colour
// around card 1 (Ponpon) and its stat bars filled as far as its row says.

#include <gtest/gtest.h>

#include "app/BinaryShot.h"
#include "support/TestSupport.h"

namespace {

using namespace binary_shot;

constexpr Rgb kFirstPlayer = {0x3F, 0xB6, 0xFF};
constexpr Rgb kHealth = {0xE8, 0x58, 0x4E};
constexpr Rgb kSkill = {0x4E, 0xA8, 0xE8};
constexpr Rgb kBarBack = {0x0C, 0x10, 0x18};

TEST(WindowSelect, TheFirstPlayersOutlineFramesCardOneAndItsBarsEndHalfway) {
    testing_support::TempDir dir;
    Picture img = Shoot("--scene UIPreview --window UIPlayerSelect --frames 60", dir.str() + "/data",
                        dir.str() + "/select.png");
    ASSERT_TRUE(img) << "the run failed; see select.png.log";
    // Card 1 stands at (578, 210); its outline's sides are 64 pixels out.
    for (auto [x, y] : {std::pair{518, 210}, std::pair{638, 210}, std::pair{578, 140}, std::pair{578, 280}})
        EXPECT_TRUE(Near(PixelAt(img.get(), x, y), kFirstPlayer, 12)) << x << ", " << y << ": " << PixelAt(img.get(), x, y);
    // No outline around the cards beside it.
    EXPECT_FALSE(Near(PixelAt(img.get(), 642, 210), kFirstPlayer, 40));
    EXPECT_FALSE(Near(PixelAt(img.get(), 394, 210), kFirstPlayer, 40));
    // The bars of the single display (right panel) run from x 997 to 1233;
    // Ponpon's row fills both to one half, so they end at x 1115.
    struct Bar {
        int y;
        Rgb fill;
    };
    for (Bar bar : {Bar{548, kHealth}, Bar{578, kSkill}}) {
        SCOPED_TRACE(bar.y);
        EXPECT_TRUE(Near(PixelAt(img.get(), 1000, bar.y), bar.fill, 10)) << PixelAt(img.get(), 1000, bar.y);
        EXPECT_TRUE(Near(PixelAt(img.get(), 1110, bar.y), bar.fill, 10)) << PixelAt(img.get(), 1110, bar.y);
        EXPECT_TRUE(Near(PixelAt(img.get(), 1120, bar.y), kBarBack, 10)) << PixelAt(img.get(), 1120, bar.y);
        EXPECT_TRUE(Near(PixelAt(img.get(), 1228, bar.y), kBarBack, 10)) << PixelAt(img.get(), 1228, bar.y);
    }
}

}  // namespace
