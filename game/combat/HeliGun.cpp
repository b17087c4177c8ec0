/*
 * Registers the weapon for content and emits its muzzle flash only when both muzzle and signal bus
 * exist.
 */
#include "game/combat/HeliGun.h"

#include "engine/content/TypeBuilder.h"

namespace holdout {

void HeliGun::Describe(TypeBuilder<HeliGun>& t) {
    t.Inherit<Weapon>();
}

void HeliGun::TriggerParticles() {
    if (Muzzle() == nullptr || _signalBus.Get() == nullptr) {
        return;
    }
    EmitAtMuzzle(ParticleType::HeliGunParticle, Vec3(0.0f), 0);
}

} // namespace holdout
