/*
 * Emits the shot particle effect at the weapon's muzzle.
 */
#include "game/combat/AK47.h"

namespace holdout {

void AK47::TriggerParticles() {
    EmitAtMuzzle(ParticleType::Shoot, Vec3(0.0f), 0);
}

} // namespace holdout
