// The play binary's --screenshot, headless: the engine test scene
// (content/scenes/test/EngineTestScene.json) is drawn offscreen and its
// known shapes are found by colour where the camera puts them. The game's
// camera rig frames the hero (at (0, -1.5), radius 4: orthographic size 16/3
// on 1280 by 720, 67.5 pixels a unit) and its resting noise moves the view by
// a few pixels, which the ball, resting at (-4, 1.5), measures in each picture.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <future>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/BinaryShot.h"
#include "support/TestSupport.h"

namespace {

using binary_shot::Near;
using binary_shot::PixelAt;
using binary_shot::Rgb;

struct Vector2f {
    float x, y;
};

constexpr float kPixelsPerUnit = 67.5f;
constexpr float kCentreY = -1.5f;

// World point of the test scene to image pixel, for a view at rest.
int Px(float x) { return int(std::lround(640 + x * kPixelsPerUnit)); }
int Py(float y) { return int(std::lround(360 - (y - kCentreY) * kPixelsPerUnit)); }

// Runs the binary headless for `frames` frames of a scene (the engine test
// scene unless another is named) and loads its screenshot.
SDL_Surface* Shoot(const testing_support::TempDir& dir, int frames, const std::string& scene = "EngineTestScene") {
    std::string png = dir.str() + "/frame" + std::to_string(frames) + scene + ".png";
    std::string cmd = std::string(HALBROOK_BINARY) + " --headless --scene " + scene +
                      " --frames " + std::to_string(frames) + " --seed 1 --data-dir " + dir.str() +
                      "/data --screenshot " + png + " > " + dir.str() + "/log.txt 2>&1";
    if (std::system(cmd.c_str()) != 0) return nullptr;
    return IMG_Load(png.c_str());
}

// Mean pixel position of the ball's red within a box around its place at rest.
Vector2f RedCentroid(SDL_Surface* img) {
    double sx = 0, sy = 0;
    int n = 0;
    for (int y = Py(1.5f) - 90; y < Py(1.5f) + 90; ++y)
        for (int x = Px(-4) - 90; x < Px(-4) + 90; ++x)
            if (Near(PixelAt(img, x, y), {0xE0, 0x30, 0x30}, 12)) {
                sx += x;
                sy += y;
                ++n;
            }
    return n ? Vector2f{float(sx / n), float(sy / n)} : Vector2f{-1, -1};
}

// A picture's view: world points to pixels, the camera's drift measured by the ball.
struct View {
    SDL_Surface* img = nullptr;
    float dx = 0, dy = 0;
    explicit View(SDL_Surface* s) : img(s) {
        Vector2f ball = RedCentroid(s);
        dx = ball.x - float(Px(-4));
        dy = ball.y - float(Py(1.5f));
    }
    int X(float x) const { return int(std::lround(float(Px(x)) + dx)); }
    int Y(float y) const { return int(std::lround(float(Py(y)) + dy)); }
    Rgb At(float x, float y) const { return PixelAt(img, X(x), Y(y)); }
    float drift() const { return std::hypot(dx, dy); }
};

TEST(AppScreenshot, BeaconAnimatesSparksBurstAndTheCameraShakes) {
    testing_support::TempDir dir;
    SDL_Surface* start = Shoot(dir, 3);
    SDL_Surface* peak = Shoot(dir, 36);     // 0.6 s: the beacon holds its raised pink light
    ASSERT_TRUE(start && peak);
    View s(start), p(peak);

    // The beacon's light (skeleton animation): green at rest, raised and pink at its peak.
    EXPECT_TRUE(Near(s.At(-5.5f, -2.7f), {0x40, 0xFF, 0x80}, 10)) << "green light at rest " << s.At(-5.5f, -2.7f);
    EXPECT_TRUE(Near(p.At(-5.5f, -2.1f), {0xFF, 0x40, 0xC0}, 10)) << "pink light raised " << p.At(-5.5f, -2.1f);
    EXPECT_FALSE(Near(p.At(-5.5f, -2.7f), {0x40, 0xFF, 0x80}, 40)) << "the light left its rest";

    // The sparks: a yellow blob at the fountain, then a ring of orange sparks around it.
    EXPECT_TRUE(Near(s.At(5.5f, -3), {0xFF, 0xD0, 0x40}, 14)) << "burst at the fountain " << s.At(5.5f, -3);
    EXPECT_LT(p.At(5.5f, -3).r, 120) << "the sparks flew off";
    int sparks = 0;
    for (int y = p.Y(-3) - 120; y < p.Y(-3) + 120; ++y)
        for (int x = p.X(5.5f) - 120; x < p.X(5.5f) + 120; ++x) {
            Rgb c = PixelAt(peak, x, y);
            if (c.r > 170 && c.g > 60 && c.g < 215 && c.b < 130) ++sparks;
        }
    EXPECT_GT(sparks, 200) << "sparks around the fountain";

    // At rest the view only drifts with the rig's slow resting noise; the
    // strong shake from 1 s to 1.4 s throws it much further, quickly.
    EXPECT_LT(std::max(s.drift(), p.drift()), 6.0f);
    float shaken = 0;
    for (int frame : {64, 68, 72, 76, 80}) {
        SDL_Surface* img = Shoot(dir, frame);
        ASSERT_TRUE(img);
        shaken = std::max(shaken, View(img).drift());
        SDL_FreeSurface(img);
    }
    EXPECT_GT(shaken, 10.0f) << "camera shake";
    SDL_FreeSurface(start);
    SDL_FreeSurface(peak);
}

TEST(AppScreenshot, HeadlessFrameShowsTheTestSceneShapes) {
    testing_support::TempDir dir;
    std::string png = dir.str() + "/out.png";
    std::string cmd = std::string(HALBROOK_BINARY) + " --headless --scene EngineTestScene --frames 3 --seed 1 --data-dir " +
                      dir.str() + "/data --screenshot " + png + " > " + dir.str() + "/log.txt 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;

    SDL_Surface* img = IMG_Load(png.c_str());
    ASSERT_NE(img, nullptr) << IMG_GetError();
    EXPECT_EQ(img->w, 1280);
    EXPECT_EQ(img->h, 720);

    View v(img);
    EXPECT_TRUE(Near(PixelAt(img, 5, 710), {23, 26, 33})) << "background outside the room";
    EXPECT_TRUE(Near(v.At(-4, 1.5f), {0xE0, 0x30, 0x30})) << "red circle at (-4, 1.5)";
    EXPECT_TRUE(Near(v.At(4, 1.2f), {0x30, 0x60, 0xE0})) << "blue rounded box at (4, 1.5)";
    EXPECT_TRUE(Near(v.At(4, 1.95f), {0x18, 0x38, 0xA0})) << "its band, drawn over it";
    // The circle's white outline lies on its radius of 0.8.
    Rgb rim = v.At(-4 + 0.78f, 1.5f);
    EXPECT_GT(rim.r + rim.g + rim.b, 600) << "outline of the circle";
    // The Monster creature where the arena set it down, at (6, -0.5), its
    // round green body 0.45 above its feet (it has barely started towards the hero).
    EXPECT_TRUE(Near(v.At(5.95f, -0.05f), {0x70, 0xC0, 0x40}, 16)) << "the monster's body " << v.At(5.95f, -0.05f);

    // Screen-space title at the top left: some near-white text pixels.
    int bright = 0;
    for (int y = 20; y < 50; ++y)
        for (int x = 24; x < 260; ++x) {
            Rgb p = PixelAt(img, x, y);
            if (p.r > 200 && p.g > 200 && p.b > 200) ++bright;
        }
    EXPECT_GT(bright, 100) << "the title text";
    SDL_FreeSurface(img);
}

// The data scene's own forms: the tile layers, the gun the hero's hand bone
// carries, the chest glowing beside the hero and the title in Chinese.
TEST(AppScreenshot, TheTileMapTheBoneCarriedGunAndTheChineseTitleShow) {
    testing_support::TempDir dir;
    SDL_Surface* img = Shoot(dir, 3);
    ASSERT_NE(img, nullptr);

    View v(img);
    // Walls round the room and across its middle, on a floor of tiles with
    // their edges drawn.
    const Rgb wall{0x4A, 0x52, 0x5E}, floor{0x2E, 0x34, 0x3D};
    EXPECT_TRUE(Near(v.At(0.5f, -3.9f), wall)) << "bottom wall " << v.At(0.5f, -3.9f);
    EXPECT_TRUE(Near(v.At(-7.5f, -1.5f), wall)) << "left wall";
    EXPECT_TRUE(Near(v.At(-1.5f, 0.3f), wall)) << "middle wall " << v.At(-1.5f, 0.3f);
    EXPECT_TRUE(Near(v.At(-6.5f, -0.9f), floor)) << "floor tile " << v.At(-6.5f, -0.9f);
    int darkest = 255;
    for (int x = v.X(-6) - 4; x <= v.X(-6) + 4; ++x) darkest = std::min(darkest, PixelAt(img, x, v.Y(-0.9f)).r);
    EXPECT_LT(darkest, floor.r - 5) << "the edge between two floor tiles";

    // The gun hangs on the OneHand bone, in front of the hero aiming right:
    // its steel body and orange muzzle, which the hero's own look lacks.
    EXPECT_TRUE(Near(v.At(0.75f, -1.55f), {0xA0, 0xB2, 0xD6}, 14)) << "gun body " << v.At(0.75f, -1.55f);
    EXPECT_TRUE(Near(v.At(0.97f, -1.55f), {0xFF, 0x9A, 0x40}, 14)) << "gun muzzle " << v.At(0.97f, -1.55f);

    // The hero starts near the chest: its glow shows just above its lid.
    Rgb glow = v.At(-2.2f, -1.75f);
    EXPECT_TRUE(glow.r > 200 && glow.g > 170 && glow.b < 170) << "chest glow " << glow;

    // The Chinese title right of the English one, in gold. Its Chinese part
    // (after the widest gap, the space after "Halbrook") must be real glyphs:
    // a missing glyph is an empty box, whose rows cross at most two strokes.
    auto gold = [&](int x, int y) {
        Rgb p = PixelAt(img, x, y);
        return p.r > 180 && p.g > 160 && p.b > 90 && p.b < 215;
    };
    std::vector<int> columns;
    for (int x = 290; x < 700; ++x)
        for (int y = 16; y < 56; ++y)
            if (gold(x, y)) {
                columns.push_back(x);
                break;
            }
    ASSERT_GT(columns.size(), 40u) << "no Chinese title";
    int from = columns.front(), gap = 0;
    for (size_t i = 1; i < columns.size(); ++i)
        if (columns[i] - columns[i - 1] > gap) gap = columns[i] - columns[i - 1], from = columns[i];
    int to = columns.back(), strokes = 0;
    for (int y = 16; y < 56; ++y) {
        int runs = 0;
        for (int x = from; x <= to; ++x) runs += gold(x, y) && !gold(x - 1, y);
        strokes = std::max(strokes, runs);
    }
    EXPECT_GT(to - from, 60) << "four Chinese characters";
    EXPECT_GT(strokes, 8) << "the Chinese characters are boxes";
    SDL_FreeSurface(img);
}

// The turret at (-6.2, 2.6) fires its ring of 8 small enemy shots (speed 4,
// starting 0.4 out) at 0.5 s, and its fan of 5 at the practice target 1.5 s
// later (speed 4.5, 14 degrees apart). Shots are the enemies' magenta.
TEST(AppScreenshot, TheTurretsShotsFlyInARingAndThenInAFanAtTheTarget) {
    testing_support::TempDir dir;
    const Rgb magenta{0xFF, 0x40, 0xB0};
    const Vector2f turret{-6.2f, 2.6f};
    // Magenta pixels within 0.3 units of a point.
    auto shotsNear = [&](const View& v, Vector2f p) {
        int n = 0;
        const int r = int(0.3f * kPixelsPerUnit);
        for (int y = v.Y(p.y) - r; y <= v.Y(p.y) + r; ++y)
            for (int x = v.X(p.x) - r; x <= v.X(p.x) + r; ++x)
                if (x >= 0 && y >= 0 && x < v.img->w && y < v.img->h && Near(PixelAt(v.img, x, y), magenta, 20)) ++n;
        return n;
    };
    auto along = [&](float degrees, float distance) {
        const float a = degrees * 3.14159265f / 180;
        return Vector2f{turret.x + std::cos(a) * distance, turret.y + std::sin(a) * distance};
    };

    SDL_Surface* ring = Shoot(dir, 48);  // 0.3 s of flight: 0.4 + 1.2 out
    ASSERT_NE(ring, nullptr);
    View r(ring);
    for (float a : {0.0f, 270.0f, 315.0f}) EXPECT_GT(shotsNear(r, along(a, 1.6f)), 40) << "ring shot at " << a;
    EXPECT_LT(shotsNear(r, along(0, 3.0f)), 5) << "nothing yet where the ring has not reached";
    SDL_FreeSurface(ring);

    SDL_Surface* fan = Shoot(dir, 150);  // the fan's 0.5 s: 0.4 + 2.25 out
    ASSERT_NE(fan, nullptr);
    View f(fan);
    const float aim = std::atan2(2.3f - 2.6f, 6.2f + 6.2f) * 180 / 3.14159265f;
    for (float a : {-14.0f, 0.0f, 14.0f}) EXPECT_GT(shotsNear(f, along(aim + a, 2.65f)), 40) << "fan shot at " << a;
    SDL_FreeSurface(fan);
}

// --- the UI toolkit scene ---------------------------------------------------------
// content/ui/Test/UIToolkitScreen.json places every block from the upper
// left corner in canvas units; at 1280 by 720 a unit is a pixel. Frame 30 is
// half a second in: the vertical fill has run a third of the way up, the
// skeleton's light holds raised and pink, the walker is right of its start.

int CountNear(SDL_Surface* img, Rgb c, int x0, int y0, int x1, int y1, int tol = 12) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += Near(PixelAt(img, x, y), c, tol);
    return n;
}

