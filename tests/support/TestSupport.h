#pragma once
// Helpers every test folder may use.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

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

}  // namespace testing_support
