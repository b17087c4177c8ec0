/*
 * Takes hired soldiers through their life in a small field: arming, patrol, attack, upgrades,
 * damage, death, and the run to the helicopter. A test usually hires through the signal bus, steps
 * frames, and compares the soldier's public state with the shots kept by a recording rifle and
 * with counters of outgoing signals. Counters hear just what is fired after they subscribe, so
 * they are set up before the event they measure. New soldiers ignore damage at first, so tests
 * that need to hurt one wait that time out. Two tests drive the attack state directly, without a
 * soldier.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Time.h"
#include "engine/nav/NavAgent.h"
#include "game/base/signals/AllySignals.h"
#include "game/base/signals/CombatSignals.h"
#include "game/base/signals/FlowSignals.h"
#include "game/base/signals/OwnedSignals.h"
#include "game/combat/HealthBar.h"
#include "tests/game/allies/MercenaryTestSupport.h"

namespace holdout::mercenarytest {
namespace {

// Hires from the shipped soldier template, whose numbers belong to the content, so these tests
// check relations such as full health or positive range instead of fixed values.
class ShippedSoldierTest : public MercenaryFixture {
protected:
    ShippedSoldierTest() : MercenaryFixture(true) {}
};

// Hires the test soldier with its known numbers: 80 health, a rifle with damage 10 and recoil 0.5,
// and a search reach of 30. The exact values expected below rest on these.
class MercenaryTest : public MercenaryFixture {};

// Leaves height out, so a difference in y between a soldier and its goal doesn't count as
// distance.
float FlatDistance(Vec3 a, Vec3 b) {
    return glm::distance(Vec2(a.x, a.z), Vec2(b.x, b.z));
}

TEST_F(ShippedSoldierTest, AHirePadSquadOfThreeStandsInARowAlongXAndArmsItself) {
    const auto parameters = Count<UpdateSoldiersParameters>();
    Bus().Fire(CreateSoldiers{.count = 3, .type = AIType::Soldier, .instantiatePosition = Vec3(0.0f)});
    // The soldiers are already there when Fire returns, without a frame in between. That lets the
    // loop below see them before they arm.
    const std::vector<Mercenary*> soldiers = ActiveScene().FindObjectsOfType<Mercenary>();
    ASSERT_EQ(soldiers.size(), 3u);
    for (std::size_t i = 0; i < soldiers.size(); ++i) {
        // Neighbours stand one unit apart, starting at the hire position: x is 0, 1 and 2.
        EXPECT_FLOAT_EQ(soldiers[i]->Position().x, static_cast<float>(i));
        EXPECT_FLOAT_EQ(soldiers[i]->Position().z, 0.0f);
        EXPECT_FALSE(soldiers[i]->IsArmed()) << "it arms itself a frame after the start protocol";
    }
    Frames(2);
    for (const Mercenary* soldier : soldiers) {
        ASSERT_TRUE(soldier->IsArmed());
        const Weapon* weapon = soldier->GetWeapon();
        ASSERT_NE(weapon, nullptr);
        const Transform& mount = weapon->GetTransform();
        ASSERT_NE(mount.Parent(), nullptr);
        EXPECT_EQ(mount.Parent()->GetGameObject().Name(), "WeaponMount");
        EXPECT_EQ(mount.LocalPosition(), Vec3(0.0f));
        EXPECT_GT(soldier->MaxHealth(), 0.0f);
        EXPECT_EQ(soldier->Health(), soldier->MaxHealth());
        EXPECT_EQ(soldier->InitialHealth(), soldier->MaxHealth());
        EXPECT_EQ(soldier->GetHealthBar()->MaxValue(), soldier->MaxHealth());
        EXPECT_TRUE(soldier->GetHealthBar()->IsShown());
        EXPECT_EQ(soldier->Priority(), AttackPriorityForZombie::AIHumans);
        EXPECT_EQ(soldier->GetAIType(), AIType::Soldier);
        EXPECT_GT(soldier->EnemyCheckingRange(), 0.0f);
        EXPECT_TRUE(soldier->IsInvincible());
        EXPECT_NE(dynamic_cast<MercenaryPatrol*>(soldier->CurrentState()), nullptr) << "it starts on patrol";
    }
    // Long enough to pass the half second a new soldier waits before it asks for its bonuses.
    Seconds(0.6f);
    EXPECT_EQ(*parameters, 3) << "one bonus request per soldier created";
}

TEST_F(ShippedSoldierTest, APatrolEndsAtARandomSpotAroundTheDefendedPointAndTheSoldierShootsFromThere) {
    // The hire position lies well away from the house, so the soldier has to walk before it can
    // attack.
    Mercenary& soldier = *Hire(1, Vec3(20.0f, 0.0f, 20.0f)).at(0);
    auto* patrol = dynamic_cast<MercenaryPatrol*>(soldier.CurrentState());
    ASSERT_NE(patrol, nullptr);
    ASSERT_TRUE(RunUntil([&] { return Attacking(soldier) != nullptr; }, 20.0f));
    // Half the patrol range across, the whole range along z, around the house at the origin.
    const Vec3 spot = soldier.Position();
    // The extra 0.6 allows for the agent stopping a little off the chosen spot.
    EXPECT_LE(std::abs(spot.x), 0.5f * Mercenary::PatrolRange + 0.6f);
    EXPECT_LE(std::abs(spot.z), Mercenary::PatrolRange + 0.6f);
    EXPECT_FALSE(soldier.GetAgent()->Enabled()) << "the soldier holds its spot while it shoots";
}

// What the buff manager answers every bonus request with after two +5 damage upgrades and +30 health.
void AnswerBonusRequests(SignalBus& bus, Behaviour& probe) {
    // Each answer goes to all soldiers on the bus, not just to the one that asked. This does no
    // harm, because the values are totals that replace the earlier ones. The lambda holds the bus
    // by reference, so the bus must outlive the subscription.
    bus.Sub<UpdateSoldiersParameters>(probe, [&bus](UpdateSoldiersParameters) {
        bus.Fire(UpdateSoldiers{.additionalDamage = 10, .additionalHealth = 30.0f, .reheal = false});
    });
}

TEST_F(MercenaryTest, ASoldierHiredAfterUpgradesGetsTheTotalsHalfASecondLaterWithoutAHeal) {
    // Has to be in place before the hire, or the soldier's request could go unanswered.
    AnswerBonusRequests(Bus(), Probe());
    // Hiring steps just two frames, so the bonuses are still outstanding at the next two checks.
    Mercenary& soldier = *Hire().at(0);
    EXPECT_EQ(soldier.AdditionalDamage(), 0);
    EXPECT_EQ(soldier.MaxHealth(), 80.0f);
    Seconds(0.5f);
    EXPECT_EQ(soldier.AdditionalDamage(), 10);
    EXPECT_EQ(soldier.MaxHealth(), 110.0f);
    EXPECT_EQ(soldier.Health(), 80.0f) << "a raised maximum is no heal";
    EXPECT_EQ(soldier.GetHealthBar()->MaxValue(), 110.0f);
    EXPECT_EQ(soldier.GetHealthBar()->Value(), 80.0f) << "the bar shows what the soldier has, not a full bar";

    Enemy(Vec3(0.0f, 0.0f, 3.0f));
    ASSERT_TRUE(RunUntil([&] { return !Rifle(soldier).shots.empty(); }, 20.0f));
    EXPECT_EQ(Rifle(soldier).shots.back().damage, 10 + 10) << "weapon damage plus the soldier bonus";
}

// Each case starts from 80 health less 30 damage, so 50. A raise of 30 lifts the maximum to 110
// and leaves health at 50 unless the signal also heals. Sending the same totals twice still gives
// 110, where adding them up would give 140.
TEST_F(MercenaryTest, UpgradeTotalsSetTheMaximumAndOnlyARehealFillsIt) {
    struct Case {
        const char* name;
        std::vector<UpdateSoldiers> signals;
        float maxHealth;
        float health;
    };
    const std::vector<Case> cases = {
        {"RaiseWithoutHeal", {{.additionalDamage = 5, .additionalHealth = 30.0f, .reheal = false}}, 110.0f, 50.0f},
        {"RaiseWithHeal", {{.additionalDamage = 5, .additionalHealth = 30.0f, .reheal = true}}, 110.0f, 110.0f},
        {"HealWithoutRaise", {{.additionalDamage = 0, .additionalHealth = 0.0f, .reheal = true}}, 80.0f, 80.0f},
        {"TotalsNeverStack",
         {{.additionalDamage = 5, .additionalHealth = 30.0f, .reheal = false},
          {.additionalDamage = 5, .additionalHealth = 30.0f, .reheal = true}},
         110.0f,
         110.0f},
    };
    // One soldier per case keeps the cases apart. For the same reason the signals go straight to
    // UpdateStats below, since the bus would hand them to the whole squad.
    const std::vector<Mercenary*> soldiers = Hire(static_cast<int>(cases.size()));
    Seconds(Mercenary::SpawnInvincibleSeconds + 0.1f);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        Mercenary& soldier = *soldiers[i];
        soldier.TakeDamage(30.0f);
        ASSERT_EQ(soldier.Health(), 50.0f) << cases[i].name;
        for (const UpdateSoldiers& signal : cases[i].signals) {
            soldier.UpdateStats(signal);
        }
        EXPECT_EQ(soldier.MaxHealth(), cases[i].maxHealth) << cases[i].name;
        EXPECT_EQ(soldier.Health(), cases[i].health) << cases[i].name;
        EXPECT_EQ(soldier.GetHealthBar()->Value(), cases[i].health) << cases[i].name;
        // Damage totals replace each other too, so the last signal decides.
        EXPECT_EQ(soldier.AdditionalDamage(), cases[i].signals.back().additionalDamage) << cases[i].name;
    }
}

TEST_F(MercenaryTest, ARehealUpgradeRestoresEverySoldier) {
    const std::vector<Mercenary*> soldiers = Hire(3);
    Seconds(Mercenary::SpawnInvincibleSeconds + 0.1f);
    for (Mercenary* soldier : soldiers) {
        soldier->TakeDamage(25.0f);
    }
    // Each soldier is at 80 - 25 = 55 here. The maximum must rise before the heal fills it, or
    // health would end at 80 instead of 100.
    Bus().Fire(UpdateSoldiers{.additionalDamage = 0, .additionalHealth = 20.0f, .reheal = true});
    for (const Mercenary* soldier : soldiers) {
        EXPECT_EQ(soldier->Health(), 100.0f);
        EXPECT_EQ(soldier->MaxHealth(), 100.0f);
    }
}

TEST_F(MercenaryTest, DamageIsIgnoredForTheFirstTwoSeconds) {
    Mercenary& soldier = *Hire().at(0);
    // Counting the two frames spent hiring, the hits fall at about 0.03 s, 1.83 s and 2.13 s. Just
    // the last one is past the grace period, so health goes from 80 to 70.
    soldier.TakeDamage(10.0f);
    Seconds(1.8f);
    soldier.TakeDamage(10.0f);
    EXPECT_EQ(soldier.Health(), 80.0f);
    EXPECT_TRUE(soldier.IsInvincible());
    Seconds(0.3f);
    EXPECT_FALSE(soldier.IsInvincible());
    soldier.TakeDamage(10.0f);
    EXPECT_EQ(soldier.Health(), 70.0f);
}

TEST_F(MercenaryTest, TheEndOfTheSpawnGraceDoesNotLiftTheHelicopterInvincibility) {
    Mercenary& soldier = *Hire().at(0);
    // Called while the spawn grace still runs, so both reasons for invincibility overlap and the
    // grace ends first. The helicopter is about 14 units away and the soldier moves at 4 units a
    // second, so it is still on its way when the hit comes 2.2 s later.
    soldier.RunToHeli(Vec3(10.0f, 0.0f, 10.0f));
    Seconds(Mercenary::SpawnInvincibleSeconds + 0.2f);
    soldier.TakeDamage(50.0f);
    EXPECT_EQ(soldier.Health(), 80.0f);
}

TEST_F(MercenaryTest, TheDeveloperKeyHurtsEverySoldier) {
    const std::vector<Mercenary*> soldiers = Hire(2);
    Seconds(Mercenary::SpawnInvincibleSeconds + 0.1f);
    // The key takes effect through the engine's input during a step, hence the frames before the
    // check.
    keys.Press(Key::P);
    Frames(2);
    for (const Mercenary* soldier : soldiers) {
        EXPECT_EQ(soldier->Health(), 80.0f - Mercenary::DeveloperKeyDamage);
    }
}

// The attack state on its own, driven frame by frame as the soldier's state manager drives it.
class MercenaryAttackTest : public MercenaryFixture {
protected:
    MercenaryAttackTest() {
        // The owner is a plain behaviour, not a soldier, so nothing but the test starts or ends
        // the attack.
        _owner = &ActiveScene().CreateGameObject("Owner").AddComponent<Listener>();
        GameObject& rifle = game.content.FindTemplate("RecorderRifle")
                                .Instantiate(ActiveScene(), Vec3(0.0f), Quat(1.0f, 0.0f, 0.0f, 0.0f));
        _rifle = rifle.GetComponent<RecordingWeapon>();
    }

    // Puts the attack at the origin without a path or an animator, so it neither walks nor
    // animates. Just the search reach differs between tests. This has to come before OnAction or a
    // search for enemies.
    void Enter(MercenaryAttack& attack, float range) {
        attack.OnEnterState(MercenaryDataNeeded{.housePosition = Vec3(0.0f),
                                                .patrolRange = 0.0f,
                                                .aiPath = nullptr,
                                                .animator = nullptr,
                                                .weapon = Ref<Weapon>(_rifle.Get()),
                                                .enemyCheckingRange = range,
                                                .owner = Ref<Behaviour>(_owner.Get())});
    }

    Ref<Listener> _owner;
    Ref<RecordingWeapon> _rifle;
};

TEST_F(MercenaryAttackTest, FiveSecondsOfQuietInAllEndTheAttackEvenWhenATargetCameBetween) {
    MercenaryAttack attack;
    Enter(attack, 30.0f);
    EnemyDouble& enemy = Enemy(Vec3(0.0f, 0.0f, 3.0f));
    // Hidden before the action starts, so the quiet time counts from the first frame.
    enemy.GetGameObject().SetActive(false);
    // Called once; from here on the engine's frames carry the attack forward and the loop just
    // asks whether it has finished.
    attack.OnAction(Vec3(0.0f), {});
    const double start = engine.GetTime().TimeSinceStart();
    double finishedAt = -1.0;
    for (int frame = 0; frame < static_cast<int>(15.0f / Frame); ++frame) {
        const double t = engine.GetTime().TimeSinceStart() - start;
        // Quiet for 2 s, a target for the next 3 s, quiet again.
        enemy.GetGameObject().SetActive(t >= 2.0 && t < 5.0);
        Frames(1);
        if (attack.ActionFinished()) {
            finishedAt = engine.GetTime().TimeSinceStart() - start;
            break;
        }
    }
    // The start value of -1 remains if the loop runs through its 15 s without an end.
    ASSERT_GT(finishedAt, 0.0) << "the attack never ended";
    // 2 s before the target and 3 s after it, give or take one recoil until the search notices it left;
    // a count that started again with the target would run to 10 s.
    EXPECT_GE(finishedAt, 7.9);
    EXPECT_LE(finishedAt, 8.6);
    EXPECT_FALSE(_rifle->shots.empty());
    attack.OnExitState();
    EXPECT_FALSE(attack.IsShooting());
}

// The search keeps an enemy just when it is strictly nearer than the best so far, and that best
// starts at a hundred. So a tie stays with the first enemy, and one at exactly 100 is refused
// though the reach of 150 covers it. In NearestWins the distances are 6, 3 and 4, which picks
// index 1.
TEST_F(MercenaryAttackTest, TheTargetIsTheNearestLivingEnemyInReachAndNearerThanAHundredUnits) {
    struct Placed {
        Vec3 position;
        bool died = false;
    };
    struct Case {
        const char* name;
        float range;
        std::vector<Placed> enemies;
        int chosen; // index into enemies, -1 for none
    };
    const std::vector<Case> cases = {
        {"NearerDeadIsSkipped", 30.0f, {{Vec3(0, 0, 2), true}, {Vec3(0, 0, 5)}}, 1},
        {"OnlyDeadMeansNone", 30.0f, {{Vec3(0, 0, 2), true}}, -1},
        {"NearestWins", 30.0f, {{Vec3(0, 0, 6)}, {Vec3(3, 0, 0)}, {Vec3(0, 0, -4)}}, 1},
        {"EqualDistanceKeepsTheFirst", 30.0f, {{Vec3(4, 0, 0)}, {Vec3(-4, 0, 0)}}, 0},
        {"OutsideTheSearchReach", 10.0f, {{Vec3(0, 0, 12)}}, -1},
        {"AtAHundredNever", 150.0f, {{Vec3(100, 0, 0)}}, -1},
        {"BeyondAHundredNever", 150.0f, {{Vec3(0, 0, 120)}}, -1},
        {"JustInsideAHundred", 150.0f, {{Vec3(99.5f, 0, 0)}}, 0},
    };
    for (const Case& c : cases) {
        MercenaryAttack attack;
        Enter(attack, c.range);
        std::vector<EnemyDouble*> placed;
        for (const Placed& p : c.enemies) {
            // The helper brings the physics world up to date after placing each enemy, so the
            // search can find them without a frame in between.
            placed.push_back(&Enemy(p.position, p.died));
        }
        IEnemy* expected = c.chosen < 0 ? nullptr : placed[static_cast<std::size_t>(c.chosen)];
        EXPECT_EQ(attack.ReturnClosestEnemy(Vec3(0.0f)), expected) << c.name;
        for (EnemyDouble* enemy : placed) {
            ActiveScene().Destroy(enemy->GetGameObject());
        }
        // Lets the removal take effect; enemies left over could otherwise be chosen in the next
        // case.
        Frames(1);
    }
}

TEST_F(MercenaryTest, ADyingSoldierStopsShootingAtOnceAndIsRemovedFiveSecondsLater) {
    Mercenary& soldier = Vulnerable();
    Enemy(Vec3(0.0f, 0.0f, 3.0f));
    // Two shots show that the soldier is in steady fire, so the silence after its death means
    // something.
    ASSERT_TRUE(RunUntil([&] { return Rifle(soldier).shots.size() >= 2; }, 20.0f));
    RecordingWeapon& rifle = Rifle(soldier);
    // The soldier is destroyed before the test ends. The handle then turns false, while the plain
    // reference would dangle, so the later checks go through the handle.
    const Ref<Mercenary> handle(&soldier);

    // Damage equal to the remaining health is enough to kill. The checks that follow run before
    // any frame, so the state, the health bar and the invincibility must change within this call.
    soldier.TakeDamage(soldier.Health());
    EXPECT_TRUE(soldier.IsDead());
    EXPECT_TRUE(soldier.IsInvincible());
    EXPECT_EQ(soldier.CurrentState(), nullptr);
    EXPECT_FALSE(soldier.GetHealthBar()->IsShown());
    const std::size_t shots = rifle.shots.size();
    Seconds(2.0f);
    EXPECT_EQ(rifle.shots.size(), shots) << "no shot after death";
    EXPECT_TRUE(handle->GetGameObject().GetComponent<Animator>()->IsInState("Die"));

    // A dead soldier stays where it fell when the helicopter calls.
    const auto arrivals = Count<CheckIfArrivedAllPartners>();
    Bus().Fire(WaitForPartners{.HeliPosition = Vec3(5.0f, 0.0f, 5.0f)});
    // Brings the time since death to 4.7 s, just before the removal; the last half second goes
    // past 5 s.
    Seconds(2.7f);
    ASSERT_TRUE(handle);
    EXPECT_FALSE(handle->ArrivedAtHeli());
    EXPECT_EQ(*arrivals, 0);
    Seconds(0.5f);
    EXPECT_FALSE(handle) << "removed five seconds after death";
}

TEST_F(MercenaryTest, RunningToTheHelicopterEndsAboardAndTellsTheHelicopter) {
    struct Case {
        const char* name;
        bool stageEndsOnTheWay;
        bool hiddenOnArrival;
    };
    // The stage ending during the run doesn't stop a soldier that was already called: it still
    // arrives and reports, but stays visible instead of being hidden.
    for (const Case& c : {Case{"Boards", false, true}, Case{"StageOverStaysInView", true, false}}) {
        Mercenary& soldier = Vulnerable(Vec3(-6.0f, 0.0f, 0.0f));
        // Each round gets a fresh counter, so arrivals from the round before don't count.
        const auto arrivals = Count<CheckIfArrivedAllPartners>();
        const Vec3 heli(12.0f, 0.0f, 12.0f);
        Bus().Fire(WaitForPartners{.HeliPosition = heli});
        EXPECT_TRUE(soldier.IsInvincible()) << c.name;
        EXPECT_EQ(soldier.CurrentState(), nullptr) << c.name << ": it stops fighting";
        if (c.stageEndsOnTheWay) {
            Bus().Fire(records::FinishLevelHandler::FinishSignal{.IsWin = true});
        }
        ASSERT_TRUE(RunUntil([&] { return soldier.ArrivedAtHeli(); }, 20.0f)) << c.name;
        EXPECT_LE(FlatDistance(soldier.Position(), heli), Mercenary::HeliArrivalDistance + 0.5f) << c.name;
        EXPECT_EQ(*arrivals, 1) << c.name;
        EXPECT_EQ(soldier.GetGameObject().ActiveSelf(), !c.hiddenOnArrival) << c.name;
        // Standing at the helicopter for another second must not send the arrival again.
        Seconds(1.0f);
        EXPECT_EQ(*arrivals, 1) << c.name << ": told once";
        // Clears the first soldier away, so that the next round's signals reach just its own.
        ActiveScene().Destroy(soldier.GetGameObject());
        Frames(1);
    }
}

TEST_F(MercenaryTest, TheEndOfTheStageStopsTheFightAndTheSoldierStaysPut) {
    Mercenary& soldier = Vulnerable();
    Enemy(Vec3(0.0f, 0.0f, 3.0f));
    ASSERT_TRUE(RunUntil([&] { return !Rifle(soldier).shots.empty(); }, 20.0f));
    // Here the stage ends before the helicopter calls, the reverse of the order in the boarding
    // test, and so the call is ignored.
    Bus().Fire(records::FinishLevelHandler::FinishSignal{.IsWin = false});
    EXPECT_TRUE(soldier.IsFinished());
    EXPECT_EQ(soldier.CurrentState(), nullptr);
    const std::size_t shots = Rifle(soldier).shots.size();
    const Vec3 where = soldier.Position();
    const auto arrivals = Count<CheckIfArrivedAllPartners>();
    Bus().Fire(WaitForPartners{.HeliPosition = Vec3(10.0f, 0.0f, 10.0f)});
    Seconds(3.0f);
    EXPECT_EQ(Rifle(soldier).shots.size(), shots);
    EXPECT_FALSE(soldier.ArrivedAtHeli());
    EXPECT_EQ(*arrivals, 0);
    EXPECT_LT(FlatDistance(soldier.Position(), where), 0.01f);
}

TEST_F(MercenaryTest, APauseHoldsTheShootingAndThePatrolWalk) {
    // Starts about 21 units from the house, so that the walk is still going on after the wait for
    // the spawn grace; the next line makes sure of it.
    Mercenary& soldier = Vulnerable(Vec3(15.0f, 0.0f, 15.0f));
    ASSERT_NE(dynamic_cast<MercenaryPatrol*>(soldier.CurrentState()), nullptr);
    Bus().Fire(Pause{.value = true});
    EXPECT_FALSE(soldier.GetAgent()->Enabled()) << "a paused patrol does not walk";
    EXPECT_EQ(soldier.GetGameObject().GetComponent<Animator>()->Speed(), 0.0f);
    const Vec3 where = soldier.Position();
    Seconds(1.0f);
    EXPECT_LT(FlatDistance(soldier.Position(), where), 0.01f);
    Bus().Fire(Pause{.value = false});
    // The resumed patrol has to walk again, because the soldier needs to reach its spot before it
    // can shoot in the second half.
    EXPECT_TRUE(soldier.GetAgent()->Enabled());
    EXPECT_EQ(soldier.GetGameObject().GetComponent<Animator>()->Speed(), 1.0f);

    Enemy(Vec3(0.0f, 0.0f, 3.0f));
    ASSERT_TRUE(RunUntil([&] { return !Rifle(soldier).shots.empty(); }, 20.0f));
    Bus().Fire(Pause{.value = true});
    // Counted after the pause signal, so a shot fired just before it doesn't look like one fired
    // during the pause.
    const std::size_t shots = Rifle(soldier).shots.size();
    Seconds(2.0f);
    EXPECT_EQ(Rifle(soldier).shots.size(), shots) << "no shots while paused";
    Bus().Fire(Pause{.value = false});
    // Twice the rifle's recoil of 0.5 s, which leaves time for at least one more shot.
    Seconds(1.0f);
    EXPECT_GT(Rifle(soldier).shots.size(), shots) << "shooting goes on after the pause";
}

} // namespace
} // namespace holdout::mercenarytest
