// The game-over and game-clear screens as the binary draws them over the
// preview's sample run: the coin figure in its coin colour until the
// count-up greys it, and the game-clear panel at its full size once zoomed.

#include <gtest/gtest.h>

#include <string>

#include "app/BinaryShot.h"
#include "support/TestSupport.h"

namespace {

using namespace binary_shot;

const Rgb kCoin{255, 185, 73};
const Rgb kCore{217, 255, 45};
const Rgb kGrey{73, 73, 73};

struct Box {
    int x0, y0, x1, y1;
};
// The coin and core figures of the game-over screen: its 1920 by 1080 canvas
// drawn at 1280 by 720.
constexpr Box kOverCoins{890, 168, 1000, 206};
constexpr Box kOverCores{890, 224, 1000, 262};

int CountNear(SDL_Surface* s, Box b, Rgb c) {
    int n = 0;
    for (int y = b.y0; y < b.y1; ++y)
        for (int x = b.x0; x < b.x1; ++x) n += Near(PixelAt(s, x, y), c, 24);
    return n;
}

TEST(WindowResults, TheGameOverCoinFigureGreysAsItCountsIntoCores) {
    testing_support::TempDir dir;
    struct Case {
        const char* name;
        int frames;
        bool counted;
    };
    const Case cases[] = {{"before the count-up", 120, false}, {"after it", 540, true}};
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string png = dir.str() + "/over" + std::to_string(run++) + ".png";
        Picture img = Shoot("--scene UIPreview --window UIGameOver --frames " + std::to_string(c.frames),
                            dir.str() + "/data", png);
        ASSERT_TRUE(img);
        const int coin = CountNear(img.get(), kOverCoins, kCoin);
        const int core = CountNear(img.get(), kOverCores, kCore);
        if (c.counted) {
            EXPECT_EQ(coin, 0) << "the coin figure ends grey";
            EXPECT_GT(CountNear(img.get(), kOverCoins, kGrey), 20);
            EXPECT_GT(core, 20) << "the core figure ends in the core colour";
        } else {
            EXPECT_GT(coin, 20) << "the coin figure shows in the coin colour";
            EXPECT_EQ(core, 0);
            EXPECT_GT(CountNear(img.get(), kOverCores, kGrey), 20) << "the cores wait in grey";
        }
    }
}

TEST(WindowResults, TheGameClearPanelStandsAtFullSizeAfterItsZoom) {
    testing_support::TempDir dir;
    Picture img = Shoot("--scene UIPreview --window UIGameClear --frames 120", dir.str() + "/data", dir.str() + "/clear.png");
    ASSERT_TRUE(img);
    // The 880 by 580 panel centred on the 1280 by 720 screen: its bluer face
    // just inside each edge, the dimmed backdrop just outside.
    const Rgb backdrop = PixelAt(img.get(), 100, 360);
    struct Edge {
        const char* name;
        int insideX, insideY, outsideX, outsideY;
    };
    const Edge edges[] = {{"left", 210, 470, 190, 470}, {"right", 1070, 470, 1090, 470},
                          {"top", 640, 80, 640, 60},    {"bottom", 300, 640, 300, 660}};
    for (const Edge& e : edges) {
        SCOPED_TRACE(e.name);
        const Rgb inside = PixelAt(img.get(), e.insideX, e.insideY);
        EXPECT_GT(inside.b, backdrop.b + 20) << "the panel's face: " << inside;
        EXPECT_TRUE(Near(PixelAt(img.get(), e.outsideX, e.outsideY), backdrop, 8))
            << PixelAt(img.get(), e.outsideX, e.outsideY);
    }
}

// A new achievement's toast over the game-over screen (both come at the end
// of a run) draws on none of the screen's texts: of the pixels the toast
// changes, none is a bright text pixel of the game-over screen alone.
TEST(WindowResults, TheAchievementToastLeavesTheGameOverTextsClear) {
    testing_support::TempDir dir;
    const std::string frames = " --frames 120";
    Picture over = Shoot("--scene UIPreview --window UIGameOver" + frames, dir.str() + "/data", dir.str() + "/over.png");
    Picture both = Shoot("--scene UIPreview --window UIGameOver,UIUnlockAchievementTip" + frames, dir.str() + "/data",
                         dir.str() + "/over_toast.png");
    ASSERT_TRUE(over && both);
    int toast = 0, onText = 0;
    for (int y = 0; y < 720; ++y)
        for (int x = 0; x < 1280; ++x) {
            const Rgb a = PixelAt(over.get(), x, y), b = PixelAt(both.get(), x, y);
            if (Near(a, b, 4)) continue;
            ++toast;
            if (a.r > 170 && a.g > 170 && a.b > 170) ++onText;
        }
    EXPECT_GT(toast, 5000) << "the toast shows";
    EXPECT_EQ(onText, 0) << "the toast covers text of the game-over screen";
}

}  // namespace
