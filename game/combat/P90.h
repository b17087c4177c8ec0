#pragma once

#include "engine/content/TypeBuilderFwd.h"
#include "game/combat/Weapon.h"

namespace holdout {

// One shot from the weapon itself, jittered sideways by up to a tenth of the enemy's world x either way
// (so not at all at x = 0).
class P90 final : public Weapon {
public:
    static void Describe(TypeBuilder<P90>& t);
    // The design fixes the jitter at up to a tenth of the enemy's x either way.
    static constexpr float SpreadPerUnitX = 0.1f;

    void DamageEnemy(IEnemy* enemy, int damage) override;
    void TriggerParticles() override;
};

} // namespace holdout
