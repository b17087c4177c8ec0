#pragma once

#include <string>

#include "engine/content/TypeBuilderFwd.h"
#include "engine/core/Object.h"
#include "game/enemies/BossAttackType.h"

namespace holdout {

class ParticleEmitter;

// One attack of a boss's table.
struct BossAttack {
    BossAttackType AttackType = BossAttackType::MeleeAttack;
    // The variant within its kind (1, 2 ...); 0 for an attack without a number.
    int AttackCount = 0;
    // Radius of its warning circles and of its area hit.
    float Range = 0.0f;
    float Damage = 0.0f;
    // Seconds from its start until it may be chosen again.
    float Cooldown = 0.0f;
    // Seconds the boss stands still while it plays.
    float AnimationDuration = 0.0f;
    // Chosen only while the boss's remaining path distance to its target is below this.
    float MinDistanceToActivate = 0.0f;
    // The effect its effect behaviour plays; may be empty.
    Ref<ParticleEmitter> Partile{};
    // Ready; false while it cools down. An attack authored false is never chosen.
    bool CanAttack = true;

    // The animation trigger that starts it: "MeleeAttack" + "2", or the bare kind for number 0.
    std::string Name() const;

    static void Describe(TypeBuilder<BossAttack>& t);
};

} // namespace holdout
