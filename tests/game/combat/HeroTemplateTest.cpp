/*
 * Checks the shipped Hero template by instantiating it in an empty scene and inspecting the
 * resulting objects; no frame is stepped. The fixture loads the whole content folder once per
 * test, and both tests get their hero through the same helper. One test covers the components and
 * child objects that the combat code relies on, the other compares the skin looks under the hero
 * with the skin catalogue, so adding a skin to one side alone makes it fail.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "app/GameComposition.h"
#include "engine/animation/Animator.h"
#include "engine/content/ContentError.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/visual/ShapeRenderer.h"
#include "game/combat/AnimatorHandler.h"
#include "game/combat/CombatRegistration.h"
#include "game/combat/HealthBar.h"
#include "game/combat/MovementHandler.h"
#include "game/combat/PlayerController.h"
#include "game/meta/SkinItem.h"
#include "game/meta/SkinsConfig.h"

namespace holdout {
namespace {

// Members are built in declaration order, so the engine exists before the scene reference is taken
// from it. Destruction runs in reverse, which removes the engine and its scene before the content
// the hero was made from.
class HeroTemplateTest : public ::testing::Test {
protected:
    HeroTemplateTest() {
        // Registers the combat types only when the composition has not done so already. This has
        // to come before LoadContent, which reads templates naming these components.
        if (composition.components.Find("PlayerController") == nullptr) {
            RegisterCombatTypes(composition.components, composition.assets);
        }
        const auto errors = composition.LoadContent(ResolveContentFolder({}));
        EXPECT_TRUE(errors.empty()) << FormatContentErrors(errors);
    }

    // Throws when the template is absent, because a gtest ASSERT cannot be used in a function that
    // returns a value.
    GameObject& Hero() {
        const TemplateRef hero = composition.content.FindTemplate("Hero");
        if (!hero) {
            throw std::runtime_error("no Hero template");
        }
        return hero.Instantiate(scene);
    }

    GameComposition composition;
    Engine engine;
    Scene& scene = engine.LoadEmptyScene();
};

TEST_F(HeroTemplateTest, TheHeroIsAPlayerTaggedBodyWithItsHandlersAndBar) {
    GameObject& hero = Hero();
    EXPECT_EQ(hero.Tag(), "Player");
    auto* controller = hero.GetComponent<PlayerController>();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->Priority(), AttackPriorityForZombie::Player);
    EXPECT_GT(controller->Health(), 0.0f);
    ASSERT_NE(hero.GetComponent<MovementHandler>(), nullptr);
    EXPECT_GT(hero.GetComponent<MovementHandler>()->MoveSpeed(), 0.0f);
    // The cap itself is allowed, while a speed of zero is not.
    EXPECT_LE(hero.GetComponent<MovementHandler>()->MoveSpeed(), MovementHandler::MaxMoveSpeed);
    EXPECT_NE(hero.GetComponent<AnimatorHandler>(), nullptr);
    auto* body = hero.GetComponent<RigidBody>();
    ASSERT_NE(body, nullptr);
    EXPECT_FALSE(body->IsKinematic());
    EXPECT_TRUE(HasAll(body->Constraints(), RigidbodyConstraints::FreezeRotation));
    auto* capsule = hero.GetComponent<CapsuleCollider>();
    ASSERT_NE(capsule, nullptr);
    EXPECT_FALSE(capsule->IsTrigger());
    EXPECT_NE(hero.GetComponentInChildren<HealthBar>(), nullptr);
    auto* animator = hero.GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    for (const char* parameter : {"Forward", "Right", "Die"}) {
        EXPECT_TRUE(animator->HasParameter(parameter)) << parameter;
    }
    for (const char* module : {"LeftModule", "RightModule"}) {
        EXPECT_NE(hero.GetTransform().Find(module), nullptr) << module;
    }
}

TEST_F(HeroTemplateTest, EverySkinOfTheCatalogueHasItsOwnLookUnderTheHero) {
    GameObject& hero = Hero();
    const auto* catalogue = composition.content.FindAsset<SkinsConfig>("skins.all");
    ASSERT_NE(catalogue, nullptr);
    std::set<int> expected;
    for (const Skin& skin : catalogue->skins) {
        expected.insert(skin.ID);
    }
    std::set<int> ids;
    std::set<std::tuple<float, float, float>> bodyColours;
    for (SkinItem* item : hero.GetComponent<PlayerController>()->ReturnSkinItems()) {
        SCOPED_TRACE(item->GetGameObject().Name());
        // The insert reports false when the ID was already there, so two looks for one skin fail
        // here even though the set afterwards would still match.
        EXPECT_TRUE(ids.insert(item->ID).second) << "one look per skin";
        std::set<ShapeMotion> parts;
        for (ShapeRenderer* shape : item->GetGameObject().GetComponents<ShapeRenderer>()) {
            parts.insert(shape->Motion());
            if (shape->Motion() == ShapeMotion::Body) {
                bodyColours.emplace(shape->GetColor().r, shape->GetColor().g, shape->GetColor().b);
            }
        }
        EXPECT_EQ(parts, (std::set<ShapeMotion>{ShapeMotion::Body, ShapeMotion::Head, ShapeMotion::LeftArm,
                                                ShapeMotion::RightArm, ShapeMotion::LeftLeg, ShapeMotion::RightLeg}));
    }
    // Equality of the sets catches both a catalogue skin without a look and a look whose ID is not
    // in the catalogue.
    EXPECT_EQ(ids, expected);
    // Equal colours collapse in the set: with three skins of which two share a body colour, the
    // size is 2 instead of 3 and the check fails.
    EXPECT_EQ(bodyColours.size(), expected.size()) << "skins are told apart by colour";
}

} // namespace
} // namespace holdout
