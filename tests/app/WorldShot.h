#pragma once
// The world's current frame drawn offscreen at a given size and written
// beside the test as <name>.png, for review; nothing where there is no
// offscreen drawing.

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/render/RenderTarget.h"

namespace world_shot {

inline std::unique_ptr<engine::RenderTarget> Shoot(engine::World& world, engine::Vector2Int size,
                                                   const std::filesystem::path& dir, const std::string& name) {
    auto target = engine::RenderTarget::OpenOffscreen(size);
    if (!target) return nullptr;
    target->Draw(world);
    const std::string path = (dir / (name + ".png")).string();
    EXPECT_TRUE(target->SavePNG(path)) << path;
    std::cout << "wrote " << path << "\n";
    return target;
}

}  // namespace world_shot
