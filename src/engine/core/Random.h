#pragma once
// The world's seeded random source. The generator and the draws are our own
// (not the standard library's distributions), so a seed gives the same run on
// every machine and compiler.

#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

class Random {
public:
    explicit Random(uint64_t seed = 0) { Seed(seed); }
    void Seed(uint64_t seed);
    uint64_t seed() const { return seed_; }

    uint64_t NextU64();
    // [0, 1)
    double NextDouble();
    // [min, max) for integers; max <= min gives min.
    int Range(int minInclusive, int maxExclusive);
    // [min, max] for floats.
    float Range(float minInclusive, float maxInclusive);
    // [0, 1]
    float value();
    Vector2 insideUnitCircle();
    bool Chance(float probability) { return value() < probability; }

private:
    uint64_t seed_ = 0;
    uint64_t s_[4] = {};
};

}  // namespace engine
