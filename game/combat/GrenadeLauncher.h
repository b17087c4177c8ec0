#pragma once

#include "engine/content/TypeBuilderFwd.h"
#include "game/combat/Weapon.h"

namespace holdout {

// One grenade from the weapon itself along a three-point arc: the weapon, the top of the arc (the
// midpoint raised by five units) and the enemy raised by one. It always passes the player's buffs,
// mounted or not, and plays no effect on a shot.
class GrenadeLauncher final : public Weapon {
public:
    static void Describe(TypeBuilder<GrenadeLauncher>& t);
    // The design puts the path's middle point 5 units above the midpoint of the throw.
    static constexpr float ArcHeight = 5.0f;

    void DamageEnemy(IEnemy* enemy, int damage) override;
    // No muzzle effect.
    void TriggerParticles() override {}
};

} // namespace holdout
