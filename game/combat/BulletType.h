#pragma once

namespace holdout {

// Straight bullet or arcing grenade.
enum class BulletType : int {
    Normal = 0,
    Granade = 1,
};

} // namespace holdout
