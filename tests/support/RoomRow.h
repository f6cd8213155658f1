#pragma once
// A small Forest map for tests: A(0,0) - B(1,0) - C(2,0) in a row, their
// scenes "RoomA", "RoomB" and "RoomC"; nothing explored or visited.

#include <memory>

#include "level/LevelMap.h"

namespace testing_support {

inline std::unique_ptr<game::LevelMap> RoomRow() {
    auto m = std::make_unique<game::LevelMap>(game::LevelCategory::Forest);
    const char* scenes[] = {"RoomA", "RoomB", "RoomC"};
    for (int x = 0; x < 3; ++x) {
        auto node = std::make_unique<game::RoomNode>(engine::Vector3Int{x, 0, 0});
        node->sceneName = scenes[x];
        m->AddRoomNode(std::move(node));
    }
    m->Connect(*m->GetNode({0, 0, 0}), *m->GetNode({1, 0, 0}));
    m->Connect(*m->GetNode({1, 0, 0}), *m->GetNode({2, 0, 0}));
    return m;
}

}  // namespace testing_support
