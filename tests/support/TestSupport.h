#pragma once
// Helpers every test folder may use.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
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

// Calls fn with the path (relative to content/, without ".json") and the text
// of every JSON file under content/<folder>/; gives how many there were.
int ForEachContentFile(std::string_view folder,
                       const std::function<void(const std::string& name, const std::string& text)>& fn);

}  // namespace testing_support
