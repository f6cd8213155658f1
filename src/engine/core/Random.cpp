/*
 * Expands one seed into four state words and derives the draws from NextU64, which advances that
 * state. Adding, removing or reordering a draw therefore changes the results that follow it for
 * the same seed.
 */
#include "engine/core/Random.h"

namespace engine {
namespace {
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void Random::Seed(uint64_t seed) {
    seed_ = seed;
    uint64_t x = seed;
    for (auto& s : s_) s = SplitMix(x);
}

// xoshiro256**
uint64_t Random::NextU64() {
    uint64_t result = Rotl(s_[1] * 5, 7) * 9;
    uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 45);
    return result;
}

double Random::NextDouble() { return double(NextU64() >> 11) * (1.0 / 9007199254740992.0); }

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened to 64 bits so that the full int range cannot overflow. Range(-3, 2) has span 5; a
    // raw draw of 13 gives 13 % 5 = 3, hence 0.
    uint64_t span = uint64_t(int64_t(maxExclusive) - int64_t(minInclusive));
    return int(int64_t(minInclusive) + int64_t(NextU64() % span));
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + float(NextDouble()) * (maxInclusive - minInclusive);
}

// The top 24 bits divided by their largest value, so both 0 and 1 can come out.
float Random::value() { return float(double(NextU64() >> 40) / double((1ull << 24) - 1)); }

Vector2 Random::insideUnitCircle() {
    // Points outside the circle are thrown away, so the number of draws used varies.
    for (;;) {
        Vector2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

}  // namespace engine
