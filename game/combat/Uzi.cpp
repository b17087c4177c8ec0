/*
 * Fires the muzzle signal with zero direction and zero count.
 */
#include "game/combat/Uzi.h"

namespace holdout {

void Uzi::TriggerParticles() {
    EmitAtMuzzle(ParticleType::Shoot, Vec3(0.0f), 0);
}

} // namespace holdout
