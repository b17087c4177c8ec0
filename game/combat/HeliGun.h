#pragma once

#include "engine/content/TypeBuilderFwd.h"
#include "game/combat/Weapon.h"

namespace holdout {

// The helicopter's weapon: the plain shot, with its own flash; no flash without a muzzle or a bus.
class HeliGun final : public Weapon {
public:
    static void Describe(TypeBuilder<HeliGun>& t);
    void TriggerParticles() override;
};

} // namespace holdout
