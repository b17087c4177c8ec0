/*
 * Runs the first stage from the shipped content and follows its boss from a hidden scene object,
 * through waking and fighting, to its death. The whole test shares one stage run, so the order
 * matters: the scene is inspected before the start, then the boss is woken by hand, and only then
 * is it killed.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/base/signals/FlowSignals.h"
#include "game/enemies/AOEAttack.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/FirstBoss.h"
#include "tests/game/flow/StageTestSupport.h"

namespace holdout::flowtest {
namespace {

constexpr int FirstStage = 2;

class Listener final : public Behaviour {};

TEST(FirstStageBossTest, WaitsHiddenForTheDirectorFightsWhenWokenAndItsDeathCallsTheHelicopter) {
    ShippedGame game;
    StageLaunch stage(game, FirstStage);
    GameObject* bossObject = stage.ActiveScene().Find("Boss/FirstBoss");
    ASSERT_NE(bossObject, nullptr);
    auto* boss = bossObject->GetComponent<FirstBoss>();
    ASSERT_NE(boss, nullptr);
    EXPECT_FALSE(bossObject->ActiveSelf()) << "the wave director found the boss and hid it until the last wave";
    EXPECT_NE(bossObject->GetComponentInChildren<AOEAttack>(), nullptr) << "slams strike round the boss";
    std::set<std::string> names;
    for (const BossAttack& attack : boss->Attacks()) {
        // A set makes the order of the attacks irrelevant, and two attacks with the same name
        // would count as one.
        names.insert(attack.Name());
    }
    EXPECT_EQ(names, (std::set<std::string>{"MeleeAttack1", "MeleeAttack2", "RangeAttack1", "BonusAttack1"}));

    int heliCalls = 0;
    auto& listener = stage.ActiveScene().CreateGameObject("Listener").AddComponent<Listener>();
    // Subscribed before the stage starts, so a call sent too early would show in the zero check
    // made just before the kill.
    stage.launch.Bus().Sub<CallHeli>(listener, [&](CallHeli) { ++heliCalls; });

    // What the director does once the last wave is cleared.
    stage.Start();
    // Taken after the start and before the waking, so the distance below measures only what the
    // boss covers in its eight seconds.
    const Vec3 start = bossObject->GetTransform().Position();
    bossObject->SetActive(true);
    boss->Activate();
    stage.RunFor(8.0f);
    int summoned = 0;
    for (Enemy* enemy : stage.ActiveScene().FindObjectsOfType<Enemy>()) {
        if (!enemy->Died() && enemy->Spawner() == nullptr) {
            ++summoned;
        }
    }
    EXPECT_GT(summoned, 0) << "it opens with a summoning";
    EXPECT_GT(glm::distance(bossObject->GetTransform().Position(), start), 2.0f) << "and walks on towards the house";
    EXPECT_EQ(heliCalls, 0);

    boss->TakeDamage(boss->Health());
    EXPECT_TRUE(boss->Died());
    EXPECT_EQ(heliCalls, 1);
}

} // namespace
} // namespace holdout::flowtest
