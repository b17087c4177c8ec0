/*
 * Requests the standard shot flash at the muzzle, without a direction.
 */
#include "game/combat/Pistol.h"

namespace holdout {

void Pistol::TriggerParticles() {
    EmitAtMuzzle(ParticleType::Shoot, Vec3(0.0f), 0);
}

} // namespace holdout
