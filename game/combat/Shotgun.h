#pragma once

#include "engine/content/TypeBuilderFwd.h"
#include "game/combat/Weapon.h"

namespace holdout {

// Three pellets per shot from the weapon itself: one at the enemy, one to each side. The side offset is a
// tenth of the enemy's world x, so the spread depends on where on the map the enemy stands and
// vanishes at x = 0.
class Shotgun final : public Weapon {
public:
    static void Describe(TypeBuilder<Shotgun>& t);
    // The design fixes the shot at three pellets, the side ones off by a tenth of the enemy's x.
    static constexpr float SpreadPerUnitX = 0.1f;
    static constexpr int Pellets = 3;

    void DamageEnemy(IEnemy* enemy, int damage) override;
    void TriggerParticles() override;
};

} // namespace holdout
