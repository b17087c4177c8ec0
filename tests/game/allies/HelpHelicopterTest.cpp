/*
 * Tests the help helicopter that crosses the arena on call, and the gun it carries. A call or the
 * developer key shows the body, which flies its path, climbs away and hides again, ready for
 * another call. The gun hangs under the body, so it is shown and hidden along with it, and its
 * hold before the first shot counts from that showing. A recording weapon keeps the time, target
 * and damage of each shot, which the tests compare with the engine's clock.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/allies/HeliWeapon.h"
#include "game/allies/HelpHelicopter.h"
#include "game/base/signals/AllySignals.h"
#include "tests/game/allies/DefenceTestSupport.h"
#include "tests/game/combat/CombatTestSupport.h"
#include "tests/game/enemies/EnemyTestSupport.h"

namespace holdout::enemytest {
namespace {

using combattest::RecordingWeapon;

// The arena with a help helicopter built the way content builds it: a body that starts out of sight at
// `Start`, a gun under it that records its shots, and a short flight over the arena.
class HelpHelicopterTest : public ArenaFixture {
protected:
    static constexpr Vec3 Start{40.0f, 12.0f, 0.0f};
    static constexpr float FlightSeconds = 6.0f;
    static constexpr float GunZone = 14.0f;

    HelpHelicopterTest() {
        engine.AddInputSource(keys);
        Scene& scene = ActiveScene();
        GameObject& root = scene.CreateUnderConstruction("HelpHelicopter", nullptr);
        GameObject& bodyObject = scene.CreateUnderConstruction("Body", &root.GetTransform());
        bodyObject.GetTransform().SetPosition(Start);
        GameObject& top = scene.CreateUnderConstruction("TopRotor", &bodyObject.GetTransform());
        GameObject& gunObject = scene.CreateUnderConstruction("Gun", &bodyObject.GetTransform());
        // Under the body, so the gun travels with it and becomes active or inactive as the body
        // does.
        gunObject.GetTransform().SetLocalPosition(Vec3(0.0f, -0.5f, 1.0f));
        weapon = &gunObject.AddComponent<RecordingWeapon>();
        gun = &gunObject.AddComponent<HeliWeapon>();
        gun->SetWeapon(weapon);
        gun->SetCheckZone(GunZone);
        std::vector<Ref<Transform>> path;
        for (Vec3 point : {Vec3(10.0f, 10.0f, 0.0f), Vec3(0.0f, 10.0f, 0.0f), Vec3(-10.0f, 10.0f, 0.0f)}) {
            // The markers belong to the root and not to the body; as children of the body they
            // would move along with the flight they are meant to guide.
            GameObject& marker = scene.CreateUnderConstruction("PathPoint", &root.GetTransform());
            marker.GetTransform().SetPosition(point);
            path.emplace_back(&marker.GetTransform());
        }
        // The component sits on the root while only the body is hidden, so it stays active and can
        // hear the next call.
        heli = &root.AddComponent<HelpHelicopter>();
        heli->SetBody(&bodyObject.GetTransform());
        heli->SetRotors(&top.GetTransform(), nullptr);
        heli->SetPathPoints(std::move(path));
        heli->SetDuration(FlightSeconds);
        scene.FinishConstruction({&root});
        body = &bodyObject;
        rotor = &top.GetTransform();
    }

    double Now() const { return engine.GetTime().TimeSinceStart(); }
    void Call() { Bus().Fire(CallHelpHelicopter{}); }
    void Seconds(float seconds) { Run(seconds); }
    // Steps a frame before each check, so even a condition that already holds costs one frame.
    // False means the time ran out, and a limit shorter than one frame gives no step at all.
    bool RunUntil(const std::function<bool()>& done, float maxSeconds) {
        for (int i = 0; i < static_cast<int>(maxSeconds / Frame); ++i) {
            Frames(1);
            if (done()) {
                return true;
            }
        }
        return false;
    }

    defencetest::KeyPresser keys;
    HelpHelicopter* heli = nullptr;
    HeliWeapon* gun = nullptr;
    RecordingWeapon* weapon = nullptr;
    GameObject* body = nullptr;
    Transform* rotor = nullptr;
};

TEST_F(HelpHelicopterTest, FliesItsPathThenLeavesAndHidesLeavingOtherAnimationsRunning) {
    EXPECT_FALSE(body->ActiveSelf()) << "out of sight until bought";
    // Something else in the stage animating the whole time, as a payout arc would.
    GameObject& other = ActiveScene().CreateGameObject("Payout");
    // Sixty seconds is far longer than the flight, so this tween can be inactive at the end only
    // if something stopped it.
    const TweenHandle unrelated = Tweens::Move(engine, other.GetTransform(), Vec3(0.0f, 0.0f, 50.0f), 60.0f);

    Call();
    EXPECT_TRUE(heli->HeliIsActive());
    EXPECT_TRUE(body->ActiveSelf());
    const Quat rotorStart = rotor->LocalRotation();
    Seconds(FlightSeconds * 0.5f);
    EXPECT_NE(rotor->LocalRotation(), rotorStart);
    EXPECT_FALSE(heli->Leaving());
    Seconds(FlightSeconds * 0.5f + 0.1f);
    EXPECT_TRUE(heli->Leaving()) << "the path is over";
    // The helicopter has been leaving for about a tenth of a second by now, so it may have moved a
    // little from the last path point.
    EXPECT_NEAR(glm::distance(body->GetTransform().Position(), Vec3(-10.0f, 10.0f, 0.0f)), 0.0f, 1.5f);
    const Vec3 pathEnd = body->GetTransform().Position();
    // With the 0.1 seconds already spent leaving, this ends 0.1 seconds before the body is due to
    // hide. The 0.3 seconds further down then go 0.2 past that moment.
    Seconds(HelpHelicopter::LeaveSeconds - 0.2f);
    EXPECT_TRUE(body->ActiveSelf());
    EXPECT_GT(body->GetTransform().Position().y, pathEnd.y) << "it climbs away";
    Seconds(0.3f);
    EXPECT_FALSE(body->ActiveSelf());
    EXPECT_FALSE(heli->HeliIsActive());
    EXPECT_TRUE(unrelated.IsActive()) << "hiding stops only the helicopter's own movement";

    Call();
    EXPECT_TRUE(body->ActiveSelf()) << "it can be bought again";
    // No frame has run since the second call, so the body must be put back at its start at once.
    EXPECT_NEAR(glm::distance(body->GetTransform().Position(), Start), 0.0f, 1e-4f) << "from its start";
}

TEST_F(HelpHelicopterTest, ACallWhileItIsOutIsIgnoredAndTheDeveloperKeyCallsIt) {
    keys.Press(Key::Y);
    Frames(2);
    ASSERT_TRUE(heli->HeliIsActive());
    Seconds(1.0f);
    const Vec3 underWay = body->GetTransform().Position();
    Call();
    Frames(1);
    // A restart would bring the distance from the start back to almost nothing. The half unit is
    // slack for the single frame flown in between.
    EXPECT_GT(glm::distance(body->GetTransform().Position(), Start), glm::distance(underWay, Start) - 0.5f)
        << "not sent back to its start";
    EXPECT_TRUE(RunUntil([this] { return !heli->HeliIsActive(); }, FlightSeconds + HelpHelicopter::LeaveSeconds));
}

TEST_F(HelpHelicopterTest, TheGunHoldsFireForTwoSecondsAfterShowingThenShootsTheNearestAtMostTenTimesASecond) {
    // Under the middle of the path: one zombie close by, one further but still in reach, one out of it.
    TestZombie& nearest = LiveZombie(Vec3(0.0f, 0.0f, 2.0f));
    LiveZombie(Vec3(0.0f, 0.0f, 6.0f));
    // The path runs along z = 0, so this zombie stays about 30 units to the side of it, more than
    // twice the gun's zone of 14.
    TestZombie& outside = LiveZombie(Vec3(0.0f, 0.0f, 30.0f));
    const double shown = Now();
    Call();
    ASSERT_TRUE(RunUntil([this] { return !weapon->shots.empty(); }, FlightSeconds));
    // The call shows the gun in the same moment, so the hold is counted from the time taken just
    // before it. The tiny allowance is for rounding.
    EXPECT_GE(weapon->shots.front().time - shown, HeliWeapon::FirstShotAfterSeconds - 1e-6);
    Seconds(1.0f);

    const double from = weapon->shots.front().time;
    int inFirstSecond = 0;
    for (std::size_t i = 0; i < weapon->shots.size(); ++i) {
        const auto& shot = weapon->shots[i];
        // The window opens with the first shot and leaves out its own end. Shots a tenth of a
        // second apart, from 0.0 to 0.9, make ten, and one at 1.0 is not counted. The lower limit
        // of eight allows for shots that have to wait for the next frame.
        if (shot.time < from + 1.0 - 1e-6) {
            ++inFirstSecond;
        }
        if (i > 0) {
            EXPECT_GE(shot.time - weapon->shots[i - 1].time, HeliWeapon::ShotIntervalSeconds - 1e-6);
        }
        EXPECT_NE(shot.enemy, static_cast<IEnemy*>(&outside)) << "out of the gun's zone";
        EXPECT_EQ(shot.damage, weapon->Damage());
    }
    EXPECT_LE(inFirstSecond, 10);
    EXPECT_GE(inFirstSecond, 8) << "it keeps firing while there is a target";
    // The close zombie is nearer to the gun wherever the flight has it.
    for (const auto& shot : weapon->shots) {
        EXPECT_EQ(shot.enemy, static_cast<IEnemy*>(&nearest));
    }
}

TEST_F(HelpHelicopterTest, ShowingTheGunAgainStartsItsHoldOverAndHidingItStopsIt) {
    LiveZombie(Vec3(0.0f, 0.0f, 0.0f));
    GameObject& gunObject = gun->GetGameObject();
    // Fly the body in by hand so only the gun's own clock matters.
    body->GetTransform().SetPosition(Vec3(0.0f, 8.0f, 0.0f));
    body->SetActive(true);
    // The gun is shown for 1.5 seconds here and 1.9 seconds after the pause. Together that is more
    // than the two seconds of hold, so it stays silent only if hiding resets the clock.
    Seconds(1.5f);
    gunObject.SetActive(false);
    Seconds(1.0f);
    EXPECT_TRUE(weapon->shots.empty());
    gunObject.SetActive(true);
    const double shownAgain = Now();
    Seconds(1.9f);
    EXPECT_TRUE(weapon->shots.empty()) << "the wait starts over with each showing";
    ASSERT_TRUE(RunUntil([this] { return !weapon->shots.empty(); }, 0.5f));
    EXPECT_GE(weapon->shots.front().time - shownAgain, HeliWeapon::FirstShotAfterSeconds - 1e-6);
    gunObject.SetActive(false);
    // Counted after the gun is hidden, so one more shot in the second that follows would show up
    // as a difference.
    const std::size_t fired = weapon->shots.size();
    Seconds(1.0f);
    EXPECT_EQ(weapon->shots.size(), fired);
}

} // namespace
} // namespace holdout::enemytest
