#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "framework/di/MonoDI.h"
#include "framework/pools/PoolManager.h"

namespace holdout {
namespace {

// It sits in stage scenes without a job: it must wake, start and go away quietly.
TEST(PoolManagersTest, LivesAndDiesQuietly) {
    Engine engine;
    Scene& scene = engine.LoadEmptyScene();
    GameObject& system = scene.CreateGameObject("System");
    system.AddComponent<MonoDI>();
    GameObject& pools = scene.CreateGameObject("Pools");
    pools.AddComponent<PoolManager>();
    engine.Step(0.1f);
    scene.Destroy(pools);
    engine.Step(0.1f);
    EXPECT_EQ(scene.Find("Pools"), nullptr);
}

} // namespace
} // namespace holdout
