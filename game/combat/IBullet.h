#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "game/base/BuffTypes.h"

namespace holdout {

class Weapon;

// What a weapon needs of a projectile: launch it toward `pos` with the shot's damage. `buffs` is the
// weapon's buff list, or null when the weapon may not pass buffs; `path` is empty for a straight shot.
class IBullet {
public:
    virtual ~IBullet() = default;
    virtual void Fly(Vec3 pos, Weapon* weapon, const std::vector<BuffTypes>* buffs, int damage,
                     std::vector<Vec3> path) = 0;
};

} // namespace holdout