TEST(AppScreenshot, TheUIToolkitSceneShowsEveryWidgetInItsPlace) {
    testing_support::TempDir dir;
    SDL_Surface* img = Shoot(dir, 30, "UIToolkitTestScene");
    ASSERT_NE(img, nullptr) << IMG_GetError();
    auto at = [&](int x, int y) { return PixelAt(img, x, y); };
    const Rgb background{0x16, 0x19, 0x1F};

    struct Spot {
        const char* what;
        int x, y;
        Rgb colour;
    };
    const Spot spots[] = {
        // Panels in a grid of three columns (cells 96 by 64, 8 apart, 8 in).
        {"grid cell 1", 80, 104, {0xD0, 0x48, 0x48}},
        {"grid cell 2", 184, 104, {0xE0, 0x88, 0x38}},
        {"grid cell 3", 288, 104, {0xE0, 0xD0, 0x40}},
        {"grid cell 4", 80, 176, {0x50, 0xB0, 0x50}},
        {"grid cell 6", 288, 176, {0x90, 0x58, 0xC0}},
        {"between grid cells", 132, 104, {0x1E, 0x24, 0x30}},
        // Three panels sharing a vertical layout's height (56 each, 8 apart).
        {"stacked panel 1", 184, 268, {0x3A, 0x6E, 0xA5}},
        {"stacked panel 2", 184, 332, {0x3A, 0xA5, 0x7A}},
        {"stacked panel 3", 184, 396, {0xA5, 0x3A, 0x6E}},
        // Sliced: the 16-unit rim keeps its width on a 320 by 96 panel.
        {"sliced rim, left", 380, 112, {0xE8, 0xC0, 0x60}},
        {"sliced rim, top", 528, 76, {0xE8, 0xC0, 0x60}},
        {"sliced face beside the rim", 392, 112, {0x2A, 0x34, 0x42}},
        {"sliced face, middle", 528, 112, {0x2A, 0x34, 0x42}},
        // Half filled from the left.
        {"half fill, filled", 520, 272, {0x40, 0xC0, 0xFF}},
        {"half fill, empty", 536, 272, {0x1A, 0x1D, 0x24}},
        {"half fill, far end", 680, 272, {0x1A, 0x1D, 0x24}},
        // A third up its 128-unit track.
        {"vertical fill, low", 392, 424, {0xFF, 0x90, 0x40}},
        {"vertical fill, above", 392, 330, {0x1A, 0x1D, 0x24}},
        // The menu: the first button selected, the next one plain.
        {"selected button", 720, 88, {0xE0, 0xA0, 0x40}},
        {"plain button", 720, 148, {0x4A, 0x5A, 0x70}},
        {"toggle", 720, 208, {0x4A, 0x5A, 0x70}},
        {"toggle's box", 744, 208, {0x20, 0x26, 0x2E}},
        {"slider's track, empty half", 930, 268, {0x20, 0x26, 0x2E}},
        // The scroll view: rows inside its mask, nothing drawn below it.
        {"list row 1", 620, 468, {0x5A, 0x4A, 0x8A}},
        {"list row 2", 620, 508, {0x8A, 0x5A, 0x4A}},
        {"list row 5, inside the mask", 620, 616, {0x5A, 0x4A, 0x8A}},
        {"list row 5, outside the mask", 620, 634, background},
        {"list row 6, outside the mask", 620, 668, background},
        {"scrollbar handle at the top", 680, 460, {0x80, 0x90, 0xA0}},
    };
    for (const Spot& s : spots) EXPECT_TRUE(Near(at(s.x, s.y), s.colour, 10)) << s.what << ": " << at(s.x, s.y);

    // The tiled checker repeats every 32 units along its lower row of tiles.
    for (int k = 0; k < 10; ++k) {
        EXPECT_TRUE(Near(at(376 + 32 * k, 232), {0x3C, 0x70, 0x40}, 10)) << "dark square of tile " << k;
        EXPECT_TRUE(Near(at(392 + 32 * k, 232), {0xA0, 0xE0, 0x70}, 10)) << "light square of tile " << k;
    }
    // Rich text: its red and green runs; the skeleton's raised pink light in
    // its panel; the world-space panel riding above the walker; the hint.
    EXPECT_GT(CountNear(img, {0xFF, 0x50, 0x50}, 432, 304, 520, 344), 30) << "red run";
    EXPECT_GT(CountNear(img, {0x50, 0xFF, 0x50}, 520, 304, 688, 344), 30) << "green run";
    EXPECT_GT(CountNear(img, {0xFF, 0x40, 0xC0}, 24, 448, 344, 624, 16), 300) << "the skeleton's light";
    EXPECT_GT(CountNear(img, {0xD0, 0x5A, 0x9A}, 980, 300, 1280, 430), 3000) << "the world-space panel";
    int hint = 0;
    for (int y = 670; y < 716; ++y)
        for (int x = 40; x < 1240; ++x) {
            Rgb p = at(x, y);
            hint += p.r > 150 && p.g > 150 && p.b > 150;
        }
    EXPECT_GT(hint, 300) << "the hint line";
    SDL_FreeSurface(img);
}

