// The popup and the message window as the binary draws them over the
// preview scene: the screen behind dimmed, the panel in the middle, the
// highlighted button apart from the other.

#include <gtest/gtest.h>

#include "app/BinaryShot.h"
#include "support/TestSupport.h"

namespace {

using namespace binary_shot;

int Sum(Rgb c) { return c.r + c.g + c.b; }

// The preview scene's plain background, undimmed.
constexpr Rgb kBackground = {0x2A, 0x31, 0x40};
// Points on the button faces, clear of their labels.
constexpr int kButtonY = 430;
constexpr int kNoX = 395, kYesX = 685, kOkX = 520;

// The window drawn over the preview scene, with the screen behind it dimmed;
// `panel` is the colour of the panel's face.
Picture ShootWindow(const testing_support::TempDir& dir, const char* key, Rgb& panel) {
    Picture img = Shoot(std::string("--scene UIPreview --window ") + key + " --frames 40", dir.str() + "/data",
                        dir.str() + "/" + key + ".png");
    if (!img) return img;
    const Rgb dimmed = PixelAt(img.get(), 640, 120);
    panel = PixelAt(img.get(), 330, 360);
    EXPECT_LT(Sum(dimmed), Sum(kBackground) - 40) << "backdrop " << dimmed;
    EXPECT_FALSE(Near(panel, dimmed, 8)) << "panel " << panel << " on " << dimmed;
    return img;
}

TEST(WindowPopup, TheHighlightedNoButtonStandsApartFromYes) {
    testing_support::TempDir dir;
    Rgb panel{};
    Picture img = ShootWindow(dir, "UIPopupWindow", panel);
    ASSERT_TRUE(img);
    const Rgb no = PixelAt(img.get(), kNoX, kButtonY);
    const Rgb yes = PixelAt(img.get(), kYesX, kButtonY);
    EXPECT_GT(Sum(yes), Sum(panel) + 60) << "yes " << yes << " on the panel " << panel;
    EXPECT_GT(Sum(no), Sum(yes) + 60) << "no " << no << ", yes " << yes;
    EXPECT_GT(no.b, no.r) << "the highlight keeps the buttons' blue";
}

TEST(WindowPopup, TheMessageWindowShowsOneHighlightedButton) {
    testing_support::TempDir dir;
    Rgb panel{};
    Picture img = ShootWindow(dir, "UIMessageWindow", panel);
    ASSERT_TRUE(img);
    const Rgb ok = PixelAt(img.get(), kOkX, kButtonY);
    EXPECT_GT(Sum(ok), Sum(panel) + 150) << "ok " << ok << " on the panel " << panel;
    // Where the popup has its yes button, the message window has panel only.
    EXPECT_TRUE(Near(PixelAt(img.get(), kYesX + 120, kButtonY), panel, 8));
}

}  // namespace
