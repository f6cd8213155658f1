#pragma once
// A pool manager of the test's own: only the pools given, none of the
// content's, filled when it wakes.

#include <utility>
#include <vector>

#include "engine/core/World.h"
#include "frame/pool/PoolManager.h"

namespace testing_support {

inline game::PoolManager* MakeTestPool(engine::World& world, std::vector<game::PoolObject> damage,
                                       std::vector<game::PoolObject> fx) {
    engine::GameObject* go = world.CreateGameObject("PoolManager");
    go->SetActive(false);
    auto* pm = go->AddComponent<game::PoolManager>();
    pm->prefabPool.clear();
    pm->damagePool = std::move(damage);
    pm->fxPool = std::move(fx);
    go->SetActive(true);
    return pm;
}

}  // namespace testing_support
