// The achievement toast as the binary draws it over the preview scene: the
// badge and the title line at the top of the screen, gone again after its
// four seconds; and a creature's codex toast with its picture and name.

#include <gtest/gtest.h>

#include "app/BinaryShot.h"
#include "support/TestSupport.h"

namespace {

using namespace binary_shot;

constexpr Rgb kBackground = {0x2A, 0x31, 0x40};
constexpr Rgb kBadgeGold = {0xC8, 0x96, 0x2A};  // the disc of a cleared-run badge
constexpr int kBadgeX = 494, kBadgeY = 110;     // on the disc, below its emblem

// Pixels of the yellow title line, to the right of the badge.
int TitlePixels(SDL_Surface* img) {
    int n = 0;
    for (int y = 48; y < 68; ++y)
        for (int x = 555; x < 740; ++x)
            if (const Rgb c = PixelAt(img, x, y); c.r > 180 && c.g > 150 && c.b < 120) ++n;
    return n;
}

TEST(WindowTips, TheAchievementToastShowsItsBadgeAndTitleThenLeaves) {
    testing_support::TempDir dir;
    const std::string args = "--scene UIPreview --window UIUnlockAchievementTip --frames ";
    Picture shown = Shoot(args + "40", dir.str() + "/data", dir.str() + "/toast.png");
    ASSERT_TRUE(shown);
    EXPECT_TRUE(Near(PixelAt(shown.get(), kBadgeX, kBadgeY), kBadgeGold, 12))
        << PixelAt(shown.get(), kBadgeX, kBadgeY);
    EXPECT_GT(TitlePixels(shown.get()), 40);
    EXPECT_FALSE(Near(PixelAt(shown.get(), 800, 125), kBackground, 4)) << "the toast's back";
    EXPECT_TRUE(Near(PixelAt(shown.get(), 640, 400), kBackground));

    Picture later = Shoot(args + "300", dir.str() + "/data", dir.str() + "/later.png");
    ASSERT_TRUE(later);
    EXPECT_TRUE(Near(PixelAt(later.get(), kBadgeX, kBadgeY), kBackground)) << PixelAt(later.get(), kBadgeX, kBadgeY);
    EXPECT_EQ(TitlePixels(later.get()), 0);
}

// A creature met often enough: its own look as the picture, its name beside
// it, at the top of the screen.
TEST(WindowTips, ACreaturesCodexToastShowsItsLookAndItsName) {
    testing_support::TempDir dir;
    Picture shown = Shoot("--scene UIPreview --window UIUnlockManualTip --frames 40", dir.str() + "/data",
                          dir.str() + "/creature.png");
    ASSERT_TRUE(shown);
    int green = 0, white = 0;
    for (int y = 45; y < 150; ++y)
        for (int x = 455; x < 575; ++x)
            if (const Rgb c = PixelAt(shown.get(), x, y); c.g > c.r + 40 && c.g > c.b + 40) ++green;
    for (int y = 105; y < 133; ++y)
        for (int x = 600; x < 810; ++x)
            if (const Rgb c = PixelAt(shown.get(), x, y); c.r > 220 && c.g > 220 && c.b > 220) ++white;
    EXPECT_GT(green, 4000) << "the melon's rind";
    EXPECT_GT(white, 150) << "its name";
}

}  // namespace