// --- the weapon range ------------------------------------------------------------
// Dummy B carries a mini-boss bar: its frame sits at the top centre (x 480
// to 800, y 96 to 128) with the full red health along y 102 to 116.
TEST(AppScreenshot, TheWeaponRangeShowsTheBarredDummysBarAtTheTopCentre) {
    testing_support::TempDir dir;
    SDL_Surface* img = Shoot(dir, 30, "WeaponRange");
    ASSERT_NE(img, nullptr) << IMG_GetError();
    int red = 0;
    for (int y = 104; y < 115; ++y)
        for (int x = 492; x < 788; ++x) {
            const Rgb c = PixelAt(img, x, y);
            red += c.r > 180 && c.g < 128 && c.b < 128;
        }
    EXPECT_GT(red, 296 * 11 * 9 / 10);
    // The frame's dark track on either side of the fill, no shield under it.
    for (int x : {487, 793}) EXPECT_LT(PixelAt(img, x, 109).r, 60) << x;
    EXPECT_LT(PixelAt(img, 640, 121).b, 60);
    SDL_FreeSurface(img);
}

// --- the Forest --------------------------------------------------------------------
// The binary's own start: a run straight into the Forest. Four seconds in,
// the player has walked in from the start room's left doorway, whose two door
// blocks stand raised for good (the way back to the previous level), with the
// hedge wall above and below them and the grass floor to the right.
TEST(AppScreenshot, TheForestsFirstRoomShowsItsFloorItsHedgeWallAndTheRaisedDoorBlocks) {
    testing_support::TempDir dir;
    SDL_Surface* img = Shoot(dir, 240, "RunStart");
    ASSERT_NE(img, nullptr) << IMG_GetError();
    const Rgb grass{0x6F, 0xA8, 0x4F}, hedge{0x24, 0x50, 0x2A}, block{0x6B, 0x5E, 0x52};
    struct Count {
        int n = 0;
        double x = 0, y = 0;
        void Add(int px, int py) { ++n, x += px, y += py; }
    } g, h, b;
    for (int y = 0; y < img->h; ++y)
        for (int x = 0; x < img->w; ++x) {
            const Rgb c = PixelAt(img, x, y);
            if (Near(c, grass)) g.Add(x, y);
            if (Near(c, hedge)) h.Add(x, y);
            if (Near(c, block)) b.Add(x, y);
        }
    const int all = img->w * img->h;
    EXPECT_GT(g.n, all / 4) << "the floor fills most of the view";
    EXPECT_GT(h.n, 2000) << "the hedge wall shows";
    // The fight has begun: the view widens to hold its enemies.
    EXPECT_GT(b.n, 2 * 700) << "two door blocks, each about 45 pixels wide";
    ASSERT_TRUE(g.n && h.n && b.n);
    EXPECT_LT(b.x / b.n, g.x / g.n) << "the doorway is on the room's left";
    // The wall beside the doorway: the hedge within 200 pixels above and below the blocks.
    Count side;
    for (int y = std::max(0, int(b.y / b.n) - 200); y < std::min(img->h, int(b.y / b.n) + 200); ++y)
        for (int x = 0; x < img->w; ++x)
            if (Near(PixelAt(img, x, y), hedge)) side.Add(x, y);
    ASSERT_TRUE(side.n);
    EXPECT_NEAR(b.x / b.n, side.x / side.n, 40) << "the blocks sit in the line of the wall";
    SDL_FreeSurface(img);
}

