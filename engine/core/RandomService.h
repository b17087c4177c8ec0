#pragma once

#include <cstdint>

#include "engine/core/Math.h"

namespace holdout {

// The one source of randomness, seeded once per run so a headless run or a replay repeats exactly.
// Distributions are computed here rather than by <random>'s, whose output differs between libraries.
class RandomService {
public:
    explicit RandomService(std::uint64_t seed = 1) { Reseed(seed); }
    void Reseed(std::uint64_t seed);
    std::uint64_t Seed() const { return _seed; }

    std::uint64_t NextU64();
    // Uniform in [minInclusive, maxExclusive); returns min when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // Uniform in [min, max].
    float Range(float min, float max);
    // Uniform in [0, 1].
    float Value();
    Vec2 InsideUnitCircle();
    Vec3 InsideUnitSphere();

private:
    std::uint64_t _seed = 1;
    std::uint64_t _state[4] = {};
};

} // namespace holdout
