#pragma once
// The random source of visual effects: seeded from the world's seed without
// drawing from it, so effects never change what the game itself draws (a
// run stays the same whether or not its effects are shown).

#include "engine/core/Random.h"
#include "engine/core/World.h"

namespace engine {

struct FxRandom {
    explicit FxRandom(World& w) : random(w.random().seed() ^ 0x9E3779B97F4A7C15ull) {}
    Random random;
};

}  // namespace engine
