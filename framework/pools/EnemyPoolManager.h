#pragma once

#include <concepts>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "game/enemies/EnemyType.h"

namespace holdout {

class Enemy;

// A leftover of an enemy pool that the game never adopted: zombies are recycled by their spawners. It
// only collects what it is given and never hands anything out.
class EnemyPoolManager : public Behaviour {
public:
    // A template so the checked reference is made where the caller has the full Enemy type.
    template <std::derived_from<Enemy> E> void OnSetEnemyToPool(E* enemy) { _enemies.emplace_back(enemy); }

    Enemy* GetEnemyByType(EnemyType /*type*/) const { return nullptr; }

private:
    std::vector<Ref<Enemy>> _enemies;
};

} // namespace holdout
