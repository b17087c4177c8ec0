/*
 * Runs shipped content through its own frames to check that the hero opens fire with no input from
 * the test. The hero is placed and stepped first so that its first shooting module can be
 * inspected, and only then is a zombie added. Both waits take a limit of 5, so a miss ends as a
 * failed expectation instead of a hang.
 */
#include <gtest/gtest.h>

#include "game/combat/AttackHandler.h"
#include "game/combat/Pistol.h"
#include "game/combat/ShootingModule.h"
#include "game/enemies/Enemy.h"
#include "tests/game/flow/StageTestSupport.h"

namespace holdout::flowtest {
namespace {

// The shipped hero, pistol and bullets against a shipped zombie on the first stage.
TEST(HeroShootingScenario, TheHerosPistolWearsDownANearbyZombie) {
    ShippedGame game;
    StageLaunch stage(game, game.composition.content.FindScene("Stage1"));
    Scene& scene = stage.ActiveScene();
    GameObject& hero = game.composition.content.FindTemplate("Hero").Instantiate(scene, Vec3(0.0f, 0.0f, -9.0f),
                                                                                 Quat(1.0f, 0.0f, 0.0f, 0.0f));
    stage.launch.Frames(2);
    auto* attack = hero.GetComponent<AttackHandler>();
    ASSERT_NE(attack, nullptr);
    const ShootingModule* left = attack->Modules().at(0).Get();
    ASSERT_NE(left, nullptr);
    ASSERT_NE(dynamic_cast<Pistol*>(left->GetWeapon()), nullptr) << "the hero starts with a pistol";

    // The zombie stands 6 units from the hero along x, at the same z.
    GameObject& zombieObject = game.composition.content.FindTemplate("SlowZombie")
                                   .Instantiate(scene, Vec3(6.0f, 0.0f, -9.0f), Quat(1.0f, 0.0f, 0.0f, 0.0f));
    auto* zombie = zombieObject.GetComponent<Enemy>();
    ASSERT_NE(zombie, nullptr);
    zombie->ReEnable(1.0f);
    const bool hit = stage.RunUntil([&] { return zombie->Health() < zombie->MaxHealth(); }, 5.0f);
    EXPECT_TRUE(hit) << "no bullet reached the zombie";
    EXPECT_EQ(left->TargetEnemy(), zombie);
    // The pool is polled rather than read once, because a bullet may return some frames after the
    // first hit.
    EXPECT_TRUE(stage.RunUntil([&] { return left->GetWeapon()->PoolSize() > 0; }, 5.0f))
        << "spent bullets go back to the pistol";
}

} // namespace
} // namespace holdout::flowtest
