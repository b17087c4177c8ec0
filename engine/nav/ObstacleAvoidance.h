#pragma once

#include <array>
#include <string_view>

#include "engine/content/EnumNames.h"

namespace holdout {

// How hard a walker looks for a way round its neighbours: more samples steer better and cost more.
// None only keeps walkers apart once they touch.
enum class ObstacleAvoidance { None, Low, Medium, High };

template <> struct EnumNames<ObstacleAvoidance> {
    static constexpr std::array<std::string_view, 4> Names{"None", "Low", "Medium", "High"};
};

} // namespace holdout
