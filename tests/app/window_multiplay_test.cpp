// The two-player windows as the binary draws them alone over the preview
// scene: the mode window with nothing highlighted when it opens (the local
// button looks as back does; the network one is greyed until the lobby
// scene exists), and the join window with both places waiting.

#include <gtest/gtest.h>

#include "app/BinaryShot.h"
#include "support/TestSupport.h"

namespace window_multiplay {
namespace {

using namespace binary_shot;

int Brightness(Rgb c) { return c.r + c.g + c.b; }

constexpr Rgb kSceneBackground = {0x2A, 0x31, 0x40};

// The backdrop dims the scene, and the panel in the middle stands on it.
void ExpectDimmedWithPanel(SDL_Surface* img, int panelX, int panelY, Rgb& panel) {
    const Rgb dimmed = PixelAt(img, 640, 40);
    panel = PixelAt(img, panelX, panelY);
    EXPECT_LT(Brightness(dimmed), Brightness(kSceneBackground) - 40) << "backdrop " << dimmed;
    EXPECT_FALSE(Near(panel, dimmed, 8)) << "panel " << panel << " on " << dimmed;
}

TEST(WindowMultiplay, TheModeWindowOpensWithNothingHighlighted) {
    testing_support::TempDir dir;
    Picture img = Shoot("--scene UIPreview --window UIMultiplayMode --frames 40", dir.str() + "/data",
                        dir.str() + "/mode.png");
    ASSERT_TRUE(img);
    Rgb panel{};
    ExpectDimmedWithPanel(img.get(), 372, 250, panel);
    // Beside the labels: the local button above, the network one below, back at the foot.
    const Rgb local = PixelAt(img.get(), 456, 298);
    const Rgb lan = PixelAt(img.get(), 456, 402);
    const Rgb back = PixelAt(img.get(), 546, 514);
    EXPECT_GT(Brightness(local), Brightness(panel) + 60) << "local " << local << " on the panel " << panel;
    EXPECT_TRUE(Near(back, local, 8)) << "back " << back << ", local " << local;
    EXPECT_GT(Brightness(lan), Brightness(panel) + 60) << "network " << lan;
    EXPECT_LE(Brightness(lan), Brightness(local) + 8) << "network " << lan << ", local " << local;
}

TEST(WindowMultiplay, TheJoinWindowOpensWithBothPlacesWaiting) {
    testing_support::TempDir dir;
    Picture img = Shoot("--scene UIPreview --window UILocalMultiplay --frames 40", dir.str() + "/data",
                        dir.str() + "/join.png");
    ASSERT_TRUE(img);
    Rgb panel{};
    ExpectDimmedWithPanel(img.get(), 240, 300, panel);
    // The middles of the two waiting pictures: the centre dot, grey, not the ready green.
    for (int x : {450, 830}) {
        const Rgb wait = PixelAt(img.get(), x, 324);
        EXPECT_TRUE(Near(wait, Rgb{0x80, 0x90, 0xA8}, 24)) << "x " << x << ": " << wait;
    }
}

}  // namespace
}  // namespace window_multiplay
