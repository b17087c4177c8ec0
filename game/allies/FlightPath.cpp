/*
 * Reads the placed way points into a plain list of positions, so moving a point afterwards does
 * not alter the list.
 */
#include "game/allies/FlightPath.h"

#include "engine/core/Transform.h"

namespace holdout {

std::vector<Vec3> FlightPath::Positions(const std::vector<Ref<Transform>>& points) {
    std::vector<Vec3> positions;
    positions.reserve(points.size());
    for (const Ref<Transform>& point : points) {
        if (const Transform* p = point.Get()) {
            positions.push_back(p->Position());
        }
    }
    return positions;
}

} // namespace holdout
