#pragma once
// Helpers every test folder may use.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/World.h"

namespace testing_support {

// A fresh folder under the system's temporary folder, removed afterwards.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

// A world made current for the test's lifetime, with a temporary data folder.
class WorldTest : public ::testing::Test {
protected:
    WorldTest() : world(1234), scope(world) { world.SetDataPath(dir.str()); }
    void Frames(int n, double dt = 1.0 / 60.0) { world.RunFrames(n, dt); }

    TempDir dir;
    engine::World world;
    engine::WorldScope scope;
};

// Width and height from a PNG file's header; zero when the bytes are no PNG.
inline engine::Vector2Int PngSize(std::string_view png) {
    if (png.size() < 24 || png.substr(0, 8) != std::string_view("\x89PNG\r\n\x1a\n", 8)) return {};
    auto be = [&](size_t at) {
        return int(uint8_t(png[at])) << 24 | int(uint8_t(png[at + 1])) << 16 | int(uint8_t(png[at + 2])) << 8 |
               int(uint8_t(png[at + 3]));
    };
    return {be(16), be(20)};
}

}  // namespace testing_support
