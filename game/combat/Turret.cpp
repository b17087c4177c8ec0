/*
 * Sends the sparks along the weapon's own forward axis, even when a separate muzzle transform sets
 * their position.
 */
#include "game/combat/Turret.h"

#include "engine/content/TypeBuilder.h"
#include "engine/core/Transform.h"

namespace holdout {

void Turret::Describe(TypeBuilder<Turret>& t) {
    t.Inherit<Weapon>();
}

void Turret::TriggerParticles() {
    EmitAtMuzzle(ParticleType::Shoot, GetTransform().Forward(), SparkCount);
}

} // namespace holdout
