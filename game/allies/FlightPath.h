#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace holdout {

class Transform;

// The way points of a flight as content placed them.
struct FlightPath {
    // Where the points stand now, in order; a point whose object is gone drops out of the flight.
    static std::vector<Vec3> Positions(const std::vector<Ref<Transform>>& points);
};

} // namespace holdout
