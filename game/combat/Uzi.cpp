/*
 * Adds a muzzle flash with zero direction and count to Weapon's plain shot.
 */
#include "game/combat/Uzi.h"

#include "engine/content/TypeBuilder.h"

namespace holdout {

void Uzi::Describe(TypeBuilder<Uzi>& t) {
    t.Inherit<Weapon>();
}

void Uzi::TriggerParticles() {
    EmitAtMuzzle(ParticleType::Shoot, Vec3(0.0f), 0);
}

} // namespace holdout
