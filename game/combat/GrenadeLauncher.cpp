/*
 * Turns one shot at an enemy into a projectile and the three-point path it follows; with a null
 * enemy or no projectile to place, the shot simply does not happen.
 */
#include "game/combat/GrenadeLauncher.h"

#include <vector>

#include "engine/content/TypeBuilder.h"
#include "engine/core/Transform.h"
#include "game/base/IEnemy.h"
#include "game/combat/Missile.h"

namespace holdout {

void GrenadeLauncher::Describe(TypeBuilder<GrenadeLauncher>& t) {
    t.Inherit<Weapon>();
}

void GrenadeLauncher::DamageEnemy(IEnemy* enemy, int damage) {
    if (enemy == nullptr) {
        return;
    }
    const Vec3 start = GetTransform().Position();
    const Vec3 target = AimPoint(*enemy);
    // A throw from (0, 1, 0) to (10, 1, 0) gets (5, 6, 0) as its middle point.
    const Vec3 top = (start + target) * 0.5f + Vec3(0.0f, ArcHeight, 0.0f);
    Missile* missile = PlaceBullet(start, target);
    if (missile == nullptr) {
        return;
    }
    Launch(*missile, target, AllBuffs(), damage, std::vector<Vec3>{start, top, target});
}

} // namespace holdout
