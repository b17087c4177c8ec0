/*
 * Expands one seed into four words of generator state and derives integers, floats and points in a
 * disc or ball from the resulting stream. Each draw goes through NextU64 and advances that shared
 * state, so results depend on the seed and on the exact order and number of calls.
 */
#include "engine/core/RandomService.h"

#include <cmath>

namespace holdout {
namespace {
std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30U)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27U)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31U);
}
std::uint64_t Rotl(std::uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}
} // namespace

void RandomService::Reseed(std::uint64_t seed) {
    _seed = seed;
    std::uint64_t x = seed;
    for (auto& s : _state) {
        s = SplitMix(x);
    }
}

// xoshiro256**: small, fast and the same on every platform.
std::uint64_t RandomService::NextU64() {
    const std::uint64_t result = Rotl(_state[1] * 5, 7) * 9;
    const std::uint64_t t = _state[1] << 17U;
    _state[2] ^= _state[0];
    _state[3] ^= _state[1];
    _state[1] ^= _state[2];
    _state[0] ^= _state[3];
    _state[2] ^= t;
    _state[3] = Rotl(_state[3], 45);
    return result;
}

int RandomService::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) {
        return minInclusive;
    }
    // Widening to 64 bits before subtracting keeps a span such as INT_MIN to INT_MAX from
    // overflowing int.
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Rejection keeps every value equally likely.
    const std::uint64_t limit = UINT64_MAX - (UINT64_MAX % span);
    // limit is a multiple of span: with a span of 10, UINT64_MAX ends in 5, so the top six values
    // are redrawn.
    std::uint64_t r = NextU64();
    while (r >= limit) {
        r = NextU64();
    }
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(r % span));
}

float RandomService::Value() {
    return static_cast<float>(static_cast<double>(NextU64() >> 11U) * 0x1.0p-53);
}

float RandomService::Range(float min, float max) {
    return min + (max - min) * Value();
}

Vec2 RandomService::InsideUnitCircle() {
    while (true) {
        // Braced initialisation evaluates left to right, so x takes the first draw and y the
        // second on every compiler.
        const Vec2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (glm::dot(p, p) <= 1.0f) {
            return p;
        }
    }
}

Vec3 RandomService::InsideUnitSphere() {
    while (true) {
        const Vec3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (glm::dot(p, p) <= 1.0f) {
            return p;
        }
    }
}

} // namespace holdout
