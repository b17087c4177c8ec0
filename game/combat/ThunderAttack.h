#pragma once

#include <vector>

#include "engine/content/TypeBuilderFwd.h"
#include "engine/core/Math.h"
#include "framework/di/InjectedMono.h"

namespace holdout {

class Collider;
class IEnemy;

// The lightning of a bullet: the enemy it hit takes the lightning damage, then it jumps from zombie to
// nearest zombie through every zombie within `_range` of the vertical line above the bullet, each
// taking the same damage once, with a bolt drawn along every jump.
class ThunderAttack : public InjectedMono {
    HOLDOUT_INJECTED(ThunderAttack, InjectedMono)

public:
    // The design fixes the chain's search at ten colliders at most, so no more than ten zombies join it.
    static constexpr int MaxChainHits = 10;
    // The design bounds each step of the nearest-neighbour walk at 1000 units: a member further than this
    // from the previous one is never its nearest.
    static constexpr float MaxJumpDistance = 1000.0f;
    // The design starts and ends bolts one unit above the enemies' feet.
    static constexpr float BoltHeight = 1.0f;

    static void Describe(TypeBuilder<ThunderAttack>& t);

    void Attack(IEnemy& mainEnemy, int damage);
    // The zombies near the bullet except `mainEnemy` (once), ordered as a nearest-neighbour walk from it.
    // A zombie with two colliders in range is listed twice.
    std::vector<IEnemy*> ReturnEnemiesInRange(IEnemy& mainEnemy);
    // The one in `enemiesInRange` nearest to `enemy` within MaxJumpDistance, the first of equals; null
    // when there is none.
    static IEnemy* ReturnClosesetEnemy(IEnemy& enemy, const std::vector<IEnemy*>& enemiesInRange);

    float Range() const { return _range; }
    void SetRange(float range) { _range = range; }

private:
    void FireBolt(Vec3 at, Vec3 direction);

    float _range = 5.0f;
    std::vector<Collider*> _hits;
};

} // namespace holdout
