#pragma once

#include <vector>

#include "engine/content/TypeBuilderFwd.h"
#include "framework/di/InjectedMono.h"
#include "game/base/signals/EnemySignals.h"

namespace holdout {

class Collider;

// Where a boss's slams land: every damageable target within the slam's range of the vertical line
// above this object takes its damage, and the slam's effect plays here. Placed under the boss, so the
// slams strike around it.
class AOEAttack : public InjectedMono {
    HOLDOUT_INJECTED(AOEAttack, InjectedMono)

public:
    // The design emits five particles for a slam that asks for none.
    static constexpr int DefaultParticles = 5;

    static void DescribeInjection(InjectionTable<AOEAttack>& t);
    static void Describe(TypeBuilder<AOEAttack>& t);

    void OnTriggerAOEAttack(TriggerAOEAttack signal);

private:
    std::vector<Collider*> _hits;
};

} // namespace holdout
