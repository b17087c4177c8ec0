#pragma once

namespace holdout {

enum class ConstructableObjectType : int {
    Fence = 0,
    Tower = 1,
};

} // namespace holdout
