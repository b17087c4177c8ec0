/*
 * Answers the CastEnemiesAround signal by placing zombies in a circle and waking them. The signal
 * gives the centre and, if wanted, a particle emitter; template, count range and radius come from
 * content. Each zombie is created at its place, then woken through its own ReEnable after a short
 * wait, so its enabling delay comes on top.
 */
#include "game/enemies/CastEnemies.h"

#include <cmath>

#include "engine/content/BuildContext.h"
#include "engine/content/TypeBuilder.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RandomService.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleEmitter.h"
#include "framework/waits/WaitSystem.h"
#include "game/enemies/Enemy.h"

namespace holdout {
namespace {

constexpr float TwoPi = 6.28318530717958647692f;
// The design plays the summoning effect one unit above each new zombie.
constexpr float ParticleHeight = 1.0f;
// More than this many at once is a content mistake, not a boss fight.
constexpr float MostSummoned = 100.0f;

} // namespace

void CastEnemies::DescribeInjection(InjectionTable<CastEnemies>& t) {
    t.In(&CastEnemies::_waitSystem).Sub(&CastEnemies::OnCastEnemiesAround);
}

void CastEnemies::Describe(TypeBuilder<CastEnemies>& t) {
    t.Field("_enemyPrefab", &CastEnemies::_enemyPrefab).Required();
    t.Field("_enemiesSpawnCount", &CastEnemies::_enemiesSpawnCount);
    t.Field("_spawnRadius", &CastEnemies::_spawnRadius).Range(0.0, 100.0);
    // The two ends are checked together because a range on one field cannot compare them; bounding
    // the maximum bounds the minimum too.
    t.Check([](CastEnemies& cast, BuildContext& context) {
        const Vec2 count = cast._enemiesSpawnCount;
        if (count.x < 0.0f || count.y > MostSummoned || count.x > count.y) {
            context.Error("_enemiesSpawnCount", "must be [minimum, maximum] with 0 <= minimum <= maximum <= 100");
            return false;
        }
        return true;
    });
}

void CastEnemies::OnCastEnemiesAround(CastEnemiesAround signal) {
    if (!_enemyPrefab) {
        return;
    }
    const float n = GetEngine().GetRandom().Range(_enemiesSpawnCount.x, _enemiesSpawnCount.y);
    // n stays a real number: n = 3.4 gives b = 0 to 3, four zombies about 106 degrees apart with a
    // gap of about 42 before the first. For n = 0 the body does not run, so nothing is divided by
    // zero.
    for (int b = 0; static_cast<float>(b) < n; ++b) {
        const float angle = TwoPi / n * static_cast<float>(b);
        const Vec3 position =
            signal.InstantiateCenter + Vec3(std::cos(angle) * _spawnRadius, 0.0f, std::sin(angle) * _spawnRadius);
        GameObject& summoned = _enemyPrefab.Instantiate(GetScene(), position, Quat(1, 0, 0, 0));
        if (auto* enemy = summoned.GetComponent<Enemy>(); enemy != nullptr && _waitSystem) {
            // A Ref, since the zombie may be destroyed during the wait. With the default enabling
            // delay it comes alive 0.1 + 0.5 = 0.6 s after placing.
            Ref<Enemy> alive(enemy);
            _waitSystem->WaitRoutine(EnableDelay, Ref<Object>(enemy), [alive] {
                if (alive) {
                    alive->ReEnable(1.0f);
                }
            });
        } else if (enemy == nullptr) {
            Log::Error("CastEnemies {}: the template '{}' has no Enemy", GetGameObject().Name(), _enemyPrefab.Name());
        }
        if (signal.ParticleOnInstantiate) {
            // One emitter serves the whole circle, so it must be moved before it emits.
            signal.ParticleOnInstantiate->GetTransform().SetPosition(position + Vec3(0.0f, ParticleHeight, 0.0f));
            signal.ParticleOnInstantiate->Emit(SummonParticles);
        }
    }
}

} // namespace holdout
