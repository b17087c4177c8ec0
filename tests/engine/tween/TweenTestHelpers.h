/*
 * Shared helpers for the path and tween tests: a sample route, a measure of how close a recorded
 * trail came to a point, and a vector comparison.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Math.h"

namespace holdout::testing {

inline void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A path that bends in every direction, with points spaced very unevenly.
inline std::vector<Vec3> Winding() {
    // The gaps grow from about 2.2 to 6.1 units.
    return {{0.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 1.0f}, {3.0f, 0.0f, 5.0f}, {8.0f, 1.0f, 6.0f}, {8.5f, 0.0f, 0.0f}};
}

inline float NearestApproach(const std::vector<Vec3>& trail, const Vec3& point) {
    // An empty trail returns infinity, so an upper limit on the distance fails instead of passing
    // unnoticed.
    float best = INFINITY;
    for (const Vec3& p : trail) {
        best = std::min(best, glm::length(p - point));
    }
    return best;
}

} // namespace holdout::testing
