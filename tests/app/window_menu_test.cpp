// The title menu and the pause menu as the binary draws them: their buttons
// arrived at their slots, the title menu's with and without a saved run in
// the data folder.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/BinaryShot.h"
#include "support/TestSupport.h"

namespace {

using namespace binary_shot;

// A saved run as the game keeps it (the binary JSON form): {"IsBossRush": false}.
void WriteSavedRun(const std::string& dataDir) {
    std::filesystem::create_directories(dataDir);
    std::string bytes = "\x02";                   // an object
    bytes += std::string("\x01\x00\x00\x00", 4);  // of one member
    bytes += "\x0a" "IsBossRush";                 // its key
    bytes += std::string("\x06\x00", 2);          // false
    std::ofstream(dataDir + "/ROUND_DATA", std::ios::binary) << bytes;
}

// Slot centres of a 1920 by 1080 canvas drawn at 1280 by 720: anchored
// y = 155 + 185 k from the bottom, buttons from x = 80 on.
constexpr int kSlotY[] = {617, 493, 370, 247, 123};
constexpr int kButtonX = 70;
const Rgb kButton{69, 86, 115};     // the menu button's normal face
const Rgb kLit{121, 144, 185};      // the lit button (the top one, for keys and pads)
const Rgb kGreyed{80, 83, 88};      // a button whose window does not exist yet
const Rgb kBackdrop{20, 25, 36};    // the strip, or the dimmed game, behind the column
const Rgb kPreview{0x2A, 0x31, 0x40};

struct Case {
    const char* name;
    const char* window;
    bool savedRun;
    const char* faces;  // from the bottom slot up: b a button, L lit, g greyed
    Rgb right;          // beside the column
};

Rgb FaceOf(char face) { return face == 'L' ? kLit : face == 'g' ? kGreyed : kButton; }

TEST(WindowMenu, ButtonsStandAtTheirSlots) {
    testing_support::TempDir dir;
    const Case cases[] = {
        {"title menu, no saved run", "UIHomeMenu", false, "gbL", kPreview},
        {"title menu, a saved run", "UIHomeMenu", true, "gbbL", kPreview},
        {"pause menu", "UIPause", false, "bgggb", kBackdrop},
    };
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string data = dir.str() + "/data" + std::to_string(run);
        const std::string png = dir.str() + "/menu" + std::to_string(run++) + ".png";
        if (c.savedRun) WriteSavedRun(data);
        Picture img = Shoot(std::string("--scene UIPreview --window ") + c.window + " --frames 90", data, png);
        ASSERT_TRUE(img);
        const int buttons = static_cast<int>(std::strlen(c.faces));
        for (int k = 0; k < 5; ++k) {
            const Rgb at = PixelAt(img.get(), kButtonX, kSlotY[k]);
            const bool filled = k < buttons;
            EXPECT_TRUE(Near(at, filled ? FaceOf(c.faces[k]) : kBackdrop, 10)) << "slot " << k << ": " << at;
            // Between two slots the backdrop shows.
            const Rgb gap = PixelAt(img.get(), kButtonX, kSlotY[k] - 62);
            if (k < buttons - 1) {
                EXPECT_TRUE(Near(gap, kBackdrop, 10)) << "gap above slot " << k << ": " << gap;
            }
        }
        EXPECT_TRUE(Near(PixelAt(img.get(), 900, 300), c.right, 10)) << PixelAt(img.get(), 900, 300);
    }
}

}  // namespace
