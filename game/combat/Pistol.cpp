/*
 * Fires like the base Weapon and sends Shoot particles from the muzzle when asked.
 */
#include "game/combat/Pistol.h"

#include "engine/content/TypeBuilder.h"

namespace holdout {

void Pistol::Describe(TypeBuilder<Pistol>& t) {
    t.Inherit<Weapon>();
}

void Pistol::TriggerParticles() {
    EmitAtMuzzle(ParticleType::Shoot, Vec3(0.0f), 0);
}

} // namespace holdout
