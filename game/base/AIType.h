#pragma once

namespace holdout {

// The kind of allied unit; anything that is not a unit (the house, fences, towers) reports Null.
enum class AIType : int {
    Soldier = 0,
    Constructor = 1,
    Bomber = 2,
    Doctor = 3,
    Null = 4,
};

} // namespace holdout
