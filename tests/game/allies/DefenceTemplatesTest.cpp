/*
 * Places the defence and house templates from the game's content into a fresh scene and checks
 * that their parts are wired together. The content is loaded once and shared, while each test gets
 * its own engine with physics and animation systems. Defences are raised through Construct until
 * their health fraction reaches one, then their stages and blocking parts are read back. The gate
 * test moves a tagged body through the doorway and lets stepped frames deliver the contacts and
 * play the leaf's animation.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavObstacle.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "framework/di/MonoDI.h"
#include "game/allies/ConstructableObject.h"
#include "game/allies/Door.h"
#include "game/allies/House.h"
#include "game/allies/IsVisible.h"
#include "game/combat/HealthBar.h"
#include "tests/game/flow/FlowTestSupport.h"

namespace holdout {
namespace {

// The shipped defence templates, built into a scene with physics and animation.
class DefenceTemplatesTest : public ::testing::Test {
protected:
    static constexpr float Frame = 1.0f / 60.0f;

    // Read once for the suite: loading every scene and template is the slow part.
    static GameComposition& Game() {
        // A function-local static is built on the first call and then reused, so later tests skip
        // the loading. Since it is shared, tests should change the objects they instantiate and
        // not the composition.
        static flowtest::ShippedGame game;
        return game.composition;
    }

    // The gate test relies on both systems: physics reports the hero's contacts to the door, and
    // animation moves the leaf between its states. The container object is created here so that it
    // is in the scene before any template is placed.
    DefenceTemplatesTest() {
        engine.AddSystem(std::make_unique<PhysicsWorld>(), {FramePhase::Physics, FramePhase::Contacts});
        engine.AddSystem(std::make_unique<AnimationSystem>(), {FramePhase::Animation});
        scene.CreateGameObject("System").AddComponent<MonoDI>();
    }

    // A missing template is reported with EXPECT because the ASSERT macros of GoogleTest can only
    // be used in functions that return void.
    GameObject& Place(const std::string& name, Vec3 position = Vec3(0.0f)) {
        const TemplateRef which = Game().content.FindTemplate(name);
        EXPECT_TRUE(which.Definition() != nullptr) << "no template " << name;
        return Game().content.Instantiate(scene, which, position, Quat(1.0f, 0.0f, 0.0f, 0.0f));
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            engine.Step(Frame);
        }
    }

    // Gives one flag per stage in the template's own order. A stage with no object assigned counts
    // as not shown.
    static std::vector<bool> StagesShown(const ConstructableObject& object) {
        std::vector<bool> shown;
        for (const StagePart& stage : object.Stages()) {
            shown.push_back(stage._stageObject && stage._stageObject->ActiveSelf());
        }
        return shown;
    }

    // The engine must be declared before the scene, whose reference is initialised from it.
    Engine engine;
    Scene& scene = engine.LoadEmptyScene();
};

// The type and priority expected of one template. The template's name also serves as the test's
// name, so it has to stay within letters and digits.
struct DefenceCase {
    const char* templateName;
    ConstructableObjectType type;
    AttackPriorityForZombie priority;
};

class DefenceTemplateTest : public DefenceTemplatesTest, public ::testing::WithParamInterface<DefenceCase> {};

// The stage count is taken from the template, with at least two required, so adding a look does
// not break the test. Before building, no stage may show and both blocking parts must be off.
TEST_P(DefenceTemplateTest, StartsUnbuiltAndOpenThenBlocksOnceBuilt) {
    GameObject& go = Place(GetParam().templateName);
    Frames(1);
    auto* defence = go.GetComponent<ConstructableObject>();
    ASSERT_NE(defence, nullptr);
    EXPECT_EQ(defence->Type(), GetParam().type);
    EXPECT_EQ(defence->Priority(), GetParam().priority);
    auto* blocking = go.GetComponent<BoxCollider>();
    auto* obstacle = go.GetComponent<NavObstacle>();
    ASSERT_NE(blocking, nullptr);
    ASSERT_NE(obstacle, nullptr);
    ASSERT_GE(defence->Stages().size(), 2u);
    EXPECT_FALSE(blocking->IsTrigger()) << "the defence names its first box: the blocking one";
    EXPECT_TRUE(obstacle->Carve());

    EXPECT_FALSE(defence->Constructed());
    EXPECT_FALSE(blocking->Enabled());
    EXPECT_FALSE(obstacle->Enabled());
    EXPECT_EQ(StagesShown(*defence), std::vector<bool>(defence->Stages().size(), false));

    // Building until the fraction reaches one works for whatever maximum health the template sets.
    while (defence->Health() < 1.0f) {
        defence->Construct();
    }
    // At full health only the last stage may be active, so the list must run from most damaged to
    // intact and the earlier looks must be hidden.
    std::vector<bool> intact(defence->Stages().size(), false);
    intact.back() = true;
    EXPECT_EQ(StagesShown(*defence), intact);
    EXPECT_TRUE(blocking->Enabled());
    EXPECT_TRUE(obstacle->Enabled());
    EXPECT_GT(defence->Stages().front()._healthProcent, 0.0f) << "a sliver of health shows nothing";
}

INSTANTIATE_TEST_SUITE_P(
    Templates, DefenceTemplateTest,
    ::testing::Values(DefenceCase{"Fence", ConstructableObjectType::Fence, AttackPriorityForZombie::Fence},
                      DefenceCase{"Gate", ConstructableObjectType::Fence, AttackPriorityForZombie::Fence},
                      DefenceCase{"Tower", ConstructableObjectType::Tower, AttackPriorityForZombie::Tower}),
    [](const ::testing::TestParamInfo<DefenceCase>& p) { return p.param.templateName; });

// The gate stands at the origin and the hero crosses it along z, from -6 through -1 to 6. No
// handler is called by hand, so this also covers the template's trigger box and the links from the
// door to its gateway and leaf.
TEST_F(DefenceTemplatesTest, TheBuiltGateOpensForTheHeroWalkingIntoItAndShutsBehindThem) {
    GameObject& gate = Place("Gate");
    auto* defence = gate.GetComponent<ConstructableObject>();
    auto* door = gate.GetComponent<Door>();
    auto* gateway = gate.GetComponent<BoxCollider>();
    ASSERT_NE(door, nullptr);
    Animator* leaf = gate.GetComponentInChildren<Animator>();
    ASSERT_NE(leaf, nullptr);
    while (defence->Health() < 1.0f) {
        defence->Construct();
    }
    ASSERT_TRUE(gateway->Enabled());

    GameObject& hero = scene.CreateGameObject("Hero");
    hero.SetTag(std::string(Door::HeroTag));
    hero.GetTransform().SetPosition(Vec3(0.0f, 1.0f, -6.0f));
    // A kinematic body is not pushed by forces or collisions, so the hero stays exactly where the
    // test puts it.
    hero.AddComponent<RigidBody>().SetKinematic(true);
    hero.AddComponent<BoxCollider>().SetSize(Vec3(0.6f, 1.8f, 0.6f));
    Frames(5);
    EXPECT_FALSE(door->IsOpen());

    hero.GetTransform().SetPosition(Vec3(0.0f, 1.0f, -1.0f)); // in the doorway
    Frames(5);
    EXPECT_TRUE(door->IsOpen());
    EXPECT_FALSE(gateway->Enabled());
    // Five frames are enough for the contact to reach the door, but the leaf needs longer: 40 more
    // at 1/60 second give it about 0.67 seconds to arrive in its state.
    Frames(40);
    EXPECT_TRUE(leaf->IsInState("Opened"));

    hero.GetTransform().SetPosition(Vec3(0.0f, 1.0f, 6.0f)); // through and out the other side
    Frames(5);
    EXPECT_FALSE(door->IsOpen());
    EXPECT_TRUE(gateway->Enabled());
    Frames(40);
    EXPECT_TRUE(leaf->IsInState("Closed"));
}

// The bar must take its maximum from the house and follow its damage in points: after a hit of 10
// it shows the maximum less 10, which also proves that the house starts at full health.
TEST_F(DefenceTemplatesTest, TheHouseCarriesItsBarWatcherAndStartingHealth) {
    GameObject& go = Place("House");
    Frames(1);
    auto* house = go.GetComponent<House>();
    ASSERT_NE(house, nullptr);
    EXPECT_NE(go.GetComponent<IsVisible>(), nullptr);
    auto* bar = go.GetComponentInChildren<HealthBar>();
    ASSERT_NE(bar, nullptr);
    EXPECT_GT(house->MaxHealth(), 0.0f);
    EXPECT_EQ(bar->MaxValue(), house->MaxHealth());
    EXPECT_EQ(house->Priority(), AttackPriorityForZombie::House);
    house->TakeDamage(10.0f);
    EXPECT_EQ(bar->Value(), house->MaxHealth() - 10.0f);
}

} // namespace
} // namespace holdout
