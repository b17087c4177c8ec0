/*
 * Tests the escape helicopter, its pad and its wait for soldiers on a small built field.
 * HelicopterTest wires a hidden helicopter and records finish signals, their times and the calls
 * to soldiers; HelipadTest adds the pad that sends it, and HelicopterWaitTest runs the wait with
 * one near and one far soldier. A run goes from dispatch through landing, a short delay before the
 * boarding trigger comes on, boarding, take-off and the win signal. FlyIn has to come before
 * Board, because only a landed helicopter takes the hero.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/visual/ShapeRenderer.h"
#include "engine/visual/WorldBar.h"
#include "engine/visual/WorldLabel.h"
#include "game/allies/Helicopter.h"
#include "game/allies/Helipad.h"
#include "game/base/signals/AllySignals.h"
#include "game/base/signals/FlowSignals.h"
#include "game/base/signals/OwnedSignals.h"
#include "game/combat/PlayerController.h"
#include "tests/game/allies/MercenaryTestSupport.h"

namespace holdout::mercenarytest {
namespace {

// Where the test helicopter sets down, away from the soldiers' defended point at the origin.
const Vec3 Landing(10.0f, 0.0f, 0.0f);

// A field with an escape helicopter built the way content builds it: hidden until it is sent, flying in
// low along the x axis (through ground level half-way, where things can stand in its way) to `Landing`.
class HelicopterTest : public MercenaryFixture {
protected:
    // The helicopter is created under construction, and FinishConstruction comes last, once the
    // path, finish point, rotor and boarding collider are set, so it does not start half wired.
    HelicopterTest() {
        Scene& scene = ActiveScene();
        GameObject& go = scene.CreateUnderConstruction("Helicopter", nullptr);
        go.GetTransform().SetPosition(Vec3(40.0f, 0.0f, 0.0f));
        auto& box = go.AddComponent<BoxCollider>();
        // Centred 1.3 up with a height of 2.6, the box stands on the ground. Landed at x = 10, it
        // covers x from 8.5 to 11.5 and z from -3 to 3, which the positions of heroes and zombies
        // below rely on.
        box.SetCenter(Vec3(0.0f, 1.3f, 0.0f));
        box.SetSize(Vec3(3.0f, 2.6f, 6.0f));
        box.SetIsTrigger(true);
        std::vector<Ref<Transform>> path;
        // From its start at x = 40 the flight passes x = 25 and ends at x = 10, all at ground
        // level.
        for (Vec3 point : {Vec3(25.0f, 0.0f, 0.0f), Landing}) {
            GameObject& marker = scene.CreateGameObject("PathPoint");
            marker.GetTransform().SetPosition(point);
            path.emplace_back(&marker.GetTransform());
        }
        GameObject& finish = scene.CreateGameObject("Finish");
        // Thirty units above the landing spot, so a helicopter that heads for it after take-off
        // must gain height.
        finish.GetTransform().SetPosition(Landing + Vec3(0.0f, 30.0f, 40.0f));
        GameObject& top = scene.CreateUnderConstruction("TopRotor", &go.GetTransform());
        heli = &go.AddComponent<Helicopter>();
        heli->SetPathPoints(std::move(path));
        heli->SetFinishPosition(&finish.GetTransform());
        heli->SetRotors(&top.GetTransform(), nullptr);
        heli->SetBoardingCollider(&box);
        scene.FinishConstruction({&go});
        rotor = &top.GetTransform();

        Bus().Sub<records::FinishLevelHandler::FinishSignal>(Probe(),
                                                             [this](records::FinishLevelHandler::FinishSignal signal) {
                                                                 // Both lists grow together, so finishTimes[0] is the
                                                                 // moment finishes[0] came in.
                                                                 finishes.push_back(signal);
                                                                 finishTimes.push_back(Now());
                                                             });
        // Keeps the position sent with each call to the soldiers, so tests can check both how
        // often they were called and where to.
        Bus().Sub<WaitForPartners>(Probe(), [this](WaitForPartners signal) { calls.push_back(signal.HeliPosition); });
    }

    double Now() const { return engine.GetTime().TimeSinceStart(); }

    // The hero: a body that walks (a kinematic capsule moved by the test) with the hero's controller.
    GameObject& Hero(Vec3 position) {
        GameObject& go = ActiveScene().CreateGameObject("Hero");
        go.GetTransform().SetPosition(position);
        // Kinematic, so the hero stays where the test puts him instead of falling or being pushed.
        go.AddComponent<RigidBody>().SetKinematic(true);
        auto& capsule = go.AddComponent<CapsuleCollider>();
        // Half of the 1.8 height, so the capsule's lower end is at the object's own position and
        // the hero stands on the ground.
        capsule.SetCenter(Vec3(0.0f, 0.9f, 0.0f));
        capsule.SetRadius(0.4f);
        capsule.SetHeight(1.8f);
        go.AddComponent<PlayerController>();
        return go;
    }
    // A zombie stand-in with the body zombies have, so a trigger hears it.
    EnemyDouble& Zombie(Vec3 position) {
        EnemyDouble& zombie = Enemy(position);
        zombie.GetGameObject().AddComponent<RigidBody>().SetKinematic(true);
        return zombie;
    }
    // Sends the helicopter and runs until it has set down.
    void FlyIn() {
        // An assertion that fails here returns from FlyIn only. The calling test carries on,
        // although gtest still marks it as failed.
        heli->StartMovement();
        ASSERT_TRUE(RunUntil([this] { return heli->Arrived(); }, Helicopter::FlightInSeconds + 1.0f));
    }
    // Walks the hero from a few steps away into the landed helicopter; returns when he boarded.
    double Board() {
        // Eight units out is clear of the boarding box, which ends at z = -3. The frame in between
        // lets physics see the hero outside, so the move to the centre is a real entry into the
        // trigger.
        GameObject& hero = Hero(Landing + Vec3(0.0f, 0.0f, -8.0f));
        Frames(1);
        hero.GetTransform().SetPosition(Landing);
        // Not a fatal assertion, since those need a function that returns void. The condition is
        // checked as frames run, so the time returned is that of the frame in which boarding was
        // noticed.
        EXPECT_TRUE(RunUntil([this] { return heli->Boarded(); }, 1.0f));
        return Now();
    }
    double LandAndBoard() {
        FlyIn();
        // A tenth of a second beyond the delay, so the trigger is already on when the hero walks
        // in.
        Seconds(Helicopter::ColliderOnAfterLandingSeconds + 0.1f);
        return Board();
    }

    Helicopter* heli = nullptr;
    Transform* rotor = nullptr;
    std::vector<records::FinishLevelHandler::FinishSignal> finishes;
    std::vector<double> finishTimes;
    std::vector<Vec3> calls;
};

TEST_F(HelicopterTest, StaysHiddenUntilSentThenFliesInWithItsBoardingTriggerOffUntilJustAfterLanding) {
    EXPECT_FALSE(heli->GetGameObject().ActiveSelf()) << "hidden from the start";
    // The hero waits on the landing spot and a zombie stands on the flight path: neither is touched in
    // the air, and the hero is not taken aboard the moment the helicopter touches down.
    GameObject& hero = Hero(Landing);
    // This is the first path point, so the helicopter flies right through the zombie.
    EnemyDouble& zombie = Zombie(Vec3(25.0f, 0.0f, 0.0f));
    const Quat rotorStart = rotor->LocalRotation();

    heli->StartMovement();
    EXPECT_TRUE(heli->GetGameObject().ActiveSelf());
    Seconds(Helicopter::FlightInSeconds * 0.5f);
    EXPECT_FALSE(heli->Arrived());
    EXPECT_NE(rotor->LocalRotation(), rotorStart) << "the rotors turn in flight";
    ASSERT_TRUE(RunUntil([this] { return heli->Arrived(); }, Helicopter::FlightInSeconds));
    EXPECT_TRUE(zombie.taken.empty()) << "nothing is crushed on the way in";
    EXPECT_TRUE(hero.ActiveSelf());
    EXPECT_NEAR(glm::distance(heli->GetTransform().Position(), Landing), 0.0f, 1e-3f);

    // The two waits bracket the delay: one check comes 0.1 seconds before its end and the next 0.1
    // seconds after it. The hero has not moved, so a trigger that comes on around a waiting body
    // must still take it aboard.
    Seconds(Helicopter::ColliderOnAfterLandingSeconds - 0.1f);
    EXPECT_TRUE(hero.ActiveSelf()) << "the boarding trigger is still off just after landing";
    EXPECT_FALSE(heli->Boarded());
    Seconds(0.2f);
    EXPECT_FALSE(hero.ActiveSelf()) << "boarded once the trigger came on";
    EXPECT_TRUE(heli->Boarded());
    ASSERT_EQ(calls.size(), 1u) << "the allies are called once";
    // The call carries the landing position, which is where the soldiers have to run.
    EXPECT_NEAR(glm::distance(calls[0], Landing), 0.0f, 1e-3f);
}

TEST_F(HelicopterTest, AZombieTouchingTheLandedHelicopterIsCrushedButItsReachVolumeAloneIsNot) {
    FlyIn();
    Seconds(Helicopter::ColliderOnAfterLandingSeconds + 0.1f);

    // A zombie's search or reach volume (a trigger) is not its body.
    GameObject& reach = ActiveScene().CreateGameObject("ZombieReach");
    reach.GetTransform().SetPosition(Landing);
    reach.AddComponent<RigidBody>().SetKinematic(true);
    // The enemy component sits on the same object as this trigger, so an enemy can be found here.
    // Only the kind of collider sets it apart from the zombie below.
    reach.AddComponent<BoxCollider>().SetIsTrigger(true);
    auto& reachEnemy = reach.AddComponent<EnemyDouble>();

    EnemyDouble& zombie = Zombie(Landing + Vec3(0.0f, 0.0f, 1.0f));
    // Two frames pass but one hit is expected: the damage is dealt on contact, not for each frame
    // spent inside the box.
    Frames(2);
    ASSERT_EQ(zombie.taken.size(), 1u);
    EXPECT_EQ(zombie.taken[0], Helicopter::CrushDamage);
    EXPECT_TRUE(reachEnemy.taken.empty());
    EXPECT_FALSE(heli->Boarded()) << "a zombie does not board";
}

TEST_F(HelicopterTest, WithNoAlliesItLeavesAsSoonAsTheHeroBoardsAndReportsAWinWithoutPointsThreeSecondsLater) {
    const double boarded = LandAndBoard();
    EXPECT_TRUE(heli->StartFlying()) << "nobody to wait for";

    const Vec3 before = heli->GetTransform().Position();
    // Stops 0.1 seconds short of the win, so the signal must still be missing. The 0.3 second
    // window that follows then has to contain it.
    Seconds(Helicopter::WinAfterTakeOffSeconds - 0.1f);
    EXPECT_TRUE(finishes.empty());
    EXPECT_GT(heli->GetTransform().Position().y, before.y) << "it climbs towards its finish point";
    ASSERT_TRUE(RunUntil([this] { return !finishes.empty(); }, 0.3f));
    // Both times are read once per frame, so each can be off by up to a frame, hence the tolerance
    // of two.
    EXPECT_NEAR(finishTimes[0] - boarded, Helicopter::WinAfterTakeOffSeconds, 2.0 * Frame);
    EXPECT_TRUE(finishes[0].IsWin);
    EXPECT_EQ(finishes[0].AmountOfPoints, 0);
    EXPECT_FALSE(finishes[0].ShowPoints);
    Seconds(5.0f);
    EXPECT_EQ(finishes.size(), 1u) << "one win";
}

TEST_F(HelicopterTest, AReportOfArrivalBeforeTheHeroBoardsDoesNotSendItOff) {
    FlyIn();
    // The report that normally lets the helicopter go arrives while the hero is still on the
    // ground, and must not count.
    Bus().Fire(CheckIfArrivedAllPartners{});
    EXPECT_FALSE(heli->StartFlying());
    // Longer than the wait for soldiers, which shows that this clock does not run from the landing
    // but only once the hero is aboard.
    Seconds(Helicopter::WaitForAlliesSeconds + 1.0f);
    EXPECT_FALSE(heli->StartFlying()) << "it waits for the hero however long it takes";
}

// The helipad of the same field, sitting where the helicopter lands.
class HelipadTest : public HelicopterTest {
protected:
    // The base constructor has already run, so heli is complete and can be handed to the pad
    // before the pad itself is finished.
    HelipadTest() {
        Scene& scene = ActiveScene();
        GameObject& go = scene.CreateUnderConstruction("Helipad", nullptr);
        go.GetTransform().SetPosition(Landing);
        padCollider = &go.AddComponent<BoxCollider>();
        padCollider->SetIsTrigger(true);
        GameObject& canvas = scene.CreateUnderConstruction("Canvas", &go.GetTransform());
        canvas.GetTransform().SetLocalPosition(LabelHome);
        label = &canvas.AddComponent<WorldLabel>();
        label->SetColor(LabelColor);
        bar = &canvas.AddComponent<WorldBar>();
        GameObject& mark = scene.CreateUnderConstruction("HMark", &go.GetTransform());
        for (int stroke = 0; stroke < 3; ++stroke) {
            // Grey at first, so that turning white is a change the test can see.
            mark.AddComponent<ShapeRenderer>().SetColor(Color{0.5f, 0.5f, 0.5f, 1.0f});
        }
        pad = &go.AddComponent<Helipad>();
        pad->SetHelicopter(heli);
        pad->SetCanvasHolder(&canvas.GetTransform());
        pad->SetLabel(label);
        pad->SetFillBar(bar);
        // Only the first of the three strokes is handed over; the pad has to find the others on
        // the same object for the whole mark to light up.
        pad->SetHMark(mark.GetComponent<ShapeRenderer>());
        pad->SetPrice(25);
        pad->SetPadCollider(padCollider);
        scene.FinishConstruction({&go});
        canvasHolder = &canvas.GetTransform();
        markObject = &mark;
    }

    // One stroke short of white is enough for false. The limit of 0.999 allows for rounding at the
    // end of a fade, and alpha is not looked at.
    bool MarkIsWhite() const {
        for (const ShapeRenderer* stroke : markObject->GetComponents<ShapeRenderer>()) {
            const Color c = stroke->GetColor();
            if (c.r < 0.999f || c.g < 0.999f || c.b < 0.999f) {
                return false;
            }
        }
        return true;
    }

    static constexpr Vec3 LabelHome{0.0f, 0.5f, 0.0f};
    // The alpha is 0.8 rather than 1, so a fade that ran to full opacity instead of the given
    // colour would be noticed.
    static constexpr Color LabelColor{1.0f, 0.9f, 0.2f, 0.8f};
    Helipad* pad = nullptr;
    BoxCollider* padCollider = nullptr;
    WorldLabel* label = nullptr;
    WorldBar* bar = nullptr;
    Transform* canvasHolder = nullptr;
    GameObject* markObject = nullptr;
};

TEST_F(HelipadTest, WaitsOutOfSightThenDropsItsLabelInAndOnlyThenSendsTheHelicopter) {
    // The pad has already lifted its canvas and made the label transparent at its start, before
    // any call.
    EXPECT_EQ(canvasHolder->LocalPosition(), LabelHome + Vec3(0.0f, Helipad::LabelLift, 0.0f));
    EXPECT_EQ(label->GetColor().a, 0.0f);
    EXPECT_FALSE(bar->BarShown());
    EXPECT_FALSE(padCollider->Enabled());
    Seconds(2.0f);
    EXPECT_FALSE(pad->IsEnabled()) << "nothing happens before the boss falls";

    Bus().Fire(CallHeli{});
    EXPECT_EQ(label->GetText(), "0/25") << "nothing paid towards its price";
    // Half-way through the drop the label must still be above its place, with both the pad's
    // trigger and the helicopter waiting for it to finish.
    Seconds(Helipad::LabelShowSeconds * 0.5f);
    EXPECT_FALSE(heli->Dispatched()) << "the label is still coming down";
    EXPECT_GT(canvasHolder->LocalPosition().y, LabelHome.y);
    EXPECT_FALSE(padCollider->Enabled());

    // Completes the drop with 0.05 seconds to spare. From here on the bar, the collider and the
    // dispatch are all expected at once, while the mark is only beginning to change.
    Seconds(Helipad::LabelShowSeconds * 0.5f + 0.05f);
    EXPECT_NEAR(glm::distance(canvasHolder->LocalPosition(), LabelHome), 0.0f, 1e-4f);
    EXPECT_NEAR(label->GetColor().a, LabelColor.a, 1e-4f) << "faded in to the colour content gave it";
    EXPECT_TRUE(bar->BarShown());
    EXPECT_TRUE(label->Visible()) << "a priced pad counts what was paid";
    EXPECT_TRUE(padCollider->Enabled());
    EXPECT_TRUE(heli->Dispatched());
    EXPECT_TRUE(heli->GetGameObject().ActiveSelf());
    EXPECT_FALSE(MarkIsWhite()) << "the mark lights up over a second";
    Seconds(Helipad::HMarkSeconds + 0.05f);
    EXPECT_TRUE(MarkIsWhite()) << "every stroke of the H";
}

TEST_F(HelipadTest, APadThatCostsNothingShowsNoCounterButStillFadesInAndSendsTheHelicopter) {
    // Set after the pad was built but before the call, so the price has to be read when the pad is
    // called.
    pad->SetPrice(0);
    Bus().Fire(CallHeli{});
    // Checked just past half-way and again at the end, so a counter that shows up only during the
    // fade is caught as well.
    Seconds(Helipad::LabelShowSeconds * 0.5f + 0.02f);
    EXPECT_FALSE(label->Visible()) << "no \"0/0\" over the pad";
    EXPECT_FALSE(bar->BarShown()) << "nor an empty bar, once the rest of the group is half in";
    Seconds(Helipad::LabelShowSeconds * 0.5f + 0.05f);
    EXPECT_FALSE(label->Visible());
    EXPECT_FALSE(bar->BarShown());
    EXPECT_NEAR(glm::distance(canvasHolder->LocalPosition(), LabelHome), 0.0f, 1e-4f);
    EXPECT_TRUE(padCollider->Enabled());
    EXPECT_TRUE(heli->Dispatched());
}

TEST_F(HelipadTest, TheDeveloperKeyCallsItOnceAndALaterCallChangesNothing) {
    keys.Press(Key::F);
    Frames(2);
    EXPECT_TRUE(pad->IsEnabled());
    Seconds(Helipad::LabelShowSeconds + 0.1f);
    ASSERT_TRUE(heli->Dispatched());
    Seconds(3.0f);
    // Taken three seconds into the flight. A restart would put the helicopter back at x = 40, 30
    // units from the landing spot, and the distance would grow instead of shrink.
    const Vec3 underWay = heli->GetTransform().Position();
    Bus().Fire(CallHeli{});
    keys.Press(Key::F);
    Frames(2);
    EXPECT_NEAR(canvasHolder->LocalPosition().y, LabelHome.y, 1e-4f) << "the label does not drop in again";
    EXPECT_LT(glm::distance(heli->GetTransform().Position(), Landing), glm::distance(underWay, Landing))
        << "the flight goes on rather than starting over";
}

// Two soldiers are called aboard; one is close, the other starts `farSoldierDistance` units away. The
// helicopter must wait for the close one's arrival not to be enough, and leave when the far one arrives
// or when the wait runs out, whichever is first.
struct WaitCase {
    // Becomes the suffix of the test's name, so it may hold only letters and digits.
    const char* name;
    // Measured from the landing spot towards negative x: 8 puts the soldier at x = 2, and 45 puts
    // him at x = -35.
    float farSoldierDistance;
    bool farArrivesFirst; // before the wait runs out
};

class HelicopterWaitTest : public HelicopterTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(HelicopterWaitTest, TakeOffWaitsForEverySoldierOrForTheWaitToRunOut) {
    const WaitCase& c = GetParam();
    FlyIn();
    Seconds(Helicopter::ColliderOnAfterLandingSeconds + 0.1f);
    // Hired after the landing, so the soldiers take no part in the flight. This one stands 2.5
    // units from the spot, from offsets of 1.5 and 2.
    const std::vector<Mercenary*> near = Hire(1, Landing + Vec3(-1.5f, 0.0f, 2.0f));
    const std::vector<Mercenary*> far = Hire(1, Landing + Vec3(-c.farSoldierDistance, 0.0f, 0.0f));
    ASSERT_EQ(near.size(), 1u);
    ASSERT_EQ(far.size(), 1u);
    Mercenary* closeOne = near[0];
    Mercenary* farOne = far[0];
    Seconds(0.5f);

    const double boarded = Board();
    EXPECT_FALSE(heli->StartFlying()) << "there are soldiers to wait for";
    // The near soldier's arrival alone must not start the flight, so the take-off flag is checked
    // again right after he is aboard.
    ASSERT_TRUE(RunUntil([&] { return closeOne->ArrivedAtHeli(); }, 3.0f));
    EXPECT_FALSE(closeOne->GetGameObject().ActiveSelf()) << "aboard";
    EXPECT_FALSE(heli->StartFlying()) << "one soldier is still on the way";

    // The limit is one second beyond the longest wait, counted from after the near soldier's
    // arrival, so both ways of ending the wait fit inside it.
    ASSERT_TRUE(RunUntil([&] { return heli->StartFlying(); }, Helicopter::WaitForAlliesSeconds + 1.0f));
    const double waited = Now() - boarded;
    if (c.farArrivesFirst) {
        EXPECT_TRUE(farOne->ArrivedAtHeli());
        // The margin of 0.2 seconds keeps a take-off caused by the wait running out from passing
        // as one caused by the arrival.
        EXPECT_LT(waited, Helicopter::WaitForAlliesSeconds - 0.2);
    } else {
        EXPECT_FALSE(farOne->ArrivedAtHeli());
        EXPECT_NEAR(waited, Helicopter::WaitForAlliesSeconds, 2.0 * Frame);
    }
    // Whoever was left behind, the stage is won the same way after take-off.
    ASSERT_TRUE(RunUntil([this] { return !finishes.empty(); }, Helicopter::WinAfterTakeOffSeconds + 0.2f));
    EXPECT_TRUE(finishes[0].IsWin);
}

// One case for each way the wait can end: 8 units can be covered in time, while 45 units cannot.
INSTANTIATE_TEST_SUITE_P(Soldiers, HelicopterWaitTest,
                         ::testing::Values(WaitCase{"TheSecondArrives", 8.0f, true},
                                           WaitCase{"TheSecondIsTooFar", 45.0f, false}),
                         [](const ::testing::TestParamInfo<WaitCase>& param) { return std::string(param.param.name); });

} // namespace
} // namespace holdout::mercenarytest
