/*
 * Mounts recording weapons on shooting modules, places enemy doubles in front of them and checks
 * when shots fall, whom they hit and how much damage they carry. Mounting a weapon unlocks a
 * module and starts its two routines: one searches for a target, the other fires at it. Upgrades
 * arrive by direct call, while revives, clothes, pause, module switching and the stage end arrive
 * over the bus, so a module has to exist before the signal is fired. Tests that loop over cases
 * destroy their modules and enemies and run a frame, so that one case cannot disturb the next.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/animation/AimConstraint.h"
#include "game/base/UpgradeConfig.h"
#include "game/base/signals/CombatSignals.h"
#include "game/base/signals/FlowSignals.h"
#include "game/base/signals/OwnedSignals.h"
#include "tests/game/combat/CombatTestSupport.h"

namespace holdout::combattest {
namespace {

class ShootingModuleTest : public CombatFixture {
protected:
    // A mount holding a recording weapon of `recoil`, found by `radius`.
    ShootingModule& ArmedModule(float recoil, float radius = 10.0f, bool solver = false) {
        ShootingModule& module = Module({.radius = radius, .solver = solver});
        module.CreateWeapon(Template("RecorderPistol"));
        // The recoil belongs to the weapon, so it can be set only once CreateWeapon has mounted
        // one.
        Recorder(module).SetRecoil(recoil);
        return module;
    }
    // Needs a mounted weapon, since it dereferences GetWeapon. Casting to a reference throws
    // std::bad_cast if the weapon is of another type, so a wrong template fails at once.
    static RecordingWeapon& Recorder(ShootingModule& module) {
        return dynamic_cast<RecordingWeapon&>(*module.GetWeapon());
    }
    // Gaps between consecutive shots.
    static std::vector<double> Gaps(const RecordingWeapon& weapon) {
        std::vector<double> gaps;
        // Starts at the second shot: n shots give n - 1 gaps, and none or one give an empty list.
        for (size_t i = 1; i < weapon.shots.size(); ++i) {
            gaps.push_back(weapon.shots[i].time - weapon.shots[i - 1].time);
        }
        return gaps;
    }
};

// Bursts of `_bulletsPerShoot` shots 0.05 s apart, then the weapon's recoil less the upgrade, or
// 0.01 s when the upgrade exceeds the recoil.
struct CadenceCase {
    float recoil;
    float upgradedRecoil;
    int extraBullets;
    std::vector<double> gaps; // the first gaps between shots
};

TEST_F(ShootingModuleTest, FiresBurstsWithTheRecoilLessTheUpgradeBetweenThem) {
    // The gap between bursts is the 0.05 s after the last shot plus the remaining recoil: 0.5 -
    // 0.2 + 0.05 = 0.35. With an upgrade of 0.7 the recoil would be negative, so 0.01 + 0.05 =
    // 0.06. Two extra bullets make bursts of three, hence two gaps of 0.05 before each 0.55.
    const std::vector<CadenceCase> cases = {
        {0.5f, 0.7f, 0, {0.06, 0.06, 0.06}},
        {0.5f, 0.2f, 0, {0.35, 0.35}},
        {0.5f, 0.0f, 0, {0.55, 0.55}},
        {0.5f, 0.0f, 2, {0.05, 0.05, 0.55, 0.05, 0.05}},
    };
    // Fine steps keep the rounding of waits to whole frames within the tolerance of 0.0025 s; a
    // usual frame is longer than the 0.01 s wait itself.
    constexpr float Step = 0.001f;
    for (const CadenceCase& c : cases) {
        SCOPED_TRACE("recoil " + std::to_string(c.recoil) + " upgraded " + std::to_string(c.upgradedRecoil) +
                     " bullets +" + std::to_string(c.extraBullets));
        EnemyDouble& enemy = Enemy(Vec3(0.0f, 0.0f, 4.0f));
        ShootingModule& module = ArmedModule(c.recoil);
        module.Upgrade(UpgradeConfig{.ReloadTime = c.upgradedRecoil, .BulletsPerShoot = c.extraBullets});
        EXPECT_EQ(module.BulletsPerShoot(), 1 + c.extraBullets);
        // Half a second for the first shot, then 0.6 s for each expected gap, more than the
        // longest of 0.55. Three gaps run for 2.3 s.
        Seconds(0.5f + static_cast<float>(c.gaps.size()) * 0.6f, Step);
        const auto gaps = Gaps(Recorder(module));
        ASSERT_GE(gaps.size(), c.gaps.size());
        for (size_t i = 0; i < c.gaps.size(); ++i) {
            EXPECT_NEAR(gaps[i], c.gaps[i], 0.0025) << "gap " << i;
        }
        for (const auto& shot : Recorder(module).shots) {
            EXPECT_EQ(shot.enemy, &enemy);
        }
        ActiveScene().Destroy(module.GetGameObject());
        ActiveScene().Destroy(enemy.GetGameObject());
        Frames(1);
    }
}

TEST_F(ShootingModuleTest, FirstShotComesAfterTheModulesRandomOffset) {
    Enemy(Vec3(0.0f, 0.0f, 4.0f));
    // Taken before the module exists, so that the measured delay covers the whole time from
    // mounting to the first shot.
    const double mounted = engine.GetTime().TimeSinceStart();
    ShootingModule& module = ArmedModule(0.5f);
    EXPECT_GE(module.ShootRandom(), ShootingModule::MinShootRandom);
    EXPECT_LE(module.ShootRandom(), ShootingModule::MaxShootRandom);
    Seconds(0.5f, 0.001f);
    ASSERT_FALSE(Recorder(module).shots.empty());
    // The first shot falls 0.1 s later than the random offset alone, whatever offset this module
    // drew.
    EXPECT_NEAR(Recorder(module).shots[0].time - mounted, module.ShootRandom() + 0.1f, 0.0025);
}

// Damage of one shot: (weapon + upgrades), times (1 + boost) truncated.
struct DamageCase {
    int weaponDamage;
    int upgrade;
    int clothes;
    float boost; // a revive with this fraction, looked at after the double-damage time
    int expected;
};

TEST_F(ShootingModuleTest, FullDamageAddsUpgradesAndTruncatesTheBoost) {
    // Truncated, not rounded: (10 + 5) x 1.5 = 22.5 gives 22, and 7 x 1.3 = 9.1 gives 9. Config
    // upgrades and clothes count alike, so 5 from either gives the same result.
    const std::vector<DamageCase> cases = {
        {10, 5, 0, 0.5f, 22}, {10, 0, 5, 0.5f, 22}, {10, 5, 0, 0.0f, 15},
        {10, 3, 2, 0.0f, 15}, {7, 0, 0, 0.3f, 9},   {10, 0, 0, -1.0f, 10},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE("weapon " + std::to_string(c.weaponDamage) + " boost " + std::to_string(c.boost));
        ShootingModule& module = Module({});
        module.CreateWeapon(Template("RecorderPistol"));
        module.GetWeapon()->SetDamage(c.weaponDamage);
        module.Upgrade(UpgradeConfig{.Damage = c.upgrade});
        Bus().Fire(UpgradePlayerStatsByClothes{.Damage = c.clothes});
        // A negative boost means no revive at all, while 0 still fires one and checks that nothing
        // of the doubling remains afterwards.
        if (c.boost >= 0.0f) {
            Bus().Fire(BoostPlayerWhenRevive{.BoostProcent = c.boost});
            // Waits out the doubling, which would otherwise hide the boost.
            Seconds(ShootingModule::ReviveDoubleSeconds + 0.1f, 0.05f);
        }
        EXPECT_EQ(module.FullDamage(), c.expected);
        ActiveScene().Destroy(module.GetGameObject());
        Frames(1);
    }
}

TEST_F(ShootingModuleTest, ReviveDoublesDamageForTenSecondsThenKeepsTheBoost) {
    ShootingModule& module = Module({});
    module.CreateWeapon(Template("RecorderPistol"));
    module.Upgrade(UpgradeConfig{.Damage = 5});
    Bus().Fire(BoostPlayerWhenRevive{.BoostProcent = 0.5f});
    // (10 + 5) x 2 = 30: the boost of 0.5 does not count while the damage is doubled, or this
    // would be 45.
    EXPECT_EQ(module.FullDamage(), 30);
    Seconds(9.0f, 0.05f);
    EXPECT_EQ(module.FullDamage(), 30);
    // A second revive starts the double damage afresh.
    Bus().Fire(BoostPlayerWhenRevive{.BoostProcent = 0.5f});
    // 18 s after the first revive but only 9 s after the second, so the doubling can only come
    // from the restart.
    Seconds(9.0f, 0.05f);
    EXPECT_EQ(module.FullDamage(), 30);
    Seconds(1.5f, 0.05f);
    // 10.5 s after the second revive only the boost is left: 15 x 1.5 = 22.5, cut to 22. Two
    // revives of 0.5 do not add up, which would give 30.
    EXPECT_EQ(module.FullDamage(), 22);
    Seconds(30.0f, 0.1f);
    EXPECT_EQ(module.FullDamage(), 22) << "the boost stays for the rest of the stage";
}

TEST_F(ShootingModuleTest, ShotsCarryTheFullDamage) {
    Enemy(Vec3(0.0f, 0.0f, 3.0f));
    ShootingModule& module = ArmedModule(0.2f);
    module.Upgrade(UpgradeConfig{.Damage = 4});
    Seconds(1.0f);
    ASSERT_FALSE(Recorder(module).shots.empty());
    for (const auto& shot : Recorder(module).shots) {
        // The recording pistol's own 10 plus the upgrade of 4.
        EXPECT_EQ(shot.damage, 14);
    }
}

// Who is targeted: the nearest living, tagged, solid enemy within the radius; dead, untagged and
// trigger colliders are passed over.
struct Candidate {
    // Distance straight ahead of the module, which stands at the origin. The field order matters,
    // as the cases fill these by position.
    float z;
    bool died = false;
    bool tagged = true;
    bool trigger = false;
};
struct TargetCase {
    std::string name;
    float radius;
    std::vector<Candidate> candidates;
    int expected; // index into candidates, -1 for none
};

TEST_F(ShootingModuleTest, TargetsTheNearestLivingEnemy) {
    // The last two cases show the fallback: when no candidate is both alive and closer than 100,
    // the first hit is taken, not the nearest. That is why index 0 is expected although the second
    // candidate is closer in both, and why a dead enemy can be a target.
    const std::vector<TargetCase> cases = {
        {"nearest of two", 10.0f, {{5.0f}, {3.0f}}, 1},
        {"a dead one nearer is skipped", 10.0f, {{5.0f}, {3.0f}, {1.0f, true}}, 1},
        {"untagged and trigger colliders do not count",
         10.0f,
         {{0.5f, false, false}, {0.8f, false, true, true}, {6.0f}},
         2},
        {"outside the radius", 4.0f, {{5.0f}, {7.0f}}, -1},
        {"only the dead: the first hit is taken", 10.0f, {{2.0f, true}, {1.0f, true}}, 0},
        {"none closer than 100: the first hit", 200.0f, {{150.0f}, {120.0f}}, 0},
    };
    for (const TargetCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<EnemyDouble*> enemies;
        for (const Candidate& candidate : c.candidates) {
            enemies.push_back(
                &Enemy(Vec3(0.0f, 0.0f, candidate.z), candidate.died, candidate.tagged, candidate.trigger));
        }
        ShootingModule& module = Module({.radius = c.radius});
        // No weapon is mounted here, so the search has to be switched on by hand.
        module.EnableModule(true);
        Frames(2);
        if (c.expected < 0) {
            EXPECT_EQ(module.TargetEnemy(), nullptr);
            EXPECT_EQ(module.ReturnEnemyTransform(), nullptr);
        } else {
            EXPECT_EQ(module.TargetEnemy(), enemies[c.expected]);
            EXPECT_EQ(module.ReturnEnemyTransform(), &enemies[c.expected]->GetTransform());
        }
        ActiveScene().Destroy(module.GetGameObject());
        for (EnemyDouble* enemy : enemies) {
            ActiveScene().Destroy(enemy->GetGameObject());
        }
        Frames(1);
    }
}

TEST_F(ShootingModuleTest, ADeadTargetIsDroppedAndTheNextLivingOneTaken) {
    EnemyDouble& near = Enemy(Vec3(0.0f, 0.0f, 2.0f));
    EnemyDouble& far = Enemy(Vec3(0.0f, 0.0f, 6.0f));
    ShootingModule& module = ArmedModule(0.1f);
    Seconds(0.5f);
    ASSERT_EQ(module.TargetEnemy(), &near);
    // Only the flag changes; the collider stays where it was and is still the nearest. The module
    // has to check for death again to let go of it.
    near.died = true;
    Seconds(0.5f);
    EXPECT_EQ(module.TargetEnemy(), &far);
    const auto& shots = Recorder(module).shots;
    ASSERT_FALSE(shots.empty());
    EXPECT_EQ(shots.back().enemy, &far);
}

TEST_F(ShootingModuleTest, PauseHoldsSearchAndFire) {
    Enemy(Vec3(0.0f, 0.0f, 3.0f));
    ShootingModule& module = ArmedModule(0.1f);
    Seconds(0.5f);
    ASSERT_FALSE(Recorder(module).shots.empty());
    Bus().Fire(Pause{.value = true});
    Frames(1);
    const size_t shots = Recorder(module).shots.size();
    Seconds(2.0f);
    // A shot whose wait had already begun may still fall after the pause, so one more is allowed.
    // The count is read again below, so that this late shot is not mistaken for firing after the
    // pause ends.
    EXPECT_LE(Recorder(module).shots.size(), shots + 1) << "at most the shot already under way";
    const size_t held = Recorder(module).shots.size();
    Bus().Fire(Pause{.value = false});
    Seconds(1.0f);
    EXPECT_GT(Recorder(module).shots.size(), held);
}

TEST_F(ShootingModuleTest, MountingPlacesTheWeaponAndAnnouncesIt) {
    std::vector<std::string> heard;
    auto& probe = ActiveScene().CreateGameObject("Probe").AddComponent<TickDriver>();
    // Both listeners write to one list, so the order of the two signals is checked too. They have
    // to subscribe before CreateWeapon, which sends them.
    Bus().Sub<WeaponCreated>(probe, [&](WeaponCreated) { heard.emplace_back("WeaponCreated"); });
    Bus().Sub<AcquireBuff>(probe, [&](AcquireBuff a) {
        heard.emplace_back(a.config == nullptr ? "AcquireBuff" : "AcquireBuff with a config");
    });
    ShootingModule& module = Module({.solver = true}, Vec3(2.0f, 1.0f, 0.0f));
    // A mount starts locked and idle; the checks below show that CreateWeapon alone unlocks it and
    // starts search and fire, with no call to EnableModule.
    EXPECT_FALSE(module.ReturnIsUnlocked());
    EXPECT_FALSE(module.IsActive());
    module.CreateWeapon(Template("RecorderPistol"));
    Weapon* weapon = module.GetWeapon();
    ASSERT_NE(weapon, nullptr);
    EXPECT_TRUE(module.ReturnIsUnlocked());
    EXPECT_TRUE(module.IsActive());
    EXPECT_TRUE(module.IsSearching());
    EXPECT_TRUE(module.IsFiring());
    EXPECT_TRUE(weapon->ReceivesBuffs());
    EXPECT_EQ(&weapon->GetTransform().Parent()->GetGameObject(), &module.GetGameObject());
    // The weapon sits 0.2 in front of the mount, not at its centre.
    const Vec3 at = module.GetTransform().Position() + Vec3(0.0f, 0.0f, 0.2f);
    EXPECT_NEAR(glm::distance(weapon->GetTransform().Position(), at), 0.0f, 1e-4f);
    EXPECT_EQ(module.AimIK()->AimedTransform(), &weapon->GetTransform());
    EXPECT_EQ(module.AimIK()->Target(), module.IkTransform());
    EXPECT_EQ(heard, (std::vector<std::string>{"WeaponCreated", "AcquireBuff"}));

    // A replacement destroys the old weapon.
    const Ref<Weapon> old(weapon);
    // The Ref turns false once its weapon is destroyed, which the raw pointer could not show. The
    // frame that follows lets the destruction finish.
    module.CreateWeapon(Template("RecorderAK47"));
    Frames(1);
    EXPECT_FALSE(old);
    EXPECT_EQ(module.GetWeapon()->ReturnWeaponType(), WeaponType::AK47);
    // Two signals for each mounting, so a replacement announces itself like a first weapon.
    EXPECT_EQ(heard.size(), 4u);
}

TEST_F(ShootingModuleTest, AimPointFollowsTheTargetRaisedByTwoAndRestsWithoutOne) {
    ShootingModule& module = ArmedModule(0.5f, 10.0f, true);
    ASSERT_NE(module.IkTransform(), nullptr);
    Frames(2);
    EXPECT_FALSE(module.AimIK()->Enabled()) << "no target: the solver is off";
    EXPECT_EQ(module.IkTargetTransform(), module.GetTransform().Find("IkPlaceHolder"));

    EnemyDouble& enemy = Enemy(Vec3(3.0f, 0.0f, 4.0f));
    Frames(2);
    EXPECT_TRUE(module.AimIK()->Enabled());
    EXPECT_EQ(module.IkTargetTransform(), &enemy.GetTransform());
    const Vec3 before = module.IkTransform()->Position();
    // The enemy stands at (3, 0, 4); the aim point heads for a spot 2 above its position.
    const Vec3 goal(3.0f, 2.0f, 4.0f);
    Frames(1);
    const Vec3 after = module.IkTransform()->Position();
    // One frame closes frame time x 5 of the way.
    EXPECT_NEAR(glm::distance(after, before + (goal - before) * (Frame * 5.0f)), 0.0f, 1e-3f);
    // Each frame closes only a share of what is left, so the point nears the goal without jumping
    // there. After 3 s the rest is far below the tolerance of 0.01.
    Seconds(3.0f);
    EXPECT_NEAR(glm::distance(module.IkTransform()->Position(), goal), 0.0f, 1e-2f);
    // The weapon turns toward the aim point.
    const Vec3 toAim = glm::normalize(module.IkTransform()->Position() - module.GetWeapon()->GetTransform().Position());
    // A dot product above 0.999 means the two directions are less than 3 degrees apart.
    EXPECT_GT(glm::dot(module.GetWeapon()->GetTransform().Forward(), toAim), 0.999f);

    ActiveScene().Destroy(enemy.GetGameObject());
    Seconds(0.3f);
    EXPECT_FALSE(module.AimIK()->Enabled());
    EXPECT_EQ(module.IkTargetTransform(), module.GetTransform().Find("IkPlaceHolder"));
}

TEST_F(ShootingModuleTest, ActivateModulesSwitchesOnlyUnlockedModules) {
    Enemy(Vec3(0.0f, 0.0f, 3.0f));
    ShootingModule& armed = ArmedModule(0.1f);
    // Has no weapon and so stays locked; switching modules on has to pass it by.
    ShootingModule& empty = Module({});
    Bus().Fire(ActivateModules{.value = false});
    EXPECT_FALSE(armed.IsActive());
    EXPECT_FALSE(armed.IsFiring());
    EXPECT_FALSE(armed.IsSearching());
    const size_t shots = Recorder(armed).shots.size();
    Seconds(1.0f);
    // Stricter than a pause: not even a shot already under way may fall after the modules are
    // switched off.
    EXPECT_EQ(Recorder(armed).shots.size(), shots);

    Bus().Fire(ActivateModules{.value = true});
    EXPECT_TRUE(armed.IsActive());
    EXPECT_FALSE(empty.IsActive()) << "a locked mount stays off";
    EXPECT_FALSE(empty.IsSearching());
    Seconds(1.0f);
    EXPECT_GT(Recorder(armed).shots.size(), shots);
}

TEST_F(ShootingModuleTest, EnablingTwiceRunsOnePairOfRoutines) {
    Enemy(Vec3(0.0f, 0.0f, 3.0f));
    ShootingModule& module = ArmedModule(0.3f);
    // The mounting has already started the routines, so these are the second and third attempts.
    // One routine leaves 0.3 + 0.05 = 0.35 s between shots; further ones would fire in between and
    // push some gaps below 0.3.
    module.EnableModule(true);
    module.EnableModule(true);
    Seconds(3.0f, 0.001f);
    for (double gap : Gaps(Recorder(module))) {
        EXPECT_GT(gap, 0.3) << "one fire routine only";
    }
}

TEST_F(ShootingModuleTest, StageEndSwitchesTheModuleObjectOff) {
    Enemy(Vec3(0.0f, 0.0f, 3.0f));
    ShootingModule& module = ArmedModule(0.1f);
    Seconds(0.5f);
    Bus().Fire(records::FinishLevelHandler::FinishSignal{.IsWin = true});
    // The object is switched off, not destroyed, so the weapon and its recorded shots can still be
    // read below.
    EXPECT_FALSE(module.GetGameObject().ActiveSelf());
    EXPECT_FALSE(module.IsFiring());
    const size_t shots = Recorder(module).shots.size();
    Seconds(1.0f);
    EXPECT_EQ(Recorder(module).shots.size(), shots);
}

TEST_F(ShootingModuleTest, OverrideFlagReopensTheModuleOnce) {
    ShootingModule& module = Module({.overrideFlag = true});
    module.CreateWeapon(Template("RecorderPistol"));
    ASSERT_TRUE(module.ReturnIsUnlocked());
    // Locks the mount again although it holds a weapon, and uses up the flag. After the next
    // mounting the same call changes nothing, so the mount stays unlocked.
    module.CanOverrideWeapon();
    EXPECT_FALSE(module.ReturnIsUnlocked());
    EXPECT_FALSE(module.OverrideWeaponWhenAllModulesSelected());
    module.CreateWeapon(Template("RecorderPistol"));
    module.CanOverrideWeapon();
    EXPECT_TRUE(module.ReturnIsUnlocked()) << "at most once";
}

TEST_F(ShootingModuleTest, AMountWithoutWeaponFiresNothing) {
    EnemyDouble& enemy = Enemy(Vec3(0.0f, 0.0f, 3.0f));
    ShootingModule& module = Module({});
    // Called directly with a valid enemy, so only the lack of a weapon can stop the shot. The
    // search still works and finds the enemy, but the damage is 0 and nothing reaches it.
    module.Attack(&enemy);
    module.EnableModule(true);
    Seconds(1.0f);
    EXPECT_EQ(module.TargetEnemy(), &enemy);
    EXPECT_EQ(module.FullDamage(), 0);
    EXPECT_TRUE(enemy.taken.empty());
}

} // namespace
} // namespace holdout::combattest
