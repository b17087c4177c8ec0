#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "framework/di/MonoDI.h"
#include "framework/pools/EnemyPoolManager.h"
#include "framework/pools/PoolManager.h"

namespace holdout {
namespace {

// Both sit in stage scenes without a job: they must wake, start and go away quietly, and the enemy one
// never hands anything out.
TEST(PoolManagersTest, LiveAndDieQuietlyAndHandOutNothing) {
    Engine engine;
    Scene& scene = engine.LoadEmptyScene();
    GameObject& system = scene.CreateGameObject("System");
    system.AddComponent<MonoDI>();
    auto& enemies = system.AddComponent<EnemyPoolManager>();
    GameObject& pools = scene.CreateGameObject("Pools");
    pools.AddComponent<PoolManager>();
    engine.Step(0.1f);
    for (const EnemyType type : {EnemyType::SlowZombie, EnemyType::BossFirst, EnemyType::ClimbZombie2}) {
        EXPECT_EQ(enemies.GetEnemyByType(type), nullptr);
    }
    scene.Destroy(pools);
    engine.Step(0.1f);
    EXPECT_EQ(scene.Find("Pools"), nullptr);
}

} // namespace
} // namespace holdout
