/*
 * Fires one projectile at an enemy with a random offset along world x. The same jittered point is
 * used to place the projectile and to launch it, and the muzzle flash comes only once a projectile
 * has been obtained.
 */
#include "game/combat/P90.h"

#include <algorithm>

#include "engine/content/TypeBuilder.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "game/base/IEnemy.h"
#include "game/combat/Missile.h"

namespace holdout {

void P90::Describe(TypeBuilder<P90>& t) {
    t.Inherit<Weapon>();
}

void P90::DamageEnemy(IEnemy* enemy, int damage) {
    if (enemy == nullptr) {
        return;
    }
    // An enemy at x = -30 gives a reach of -3, so the bounds are sorted to get -3 to 3.
    const float reach = SpreadPerUnitX * enemy->EnemyTransform().Position().x;
    // std::minmax on two temporaries would hand back references to them; take the values.
    const float low = std::min(-reach, reach);
    const float high = std::max(-reach, reach);
    const float jitter = GetEngine().GetRandom().Range(low, high);
    const Vec3 aim = AimPoint(*enemy) + Vec3(jitter, 0.0f, 0.0f);
    Missile* missile = PlaceBullet(GetTransform().Position(), aim);
    if (missile == nullptr) {
        return;
    }
    TriggerParticles();
    Launch(*missile, aim, PassedBuffs(), damage);
}

void P90::TriggerParticles() {
    EmitAtMuzzle(ParticleType::Shoot, Vec3(0.0f), 0);
}

} // namespace holdout
