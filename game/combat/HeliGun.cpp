/*
 * Requests the helicopter's own flash at the muzzle, provided muzzle and bus exist.
 */
#include "game/combat/HeliGun.h"

namespace holdout {

void HeliGun::TriggerParticles() {
    if (Muzzle() == nullptr || _signalBus.Get() == nullptr) {
        return;
    }
    EmitAtMuzzle(ParticleType::HeliGunParticle, Vec3(0.0f), 0);
}

} // namespace holdout
