/*
 * Sprays SparkCount sparks from the muzzle along the weapon's forward axis.
 */
#include "game/combat/Turret.h"

#include "engine/core/Transform.h"

namespace holdout {

void Turret::TriggerParticles() {
    EmitAtMuzzle(ParticleType::Shoot, GetTransform().Forward(), SparkCount);
}

} // namespace holdout
