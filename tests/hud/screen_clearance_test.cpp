// Where a panel or a toast goes to keep clear of what it would cover: the
// world panel kept off the HUD plates, and the toast moved down past texts.
// Screen boxes in points, y down, on a 1280 by 720 screen.

#include <gtest/gtest.h>

#include <vector>

#include "hud/KeepClearOfHud.h"
#include "hud/UnlockTips.h"

namespace game {
namespace {

using engine::Rect;

TEST(ScreenClearance, AWorldPanelLeavesThePlatesByTheShortWayUpOrDown) {
    const Rect topLeft{16, 16, 416, 124}, bottomLeft{16, 572, 380, 132};
    const struct {
        const char* what;
        Rect box;
        std::vector<Rect> plates;
        float shift;
    } cases[] = {
        {"clear of every plate", {600, 300, 100, 50}, {topLeft, bottomLeft}, 0},
        {"under a top plate: down past its lower edge", {300, 100, 200, 80}, {topLeft}, 140 + 8 - 100},
        {"over a bottom plate: up past its upper edge", {300, 560, 200, 80}, {bottomLeft}, -(640 - (572 - 8))},
        {"beside a plate, not over it", {440, 20, 100, 60}, {topLeft}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FLOAT_EQ(KeepClearOfHud::ShiftOff(c.box, c.plates, 8, 720), c.shift);
    }
}

TEST(ScreenClearance, AToastMovesDownPastEachTextItWouldCoverOrStaysWhenNothingIsClear) {
    const Rect toast{430, 16, 420, 128};
    const struct {
        const char* what;
        std::vector<Rect> texts;
        float shift;
    } cases[] = {
        {"no text in the way", {{20, 20, 300, 40}}, 0},
        {"a row under it: below the row", {{600, 110, 250, 30}}, 110 + 30 + 8 - 16},
        {"a row right below that one too: below both", {{600, 110, 250, 30}, {600, 150, 250, 30}}, 150 + 30 + 8 - 16},
        {"texts down to the bottom: no place, it stays", {{400, 100, 500, 600}}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FLOAT_EQ(UIUnlockManualTip::ShiftPastTexts(toast, c.texts, 8, 720), c.shift);
    }
}

}  // namespace
}  // namespace game
