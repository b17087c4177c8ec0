/*
 * Checks that each plain zombie kind has a content template carrying the components, animator
 * parameters and tuning an enemy needs. The templates are only instantiated in an empty scene and
 * inspected, so no frame is stepped and no zombie fights.
 */
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <tuple>

#include "app/GameComposition.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/content/ContentError.h"
#include "engine/content/EnumNames.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RigidBody.h"
#include "game/combat/HealthBar.h"
#include "game/enemies/Enemy.h"

namespace holdout {
namespace {

// The zombie kinds whose behaviour is the plain one; each has a template named after it.
constexpr EnemyType PlainKinds[] = {
    EnemyType::SlowZombie,          EnemyType::FastZombie,       EnemyType::FatZombie,       EnemyType::CollosalZombie,
    EnemyType::CreepZombie,         EnemyType::TYPE2SlowZombie,  EnemyType::TYPE2FastZombie, EnemyType::TYPE2FatZombie,
    EnemyType::TYPE2CollosalZombie, EnemyType::TYPE2CreepZombie,
};

TEST(ZombieTemplatesTest, EveryPlainKindHasACompleteTemplateWithItsOwnTuning) {
    GameComposition composition;
    const auto errors = composition.LoadContent(ResolveContentFolder({}));
    ASSERT_TRUE(errors.empty()) << FormatContentErrors(errors);
    Engine engine;
    Scene& scene = engine.LoadEmptyScene();

    std::set<std::tuple<int, float, float>> tunings;
    for (EnemyType kind : PlainKinds) {
        // The template is looked up by the enum value's own name, so renaming one without the
        // other fails here.
        const std::string name(EnumToName(kind));
        // Adds the kind to every failure message inside the loop. A failed ASSERT ends the whole
        // test, so the kinds after it go unchecked.
        SCOPED_TRACE(name);
        const TemplateRef zombieTemplate = composition.content.FindTemplate(name);
        ASSERT_TRUE(zombieTemplate);
        GameObject& zombie = zombieTemplate.Instantiate(scene);
        EXPECT_EQ(zombie.Tag(), "Enemy");
        auto* enemy = zombie.GetComponent<Enemy>();
        ASSERT_NE(enemy, nullptr);
        EXPECT_EQ(enemy->GetEnemyType(), kind);
        auto* agent = zombie.GetComponent<NavAgent>();
        ASSERT_NE(agent, nullptr);
        ASSERT_NE(zombie.GetComponent<RigidBody>(), nullptr);
        auto* capsule = zombie.GetComponent<CapsuleCollider>();
        ASSERT_NE(capsule, nullptr);
        EXPECT_FALSE(capsule->IsTrigger());
        EXPECT_NE(zombie.GetComponentInChildren<HealthBar>(), nullptr);
        auto* animator = zombie.GetComponent<Animator>();
        ASSERT_NE(animator, nullptr);
        // Parameters are matched by their exact text, spaces included.
        for (const char* parameter : {"Attack", "Run", "Death 1", "Death 2"}) {
            EXPECT_TRUE(animator->HasParameter(parameter)) << parameter;
        }
        // Layers are numbered from 0, so layer 1 exists only if there are at least two.
        EXPECT_GE(animator->LayerCount(), 2) << "layer 1 is silenced at death";
        // Kinds with the same health, damage and speed collapse into one entry, and the size check
        // below then fails. Sharing just one or two of the values is fine: (50, 7, 2) and (50, 7,
        // 3) still count as two.
        tunings.emplace(enemy->Health(), enemy->Damage(), agent->MaxSpeed());
    }
    EXPECT_EQ(tunings.size(), std::size(PlainKinds)) << "no two kinds play alike";
}

} // namespace
} // namespace holdout