// The binary's own start left to play on with nobody at the controls: the
// Forest's first fight comes to the player standing in the doorway, and for
// seed 1 a grape dog stays in view from 5 s on. (When a shot crosses the view
// moves with every change of the roster or the room; the fight test takes
// its own picture at such a moment.)
TEST(AppScreenshot, MidFightInTheForestsFirstRoomTheEnemiesShow) {
    // The outlines of the Forest enemies' bodies (content/looks/enemy), drawn in plain colour.
    const Rgb outlines[] = {{0x5E, 0x0E, 0x16}, {0x3A, 0x15, 0x56}, {0x3D, 0x64, 0x14},
                            {0x8A, 0x6A, 0x12}, {0x12, 0x3D, 0x18}, {0x0F, 0x35, 0x14}};
    const int frames[] = {480, 720};
    std::vector<std::unique_ptr<testing_support::TempDir>> dirs;
    std::vector<std::future<SDL_Surface*>> runs;
    for (int f : frames) {
        dirs.push_back(std::make_unique<testing_support::TempDir>());
        runs.push_back(std::async(std::launch::async, [&dir = *dirs.back(), f] { return Shoot(dir, f, "RunStart"); }));
    }
    for (size_t i = 0; i < runs.size(); ++i) {
        SDL_Surface* img = runs[i].get();
        ASSERT_NE(img, nullptr) << "frame " << frames[i] << ": " << IMG_GetError();
        int enemy = 0;
        for (int y = 0; y < img->h; ++y)
            for (int x = 0; x < img->w; ++x) {
                const Rgb c = PixelAt(img, x, y);
                enemy += std::any_of(std::begin(outlines), std::end(outlines), [&](Rgb o) { return Near(c, o, 2); });
            }
        EXPECT_GT(enemy, 300) << "frame " << frames[i] << ": an enemy is in view";
        SDL_FreeSurface(img);
    }
}

