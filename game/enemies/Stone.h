#pragma once

#include <vector>

#include "engine/content/TypeBuilderFwd.h"
#include "engine/core/Behaviour.h"

namespace holdout {

class Collider;

// A stone a boss throws. Where it lands everything damageable within its radius takes its damage.
class Stone : public Behaviour {
public:
    // The design has the landing look at 20 colliders at most.
    static constexpr int MaxHits = 20;

    static void Describe(TypeBuilder<Stone>& t);

    void Damage();

    int DamageValue() const { return _damage; }
    float DamageRadius() const { return _damageRadius; }

private:
    int _damage = 10;
    float _damageRadius = 1.0f;
    std::vector<Collider*> _hits;
};

} // namespace holdout
