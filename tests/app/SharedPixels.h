#pragma once
// Which pixels two things of one frame both draw. The frame is drawn
// offscreen three times without stepping the world: with everything, without
// the first thing and without the second; a pixel is a thing's when leaving
// the thing out changes it. Where both things own a pixel, one covers the other.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/render/RenderTarget.h"

namespace shared_pixels {

// A thing that can be left out of the picture and put back.
using Toggle = std::function<void(bool shown)>;

struct Owned {
    int n = 0;
    int x0 = INT_MAX, y0 = INT_MAX, x1 = -1, y1 = -1;  // the box around them
    double sx = 0, sy = 0;
    void Add(int x, int y) {
        ++n, sx += x, sy += y;
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
    double cx() const { return n ? sx / n : -1; }
    double cy() const { return n ? sy / n : -1; }
};

struct Result {
    Owned first, second, both;
};

inline bool Differs(engine::Color a, engine::Color b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 0.02f;
}

// Draws the world as it stands, writes the full picture beside the test as
// <name>.png, and sorts its pixels; false without offscreen drawing.
inline bool Measure(engine::World& world, const Toggle& first, const Toggle& second, const std::string& dir,
                    const std::string& name, Result& out) {
    constexpr engine::Vector2Int kSize{1280, 720};
    auto all = engine::RenderTarget::OpenOffscreen(kSize);
    auto noFirst = engine::RenderTarget::OpenOffscreen(kSize);
    auto noSecond = engine::RenderTarget::OpenOffscreen(kSize);
    if (!all || !noFirst || !noSecond) return false;
    all->Draw(world);
    EXPECT_TRUE(all->SavePNG((std::filesystem::path(dir) / (name + ".png")).string()));
    first(false);
    noFirst->Draw(world);
    first(true);
    second(false);
    noSecond->Draw(world);
    second(true);
    out = {};
    for (int y = 0; y < kSize.y; ++y)
        for (int x = 0; x < kSize.x; ++x) {
            const engine::Color c = all->PixelAt(x, y);
            const bool a = Differs(c, noFirst->PixelAt(x, y)), b = Differs(c, noSecond->PixelAt(x, y));
            if (a) out.first.Add(x, y);
            if (b) out.second.Add(x, y);
            if (a && b) out.both.Add(x, y);
        }
    return true;
}

}  // namespace shared_pixels
