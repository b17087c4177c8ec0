#pragma once

#include "engine/content/TypeBuilder.h"
#include "game/combat/Weapon.h"

namespace holdout {

// The helicopter's weapon: the plain shot, with its own flash; no flash without a muzzle or a bus.
class HeliGun final : public Weapon {
public:
    static void Describe(TypeBuilder<HeliGun>& t) { t.Inherit<Weapon>(); }
    void TriggerParticles() override;
};

} // namespace holdout
