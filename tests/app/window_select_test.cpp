// The character select window as the binary draws it over the preview
// scene for one player who has played no character yet: the highlight's
// outline in the first player's colour around the first card (Alpha) and its
// stat bars filled as far as its row says.

#include <gtest/gtest.h>

#include "app/BinaryShot.h"
#include "support/TestSupport.h"

namespace {

using namespace binary_shot;

constexpr Rgb kFirstPlayer = {0x3F, 0xB6, 0xFF};
constexpr Rgb kHealth = {0xE8, 0x58, 0x4E};
constexpr Rgb kSkill = {0x4E, 0xA8, 0xE8};
constexpr Rgb kBarBack = {0x0C, 0x10, 0x18};

TEST(WindowSelect, TheFirstPlayersOutlineFramesTheFirstCardAndItsBarsEndAtItsRow) {
    testing_support::TempDir dir;
    Picture img = Shoot("--scene UIPreview --window UIPlayerSelect --frames 60", dir.str() + "/data",
                        dir.str() + "/select.png");
    ASSERT_TRUE(img) << "the run failed; see select.png.log";
    // Card 0 stands at (454, 210); its outline's sides are 60 pixels out.
    for (auto [x, y] : {std::pair{394, 210}, std::pair{514, 210}, std::pair{454, 140}, std::pair{454, 280}})
        EXPECT_TRUE(Near(PixelAt(img.get(), x, y), kFirstPlayer, 12)) << x << ", " << y << ": " << PixelAt(img.get(), x, y);
    // No outline around the card beside it, nor left of the row.
    EXPECT_FALSE(Near(PixelAt(img.get(), 638, 210), kFirstPlayer, 40));
    EXPECT_FALSE(Near(PixelAt(img.get(), 330, 210), kFirstPlayer, 40));
    // The bars of the single display (right panel) run from x 997 to 1233;
    // Alpha's row fills health whole and skill to three quarters (x 1174).
    struct Bar {
        int y;
        Rgb fill;
        int end;
    };
    for (Bar bar : {Bar{548, kHealth, 1233}, Bar{578, kSkill, 1174}}) {
        SCOPED_TRACE(bar.y);
        EXPECT_TRUE(Near(PixelAt(img.get(), 1000, bar.y), bar.fill, 10)) << PixelAt(img.get(), 1000, bar.y);
        EXPECT_TRUE(Near(PixelAt(img.get(), bar.end - 6, bar.y), bar.fill, 10)) << PixelAt(img.get(), bar.end - 6, bar.y);
        if (bar.end < 1228) {
            EXPECT_TRUE(Near(PixelAt(img.get(), bar.end + 6, bar.y), kBarBack, 10)) << PixelAt(img.get(), bar.end + 6, bar.y);
        }
    }
}

}  // namespace
