#pragma once

#include "engine/content/TemplateRef.h"
#include "engine/content/TypeBuilderFwd.h"
#include "engine/core/Math.h"
#include "framework/di/InjectedMono.h"
#include "game/base/signals/EnemySignals.h"

namespace holdout {

class WaitSystem;

// A boss's summoning: between the minimum and maximum of `_enemiesSpawnCount` zombies (a real number n,
// so ceil(n) zombies spaced 360/n degrees apart) on a circle round the centre asked for, each coming
// alive a moment later. Summoned zombies belong to no spawn point: after death they stay in the scene,
// switched off.
class CastEnemies : public InjectedMono {
    HOLDOUT_INJECTED(CastEnemies, InjectedMono)

public:
    // The design wakes each summoned zombie 0.1 s after placing it and asks for five particles there.
    static constexpr float EnableDelay = 0.1f;
    static constexpr int SummonParticles = 5;

    static void DescribeInjection(InjectionTable<CastEnemies>& t);
    static void Describe(TypeBuilder<CastEnemies>& t);

    void OnCastEnemiesAround(CastEnemiesAround signal);

protected:
    TemplateRef _enemyPrefab;
    Vec2 _enemiesSpawnCount{1.0f, 1.0f};
    float _spawnRadius = 3.0f;

private:
    Ref<WaitSystem> _waitSystem;
};

} // namespace holdout
