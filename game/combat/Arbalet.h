#pragma once

#include "engine/content/TypeBuilderFwd.h"
#include "game/combat/Weapon.h"

namespace holdout {

// One bolt from the weapon itself, with its own flash along the weapon's forward.
class Arbalet final : public Weapon {
public:
    static void Describe(TypeBuilder<Arbalet>& t);
    void DamageEnemy(IEnemy* enemy, int damage) override;
    void TriggerParticles() override;
};

} // namespace holdout
