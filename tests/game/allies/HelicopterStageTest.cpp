/*
 * Runs the escape helicopter inside a launched stage rather than on a built field. Both tests fire
 * CallHeli on the launch's bus, step the stage until the helicopter reports its arrival, and then
 * check either where it stands or what boarding it leads to. The fixture finds the helicopter by
 * its scene path and records finish signals through a probe. The order counts: the call, the
 * landing, then half a second for the boarding trigger to come on before that trigger is measured
 * or entered.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavObstacle.h"
#include "engine/physics/Collider.h"
#include "game/allies/Helicopter.h"
#include "game/allies/Helipad.h"
#include "game/allies/HelpHelicopter.h"
#include "game/base/signals/FlowSignals.h"
#include "game/base/signals/OwnedSignals.h"
#include "game/combat/PlayerController.h"
#include "tests/game/flow/StageTestSupport.h"

namespace holdout::flowtest {
namespace {

constexpr int FirstStage = 2;

// An empty behaviour that only gives the bus subscription an owner in the scene; the lambda passed
// with it does the recording.
class SignalProbe final : public Behaviour {};

// Strictly overlapping: boxes that only touch do not count.
bool Overlap(const Bounds& a, const Bounds& b) {
    const Vec3 aMin = a.Min();
    const Vec3 aMax = a.Max();
    const Vec3 bMin = b.Min();
    const Vec3 bMax = b.Max();
    // The intervals must overlap on all three axes, so one separated axis is enough for false.
    // With x ranges 0 to 3 and 3 to 5, the test 3 < 3 fails and the boxes count as apart.
    return aMin.x < bMax.x && bMin.x < aMax.x && aMin.y < bMax.y && bMin.y < aMax.y && aMin.z < bMax.z &&
           bMin.z < aMax.z;
}

Bounds Around(const std::array<Vec3, 8>& corners) {
    // The box starts as a point on the first corner; starting at the world origin would stretch
    // the result to include the origin. Around a turned obstacle the upright box is larger than
    // the obstacle itself, so the check leans towards reporting an overlap.
    Bounds box{corners[0], Vec3(0.0f)};
    for (const Vec3& corner : corners) {
        box.Encapsulate(corner);
    }
    return box;
}

// The first stage's escape: called as the wave director calls it once the boss is down.
class HelicopterStageTest : public ::testing::Test {
protected:
    HelicopterStageTest() {
        // The lookup has to find an inactive object. If it fails, both pointers stay null and each
        // test asserts on heli first, because gtest's fatal assertions cannot be used in a
        // constructor.
        heliObject = stage.ActiveScene().Find("Helicopters/EscapeHelicopter/Helicopter");
        if (heliObject != nullptr) {
            heli = heliObject->GetComponent<Helicopter>();
        }
        auto& probe = stage.ActiveScene().CreateGameObject("SignalProbe").AddComponent<SignalProbe>();
        stage.launch.Bus().Sub<records::FinishLevelHandler::FinishSignal>(
            probe, [this](records::FinishLevelHandler::FinishSignal signal) { finishes.push_back(signal); });
    }

    ShippedGame game;
    // Built from game, so it must stay declared after it: members are initialised in declaration
    // order.
    StageLaunch stage{game, FirstStage};
    GameObject* heliObject = nullptr;
    Helicopter* heli = nullptr;
    std::vector<records::FinishLevelHandler::FinishSignal> finishes;
};

TEST_F(HelicopterStageTest, TheEscapeLandsOnItsPadClearOfTheHouseAndTheFencesWhereFeetCanReachIt) {
    ASSERT_NE(heli, nullptr);
    EXPECT_FALSE(heliObject->ActiveSelf()) << "hidden until the boss falls";
    ASSERT_NE(stage.ActiveScene().FindObjectOfType<HelpHelicopter>(), nullptr);
    const Helipad* pad = stage.ActiveScene().FindObjectOfType<Helipad>();
    ASSERT_NE(pad, nullptr);
    const Vec3 padPosition = pad->GetTransform().Position();

    stage.launch.Bus().Fire(CallHeli{});
    // The two seconds beyond the flight time leave room for the pad's label to drop in, which
    // comes before the helicopter is sent.
    ASSERT_TRUE(stage.RunUntil([this] { return heli->Arrived(); }, Helicopter::FlightInSeconds + 2.0f));
    const Vec3 landed = heli->GetTransform().Position();
    EXPECT_LT(glm::length(Vec2(landed.x - padPosition.x, landed.z - padPosition.z)), 0.01f) << "on its pad";
    EXPECT_LT(std::abs(landed.y), 0.01f) << "on the ground";
    stage.RunFor(0.5f);

    // The boarding box touches nothing solid but the ground, and no obstacle carves the navmesh there.
    const auto* boarding = heliObject->GetComponent<Collider>();
    ASSERT_NE(boarding, nullptr);
    ASSERT_TRUE(boarding->IsTrigger());
    ASSERT_TRUE(boarding->IsInPhysicsWorld()) << "boarding is open";
    const Bounds box = boarding->Bounds();
    for (Collider* collider : stage.ActiveScene().FindObjectsOfType<Collider>()) {
        const std::string& name = collider->GetGameObject().Name();
        // Triggers are not solid, which also leaves out the boarding box itself. Enemies move
        // about and could be standing here by chance, and the parent lookup catches colliders on
        // their child objects.
        if (collider->IsTrigger() || name == "Ground" || collider->GetGameObject().GetComponentInParent<IEnemy>()) {
            continue;
        }
        EXPECT_FALSE(Overlap(box, collider->Bounds())) << "the landed helicopter overlaps " << name;
    }
    for (NavObstacle* obstacle : stage.ActiveScene().FindObjectsOfType<NavObstacle>()) {
        EXPECT_FALSE(Overlap(box, Around(obstacle->WorldCorners())))
            << "the landed helicopter stands in the obstacle of " << obstacle->GetGameObject().Name();
    }

    // Something walking from where the hero starts gets there round the house.
    const PlayerController* hero = stage.ActiveScene().FindObjectOfType<PlayerController>();
    ASSERT_NE(hero, nullptr);
    GameObject& walker = stage.ActiveScene().CreateGameObject("Walker");
    walker.GetTransform().SetPosition(hero->Position());
    auto& agent = walker.AddComponent<NavAgent>();
    agent.SetMaxSpeed(5.0f);
    stage.launch.Frames(1);
    ASSERT_TRUE(agent.SetDestination(landed));
    // An accepted destination does not yet prove the walk can be finished. At 5 units a second, 20
    // seconds allow about 100 units including detours, and arrival means within one unit on the
    // ground plane.
    EXPECT_TRUE(stage.RunUntil(
        [&] {
            return glm::length(Vec2(walker.GetTransform().Position().x - landed.x,
                                    walker.GetTransform().Position().z - landed.z)) < 1.0f;
        },
        20.0f))
        << "the pad cannot be reached on foot";
}

TEST_F(HelicopterStageTest, TheHeroSteppingAboardTheLandedHelicopterWinsTheStage) {
    ASSERT_NE(heli, nullptr);
    stage.launch.Bus().Fire(CallHeli{});
    ASSERT_TRUE(stage.RunUntil([this] { return heli->Arrived(); }, Helicopter::FlightInSeconds + 2.0f));
    stage.RunFor(0.5f);
    PlayerController* hero = stage.ActiveScene().FindObjectOfType<PlayerController>();
    ASSERT_NE(hero, nullptr);
    GameObject& heroObject = hero->GetGameObject();
    // The hero is placed straight into the helicopter, since the other test covers the walk there.
    heroObject.GetTransform().SetPosition(heli->GetTransform().Position() + Vec3(0.0f, 0.0f, 0.5f));
    ASSERT_TRUE(stage.RunUntil([this] { return heli->Boarded(); }, 1.0f));
    EXPECT_FALSE(heroObject.ActiveSelf());
    EXPECT_TRUE(heli->StartFlying()) << "no allies were hired";
    ASSERT_TRUE(stage.RunUntil([this] { return !finishes.empty(); }, Helicopter::WinAfterTakeOffSeconds + 1.0f));
    EXPECT_TRUE(finishes[0].IsWin);
    EXPECT_EQ(finishes[0].AmountOfPoints, 0);
    EXPECT_FALSE(finishes[0].ShowPoints);
    EXPECT_FALSE(finishes[0].Data.time.empty()) << "the wave director's summary";
}

} // namespace
} // namespace holdout::flowtest
