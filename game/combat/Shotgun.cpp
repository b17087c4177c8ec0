/*
 * Fires three missiles at one enemy through Weapon's helpers. They start from the weapon's own
 * position, while the flash is still emitted at the muzzle.
 */
#include "game/combat/Shotgun.h"

#include <array>

#include "engine/content/TypeBuilder.h"
#include "engine/core/Transform.h"
#include "game/base/IEnemy.h"
#include "game/combat/Missile.h"

namespace holdout {

void Shotgun::Describe(TypeBuilder<Shotgun>& t) {
    t.Inherit<Weapon>();
}

void Shotgun::DamageEnemy(IEnemy* enemy, int damage) {
    if (enemy == nullptr) {
        return;
    }
    const Vec3 centre = AimPoint(*enemy);
    // An enemy at x = 20 gives side = 2, so the pellets aim at x = 20, 22 and 18.
    const float side = SpreadPerUnitX * enemy->EnemyTransform().Position().x;
    const std::array<Vec3, Pellets> aims{centre, centre + Vec3(side, 0.0f, 0.0f), centre - Vec3(side, 0.0f, 0.0f)};
    // Each pellet leaves before the next is taken, so three pellets need three projectiles in the pool.
    for (const Vec3& aim : aims) {
        Missile* missile = PlaceBullet(GetTransform().Position(), aim);
        if (missile == nullptr) {
            return;
        }
        TriggerParticles();
        // Each pellet carries the full damage; it is not split between the three.
        Launch(*missile, aim, PassedBuffs(), damage);
    }
}

void Shotgun::TriggerParticles() {
    EmitAtMuzzle(ParticleType::Shoot, Vec3(0.0f), 0);
}

} // namespace holdout
