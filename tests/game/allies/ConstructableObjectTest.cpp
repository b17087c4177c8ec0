/*
 * Checks how a defence turns its health into a visible stage, blocking parts and a claim by a
 * constructor, and how a door shares the blocking box with it. The tests assemble defences in code
 * through the shared fixture, raise them one point per Construct call and lower them with
 * TakeDamage or a key press. Results are read back from the health fraction, the active stage
 * objects and the enabled flags of the collider and the obstacle. The gate tests put a Door on the
 * same object and call its trigger handlers directly, so they need no physics system. Lapsing
 * claims and key presses need stepped frames, while building, damage and signals are checked at
 * once.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "game/allies/ConstructableObject.h"
#include "game/allies/Door.h"
#include "game/base/signals/EconomySignals.h"
#include "tests/game/allies/DefenceTestSupport.h"

namespace holdout {
namespace {

using defencetest::BuiltDefence;

// Stands in for the constructor ally.
class Worker : public Behaviour {};

// Thresholds of a three-look fence of 100 points: broken from 10 %, damaged from 40 %, intact from 80 %.
const std::vector<float> ThreeLooks{0.1f, 0.4f, 0.8f};

// One row of the stage table. The flags in shown follow the order of ThreeLooks, most damaged look
// first, and need one entry per threshold because the whole vector is compared.
struct StageCase {
    const char* name;
    int health; // points built up from nothing
    std::vector<bool> shown;
    bool constructed;
};

class StageTest : public defencetest::DefenceFixture, public ::testing::WithParamInterface<StageCase> {};

// The fence has 100 points, so the health in points is also the percentage compared with the
// thresholds. The collider and the obstacle must both agree with Constructed, which turns true as
// soon as the lowest stage is reached.
TEST_P(StageTest, ShowsTheHighestStageTheHealthReachesAndBlocksOnlyWhenBuilt) {
    const StageCase& c = GetParam();
    BuiltDefence fence = Defence(ThreeLooks);
    Build(*fence.object, c.health);
    EXPECT_EQ(Shown(fence), c.shown);
    EXPECT_EQ(fence.object->Constructed(), c.constructed);
    EXPECT_EQ(fence.collider->Enabled(), c.constructed);
    EXPECT_EQ(fence.obstacle->Enabled(), c.constructed);
    EXPECT_FLOAT_EQ(fence.object->Health(), static_cast<float>(c.health) / 100.0f);
}

// The rows sit on both sides of a threshold, which counts as reached when met exactly: 39 points
// give 0.39 and keep the first look, 40 give 0.4 and switch to the second. The 130 row expects a
// health of 1.3, so building is not capped at the maximum and the top look simply stays.
INSTANTIATE_TEST_SUITE_P(Health, StageTest,
                         ::testing::Values(StageCase{"BelowTheLowestThreshold", 9, {false, false, false}, false},
                                           StageCase{"ExactlyAtTheLowestThreshold", 10, {true, false, false}, true},
                                           StageCase{"JustBelowTheMiddleThreshold", 39, {true, false, false}, true},
                                           StageCase{"ExactlyAtTheMiddleThreshold", 40, {false, true, false}, true},
                                           StageCase{"ExactlyAtTheTopThreshold", 80, {false, false, true}, true},
                                           StageCase{"Full", 100, {false, false, true}, true},
                                           StageCase{"OverFull", 130, {false, false, true}, true}),
                         [](const ::testing::TestParamInfo<StageCase>& p) { return p.param.name; });

using ConstructableObjectTest = defencetest::DefenceFixture;

// Damage is given in points while Health is a fraction: 100 - 60 leaves 40, or 0.4, which still
// meets the middle threshold. Another 40 lands on exactly zero, where no stage is reached and both
// blocking parts switch off.
TEST_F(ConstructableObjectTest, DamageOfExactlyTheRemainingHealthTearsItDown) {
    BuiltDefence fence = Defence(ThreeLooks);
    Build(*fence.object, 100);
    ASSERT_TRUE(fence.object->Constructed());
    fence.object->TakeDamage(60.0f);
    EXPECT_EQ(Shown(fence), (std::vector<bool>{false, true, false})) << "worn down to the damaged look";
    fence.object->TakeDamage(40.0f);
    EXPECT_EQ(fence.object->Health(), 0.0f);
    EXPECT_EQ(Shown(fence), (std::vector<bool>{false, false, false}));
    EXPECT_FALSE(fence.object->Constructed());
    EXPECT_FALSE(fence.collider->Enabled());
    EXPECT_FALSE(fence.obstacle->Enabled());
}

// The 500 points of damage against 20 must leave 0 rather than -480. Otherwise the ten points
// built afterwards would vanish into the deficit instead of giving 0.1 and the first look.
TEST_F(ConstructableObjectTest, OverkillClampsAtZeroSoRebuildingStartsFromNothing) {
    BuiltDefence fence = Defence(ThreeLooks);
    Build(*fence.object, 20);
    fence.object->TakeDamage(500.0f);
    EXPECT_EQ(fence.object->Health(), 0.0f);
    Build(*fence.object, 10);
    EXPECT_FLOAT_EQ(fence.object->Health(), 0.1f);
    EXPECT_EQ(Shown(fence), (std::vector<bool>{true, false, false}));
}

// Being built depends on reaching a stage, not on health alone: with an empty stage list even 50
// of 50 points leave the tower open.
TEST_F(ConstructableObjectTest, WithoutStagesItNeverCountsAsBuilt) {
    BuiltDefence tower = Defence({}, 50.0f, ConstructableObjectType::Tower);
    Build(*tower.object, 50);
    EXPECT_FALSE(tower.object->Constructed());
    EXPECT_FALSE(tower.collider->Enabled());
    EXPECT_FALSE(tower.obstacle->Enabled());
}

// Fifty of 200 points read back as 0.25, and SetHealth(1.0f) must not alter that. MaxHealth stays
// in points, unlike Health.
TEST_F(ConstructableObjectTest, ReportsItsInterfaceValuesAsAFractionAndIgnoresWrites) {
    BuiltDefence tower = Defence(ThreeLooks, 200.0f, ConstructableObjectType::Tower, Vec3(3.0f, 0.0f, -4.0f));
    Build(*tower.object, 50);
    tower.object->SetHealth(1.0f);
    EXPECT_FLOAT_EQ(tower.object->Health(), 0.25f);
    EXPECT_EQ(tower.object->MaxHealth(), 200.0f);
    EXPECT_EQ(tower.object->GetAIType(), AIType::Null);
    EXPECT_EQ(tower.object->Position(), Vec3(3.0f, 0.0f, -4.0f));
    EXPECT_EQ(tower.object->Type(), ConstructableObjectType::Tower);
}

// Both defences receive the same signal, and the index decides which one takes the value. The
// restored 0.5 lies between 0.4 and 0.8, so the stage must follow to the middle look without any
// Construct call.
TEST_F(ConstructableObjectTest, ASavedFractionRestoresOnlyTheDefenceWithThatIndex) {
    BuiltDefence first = Defence(ThreeLooks);
    BuiltDefence second = Defence(ThreeLooks);
    first.object->SetObjIndex(7);
    second.object->SetObjIndex(8);
    Frames(1);
    Bus().Fire(UpdateUnitHealth{.Health = 0.5f, .ObjIndex = 8});
    EXPECT_EQ(first.object->Health(), 0.0f);
    EXPECT_FLOAT_EQ(second.object->Health(), 0.5f);
    EXPECT_EQ(Shown(second), (std::vector<bool>{false, true, false}));

    Bus().Fire(UpdateUnitHealth{.Health = 0.5f, .ObjIndex = 99}); // nobody's: nothing changes
    Bus().Fire(UpdateUnitHealth{.Health = std::numeric_limits<float>::quiet_NaN(), .ObjIndex = 8});
    EXPECT_FLOAT_EQ(second.object->Health(), 0.5f) << "a corrupt saved value is not applied";
    EXPECT_EQ(first.object->Health(), 0.0f);
}

// Covers the three ways a claim ends: by time, by setting a null constructor, and by the
// constructor's object being destroyed.
TEST_F(ConstructableObjectTest, AConstructorsClaimLapsesFiveSecondsAfterItWasMade) {
    BuiltDefence fence = Defence(ThreeLooks);
    GameObject& worker = scene.CreateGameObject("Constructor");
    Worker& constructor = worker.AddComponent<Worker>();
    Frames(1);
    ASSERT_TRUE(fence.object->IsAvailable());

    fence.object->SetConstructor(&constructor);
    EXPECT_FALSE(fence.object->IsAvailable());
    Seconds(3.0f);
    fence.object->SetConstructor(&constructor); // claimed again: the lapse starts over
    // This is 7.5 seconds after the first claim but only 4.5 after the renewed one, so the fence
    // is still taken. One more second makes 5.5 and passes the limit.
    Seconds(4.5f);
    EXPECT_FALSE(fence.object->IsAvailable());
    Seconds(1.0f);
    EXPECT_TRUE(fence.object->IsAvailable());

    fence.object->SetConstructor(&constructor);
    fence.object->SetConstructor(nullptr);
    EXPECT_TRUE(fence.object->IsAvailable());
    fence.object->SetConstructor(&constructor);
    scene.Destroy(worker);
    Frames(1);
    EXPECT_TRUE(fence.object->IsAvailable()) << "a constructor that is gone holds no claim";
}

TEST_F(ConstructableObjectTest, RandomIdsStayInTheirRangeAndRepeatWithTheRunsSeed) {
    BuiltDefence fence = Defence(ThreeLooks);
    auto draw = [&] {
        std::vector<int> drawn;
        for (int i = 0; i < 200; ++i) {
            fence.object->GenerateRandomID();
            drawn.push_back(fence.object->ObjIndex());
        }
        return drawn;
    };
    // Reseeding with the same number returns the engine's generator to the same starting point, so
    // the second 200 ids must equal the first. An id taken from another source would break the
    // repeat.
    engine.GetRandom().Reseed(42);
    const std::vector<int> first = draw();
    engine.GetRandom().Reseed(42);
    EXPECT_EQ(draw(), first);
    for (int id : first) {
        EXPECT_GE(id, 0);
        EXPECT_LE(id, ConstructableObject::LargestRandomID);
    }
}

// Each press needs its own frame, because the key source feeds the input only when the engine
// steps. From 250 points the first knock leaves 150, or 0.6 and the middle look; the next two pass
// through 50 and stop at zero.
TEST_F(ConstructableObjectTest, DeveloperKeysFillUpAndKnockOffAHundred) {
    BuiltDefence fence = Defence(ThreeLooks, 250.0f);
    Frames(1);
    keys.Press(Key::L);
    Frames(1);
    EXPECT_FLOAT_EQ(fence.object->Health(), 1.0f);
    EXPECT_EQ(Shown(fence), (std::vector<bool>{false, false, true}));
    keys.Press(Key::O);
    Frames(1);
    EXPECT_FLOAT_EQ(fence.object->Health(), 150.0f / 250.0f);
    EXPECT_EQ(Shown(fence), (std::vector<bool>{false, true, false}));
    keys.Press(Key::O);
    Frames(1);
    keys.Press(Key::O);
    Frames(1);
    EXPECT_EQ(fence.object->Health(), 0.0f);
    EXPECT_FALSE(fence.object->Constructed());
}

// A gate: its blocking box is the defence's collider and the door's gateway.
class GateTest : public defencetest::DefenceFixture {
protected:
    // The door is added through the callback while the gate is still inactive, so it is already in
    // place when the object wakes. It then gets the very box the defence switches on and off,
    // which makes the two components share one enabled flag.
    GateTest() {
        gate = Defence(ThreeLooks, 100.0f, ConstructableObjectType::Fence, Vec3(0.0f), nullptr,
                       [this](GameObject& go) { door = &go.AddComponent<Door>(); });
        door->SetBoxCollider(gate.collider);
        hero.SetTag(std::string(Door::HeroTag));
        heroBody = &hero.AddComponent<BoxCollider>();
        zombie.SetTag("Enemy");
        zombieBody = &zombie.AddComponent<BoxCollider>();
        Frames(1);
    }

    // These initialisers run before the constructor body, so the hero and the zombie already exist
    // when it tags them and adds their boxes.
    BuiltDefence gate;
    Door* door = nullptr;
    GameObject& hero = scene.CreateGameObject("Hero");
    BoxCollider* heroBody = nullptr;
    GameObject& zombie = scene.CreateGameObject("Zombie");
    BoxCollider* zombieBody = nullptr;
};

// Opening switches off the box but leaves the obstacle alone, so the two flags differ while the
// hero is inside.
TEST_F(GateTest, ABuiltGateOpensForTheHeroAndClosesBehindThem) {
    Build(*gate.object, 100);
    ASSERT_TRUE(gate.collider->Enabled());
    door->OnTriggerEnter(*heroBody);
    EXPECT_TRUE(door->IsOpen());
    EXPECT_FALSE(gate.collider->Enabled());
    EXPECT_TRUE(gate.obstacle->Enabled()) << "walkers still route round the gate";
    door->OnTriggerExit(*heroBody);
    EXPECT_FALSE(door->IsOpen());
    EXPECT_TRUE(gate.collider->Enabled());
}

// Ten points reach the first look and 40 more reach 0.5 and the second, so the stage changes twice
// with the hero inside. Neither change may shut the box on them; it comes on when they leave,
// because the gate is built by then.
TEST_F(GateTest, StageChangesKeepTheGatewayOpenWhileTheHeroIsInIt) {
    door->OnTriggerEnter(*heroBody); // walking through the unbuilt gate
    EXPECT_FALSE(gate.collider->Enabled());
    Build(*gate.object, 10);
    EXPECT_TRUE(gate.object->Constructed());
    EXPECT_FALSE(gate.collider->Enabled()) << "built while the hero stands in it";
    Build(*gate.object, 40); // the next look re-enables the colliders
    EXPECT_FALSE(gate.collider->Enabled());
    EXPECT_TRUE(gate.obstacle->Enabled());
    door->OnTriggerExit(*heroBody);
    EXPECT_TRUE(gate.collider->Enabled());
}

// Two conditions are tried apart: a solid box with the wrong tag, then the right tag on a trigger
// box. The gate is fully built first, so an enabled collider shows that it stayed shut.
TEST_F(GateTest, OpensOnlyForTheHerosSolidCollider) {
    Build(*gate.object, 100);
    door->OnTriggerEnter(*zombieBody);
    EXPECT_FALSE(door->IsOpen());
    heroBody->SetIsTrigger(true); // a pickup radius, say
    door->OnTriggerEnter(*heroBody);
    EXPECT_FALSE(door->IsOpen());
    EXPECT_TRUE(gate.collider->Enabled());
}

// Closing must not simply switch the box on: with no stage reached, the gate has nothing to block
// with after the hero leaves.
TEST_F(GateTest, LeavingAnUnbuiltGateLeavesItOpenToEveryone) {
    door->OnTriggerEnter(*heroBody);
    door->OnTriggerExit(*heroBody);
    EXPECT_FALSE(door->IsOpen());
    EXPECT_FALSE(gate.collider->Enabled());
}

} // namespace
} // namespace holdout
