/*
 * Builds on Weapon's description and emits its muzzle particle with zero direction and count.
 */
#include "game/combat/AK47.h"

#include "engine/content/TypeBuilder.h"

namespace holdout {

void AK47::Describe(TypeBuilder<AK47>& t) {
    t.Inherit<Weapon>();
}

void AK47::TriggerParticles() {
    EmitAtMuzzle(ParticleType::Shoot, Vec3(0.0f), 0);
}

} // namespace holdout
