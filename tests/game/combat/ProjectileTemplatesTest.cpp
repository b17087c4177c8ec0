/*
 * Loads the game's content and checks that the projectile templates instantiate into objects
 * equipped for flight. The fixture registers the combat types if they are absent, loads the
 * content, then opens an empty scene's worth of helpers for the tests. One parameterised test runs
 * once for each named template and branches on the expected projectile class. A separate test
 * drives a bomb launcher by hand, without frames, to see how its pool and its template work
 * together.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/GameComposition.h"
#include "engine/content/ContentError.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/visual/ShapeRenderer.h"
#include "engine/visual/TrailRenderer.h"
#include "game/combat/Bomb.h"
#include "game/combat/BomberWeapon.h"
#include "game/combat/Bullet.h"
#include "game/combat/CombatRegistration.h"
#include "game/combat/Granade.h"
#include "game/combat/IBullet.h"
#include "game/combat/Missile.h"

namespace holdout {
namespace {

// Members are initialised in declaration order: `scene` is a reference obtained from `engine`, so
// `engine` must stay above it. The constructor body runs after all three exist.
class ProjectileTemplatesTest : public ::testing::Test {
protected:
    ProjectileTemplatesTest() {
        // Types must be known before the content is loaded. Looking up one combat type first
        // avoids registering the whole set a second time.
        if (composition.components.Find("Bullet") == nullptr) {
            RegisterCombatTypes(composition.components, composition.assets);
        }
        const auto errors = composition.LoadContent(ResolveContentFolder({}));
        // A failed EXPECT here is recorded but does not stop the test, so the test body still runs
        // and may report further failures.
        EXPECT_TRUE(errors.empty()) << FormatContentErrors(errors);
    }

    GameObject& Make(const std::string& name) {
        const TemplateRef made = composition.content.FindTemplate(name);
        if (!made) {
            // The helper returns a reference, so it cannot use an ASSERT macro, which needs a void
            // function. Throwing ends the test, and GoogleTest reports it as a failure.
            throw std::runtime_error("no template " + name);
        }
        return made.Instantiate(scene);
    }

    GameComposition composition;
    Engine engine;
    Scene& scene = engine.LoadEmptyScene();
};

// Selects which projectile class and which body rules a template is held to; several templates can
// share one kind.
enum class Kind { Bullet, Granade, Bomb };

struct TemplateCase {
    const char* name;
    Kind kind;
};

class ProjectileTemplateTest : public ProjectileTemplatesTest, public ::testing::WithParamInterface<TemplateCase> {};

// Every projectile is pooled by its Missile, feels contacts through a trigger sphere on a body, leaves a
// trail and has a look; bullets and grenades fly on a kinematic body, the bomb is thrown on a real one.
TEST_P(ProjectileTemplateTest, CarriesWhatItsFlightNeeds) {
    const TemplateCase& c = GetParam();
    GameObject& go = Make(c.name);
    EXPECT_NE(go.GetComponent<Missile>(), nullptr);
    EXPECT_NE(go.GetComponent<TrailRenderer>(), nullptr);
    EXPECT_NE(go.GetComponent<ShapeRenderer>(), nullptr);
    bool hasTrigger = false;
    for (const SphereCollider* sphere : go.GetComponents<SphereCollider>()) {
        // One trigger among the spheres is enough, since a projectile may also carry solid ones,
        // as the bomb does.
        hasTrigger = hasTrigger || sphere->IsTrigger();
    }
    EXPECT_TRUE(hasTrigger);
    const RigidBody* body = go.GetComponent<RigidBody>();
    // Fatal, because the next check and the bomb branch dereference `body`.
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->IsKinematic(), c.kind != Kind::Bomb);
    switch (c.kind) {
    case Kind::Bullet:
        ASSERT_NE(go.GetComponent<Bullet>(), nullptr);
        EXPECT_GT(go.GetComponent<Bullet>()->FlySpeed(), 0.0f);
        // Looking up `IBullet` checks that the projectile can also be found through its interface;
        // the bomb branch makes no such demand.
        EXPECT_NE(go.GetComponent<IBullet>(), nullptr);
        break;
    case Kind::Granade:
        ASSERT_NE(go.GetComponent<Granade>(), nullptr);
        EXPECT_GT(go.GetComponent<Granade>()->Range(), 0.0f);
        EXPECT_NE(go.GetComponent<IBullet>(), nullptr);
        break;
    case Kind::Bomb: {
        ASSERT_NE(go.GetComponent<Bomb>(), nullptr);
        EXPECT_GT(go.GetComponent<Bomb>()->Range(), 0.0f);
        // The bomb needs a second, solid sphere beside its trigger: a body that falls with
        // triggers alone would not come to rest on anything.
        bool hasSolid = false;
        for (const SphereCollider* sphere : go.GetComponents<SphereCollider>()) {
            hasSolid = hasSolid || !sphere->IsTrigger();
        }
        // It lands on the ground and lies there until an enemy comes by.
        EXPECT_TRUE(hasSolid);
        EXPECT_TRUE(body->UseGravity());
        break;
    }
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, ProjectileTemplateTest,
                         ::testing::Values(TemplateCase{"Bullet", Kind::Bullet},
                                           TemplateCase{"ArbaletBolt", Kind::Bullet},
                                           TemplateCase{"HeliBullet", Kind::Bullet},
                                           TemplateCase{"Grenade", Kind::Granade}, TemplateCase{"Bomb", Kind::Bomb}),
                         [](const ::testing::TestParamInfo<TemplateCase>& param) {
                             // The template name becomes the last part of the test's name, so a
                             // failure reads like `CarriesWhatItsFlightNeeds/Grenade`. GoogleTest
                             // accepts only unique names made of letters, digits and underscores
                             // here.
                             return std::string(param.param.name);
                         });

// With its pool empty the launcher makes a bomb from its template; a bomb handed back is thrown again.
TEST_F(ProjectileTemplatesTest, TheLauncherMakesBombsFromItsTemplateAndReusesReturnedOnes) {
    GameObject& go = scene.CreateGameObject("Launcher");
    auto& launcher = go.AddComponent<BomberWeapon>();
    // The launcher's own transform serves as both muzzle and bomber, so no further objects are
    // needed.
    launcher.SetMuzzle(&go.GetTransform());
    launcher.SetBomber(&go.GetTransform());
    launcher.SetBulletTemplate(composition.content.FindTemplate("Bomb"));
    Bomb* first = launcher.ReturnBullet();
    // Nothing was handed back after the first call, so the pool is still empty and a second,
    // distinct bomb has to be made.
    Bomb* second = launcher.ReturnBullet();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    launcher.AddInPool(*first);
    EXPECT_EQ(launcher.ReturnBullet(), first);
    // The pool went from one to zero: reuse takes the bomb out, so it cannot be handed out twice.
    EXPECT_EQ(launcher.PoolSize(), 0u);
}

} // namespace
} // namespace holdout