// The Forest's boss room opened as a scene, nobody in it: the melon tower
// stands paused in the middle of the arena's upper half, its striped base
// below the netted middle melon below the pale head, inside its pale blue
// shield bubble (content/looks/enemy/towser).
TEST(AppScreenshot, TheForestsBossRoomShowsTheMelonTowerStackedInItsShield) {
    testing_support::TempDir dir;
    SDL_Surface* img = Shoot(dir, 60, "Forest_Boss_01");
    ASSERT_NE(img, nullptr) << IMG_GetError();
    struct Count {
        int n = 0;
        double x = 0, y = 0;
        void Add(int px, int py) { ++n, x += px, y += py; }
        double X() const { return x / n; }
        double Y() const { return y / n; }
    } base, middle, head, shield;
    for (int y = 0; y < img->h; ++y)
        for (int x = 0; x < img->w; ++x) {
            const Rgb c = PixelAt(img, x, y);
            if (Near(c, {0x0F, 0x35, 0x14}, 4)) base.Add(x, y);  // the outlines of the three melons
            if (Near(c, {0x7A, 0x4A, 0x10}, 4)) middle.Add(x, y);
            if (Near(c, {0x4F, 0x6A, 0x1A}, 4)) head.Add(x, y);
            if (c.b - c.r > 40 && c.b > 150) shield.Add(x, y);  // pale blue, which the grass never is
        }
    ASSERT_GT(base.n, 200) << "the striped base melon";
    ASSERT_GT(middle.n, 150) << "the netted middle melon";
    ASSERT_GT(head.n, 100) << "the head melon";
    EXPECT_LT(head.Y(), middle.Y()) << "the head sits on the middle melon";
    EXPECT_LT(middle.Y(), base.Y()) << "the middle melon sits on the base";
    EXPECT_NEAR(middle.X(), img->w / 2.0, 80) << "in the middle of the arena";
    EXPECT_LT(middle.Y(), img->h / 2.0) << "in its upper half";
    ASSERT_GT(shield.n, 300) << "the shield bubble";
    EXPECT_NEAR(shield.X(), middle.X(), 40) << "the bubble wraps the tower";
    SDL_FreeSurface(img);
}

}  // namespace
