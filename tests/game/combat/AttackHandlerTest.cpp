/*
 * Tests how the hero's two weapon mounts are filled, upgraded, aimed and stopped. MakeHero builds
 * the hero with its mounts and templates, and one frame later the left mount holds the pistol,
 * which is why the tests run a frame before they fire upgrades. Upgrades and the stage's end
 * arrive as bus signals, and the results are read from the mounts and from the handler. Recording
 * weapons stand in for real ones, so shots can be counted.
 */
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/base/UpgradeConfig.h"
#include "game/base/signals/CombatSignals.h"
#include "game/base/signals/OwnedSignals.h"
#include "tests/game/combat/CombatTestSupport.h"

namespace holdout::combattest {
namespace {

// The order matters: the types on offer are compared with this list element by element. The pistol
// is left out because the right mount does not take it.
const std::vector<WeaponType> HeroWeapons = {WeaponType::AK47,   WeaponType::Uzi,     WeaponType::Shotgun,
                                             WeaponType::P90,    WeaponType::Arbalet, WeaponType::GrenadeLauncher,
                                             WeaponType::HeliGun};

class AttackHandlerTest : public CombatFixture {
protected:
    // The hero as content gives it: a left mount that takes the pistol and may be replaced once, a right
    // mount for everything else, recording weapons of every hero type but the helicopter's.
    void MakeHero(float radius = 10.0f, float spread = 0.4f) {
        Scene& scene = ActiveScene();
        GameObject& go = scene.CreateUnderConstruction("Hero", nullptr);
        go.AddComponent<TickDriver>();
        std::vector<WeaponType> leftTypes = HeroWeapons;
        leftTypes.insert(leftTypes.begin(), WeaponType::Pistol);
        // The spread moves the mounts apart along x. With the default 0.4 they sit side by side; a
        // large value gives each mount its own search area.
        left = &Module({.types = leftTypes, .radius = radius, .overrideFlag = true}, Vec3(-spread, 1.2f, 0.3f),
                       &go.GetTransform());
        right = &Module({.types = HeroWeapons, .radius = radius}, Vec3(spread, 1.2f, 0.3f), &go.GetTransform());
        attack = &go.AddComponent<AttackHandler>();
        attack->SetShootingModules({left, right});
        std::vector<TemplateRef> prefabs;
        // HeliGun is missing here although both mounts accept it, which gives the tests a type
        // that fits a mount but has no template.
        for (const char* type : {"Pistol", "AK47", "Uzi", "GrenadeLauncher", "Shotgun", "P90", "Arbalet"}) {
            prefabs.push_back(Template(std::string("Recorder") + type));
        }
        attack->SetWeaponsPrefabs(prefabs);
        scene.FinishConstruction({&go});
        hero = &go;
    }

    // An empty mount gives nullopt, so a mount's content can be compared directly with a weapon
    // type or with "nothing".
    static std::optional<WeaponType> Held(const ShootingModule* module) {
        const Weapon* weapon = module->GetWeapon();
        return weapon != nullptr ? std::optional<WeaponType>(weapon->ReturnWeaponType()) : std::nullopt;
    }

    GameObject* hero = nullptr;
    ShootingModule* left = nullptr;
    ShootingModule* right = nullptr;
    AttackHandler* attack = nullptr;
};

TEST_F(AttackHandlerTest, HeroGetsAPistolOneFrameAfterStart) {
    MakeHero();
    EXPECT_EQ(left->GetWeapon(), nullptr);
    Frames(1);
    EXPECT_EQ(Held(left), WeaponType::Pistol);
    EXPECT_EQ(Held(right), std::nullopt);
}

// Weapon upgrades, one after another: what each mount holds and what can still be mounted.
struct MountStep {
    std::string name;
    std::optional<WeaponType> upgrade; // none: the state right after start
    std::optional<WeaponType> left;
    std::optional<WeaponType> right;
    // True in exactly those rows where one of the two mounts is open.
    bool canEquip;
    bool leftOpen; // the left mount's types are on offer
    bool rightOpen;
};

TEST_F(AttackHandlerTest, UpgradesFillTheFirstFreeAcceptingMountAndTheOverrideOnce) {
    MakeHero();
    Frames(1);
    // The rows build on one another: each starts from the mounts the previous one left behind, so
    // they cannot be reordered. The pistol of the second row fails because the left mount is
    // occupied and the right one does not take pistols.
    const std::vector<MountStep> steps = {
        {"start", std::nullopt, WeaponType::Pistol, std::nullopt, true, false, true},
        {"a second pistol finds no free mount", WeaponType::Pistol, WeaponType::Pistol, std::nullopt, true, false,
         true},
        {"the AK47 fills the right mount and opens the left", WeaponType::AK47, WeaponType::Pistol, WeaponType::AK47,
         true, true, false},
        {"the Uzi replaces the pistol", WeaponType::Uzi, WeaponType::Uzi, WeaponType::AK47, false, false, false},
        {"nothing more is mounted", WeaponType::Shotgun, WeaponType::Uzi, WeaponType::AK47, false, false, false},
    };
    for (const MountStep& step : steps) {
        SCOPED_TRACE(step.name);
        const Weapon* leftBefore = left->GetWeapon();
        if (step.upgrade) {
            Bus().Fire(CreateNewWeapon{.weaponType = *step.upgrade});
            Frames(1);
        }
        EXPECT_EQ(Held(left), step.left);
        EXPECT_EQ(Held(right), step.right);
        // Compares the weapon objects, not just their types, so a left weapon swapped for a new
        // one of the same type would be noticed. It is skipped when the upgrade is of the type the
        // left mount holds, as with the Uzi, where a new object is expected.
        if (step.upgrade && step.left == Held(left) && *step.upgrade != *step.left) {
            EXPECT_EQ(left->GetWeapon(), leftBefore) << "the left weapon is untouched";
        }
        EXPECT_EQ(attack->CanEquipNewWeapon(), step.canEquip);
        // The expected offer is the open mount's own type list in its own order, pistol first for
        // the left mount, and empty when neither is open.
        std::vector<WeaponType> expected;
        if (step.leftOpen) {
            expected = {WeaponType::Pistol};
            expected.insert(expected.end(), HeroWeapons.begin(), HeroWeapons.end());
        } else if (step.rightOpen) {
            expected = HeroWeapons;
        }
        EXPECT_EQ(attack->ReturnPossibleWeaponTypes(), expected);
    }
}

TEST_F(AttackHandlerTest, ATypeWithoutTemplateIsIgnored) {
    MakeHero();
    Frames(1);
    EXPECT_TRUE(attack->ReturnWeaponByType(WeaponType::HeliGun).IsEmpty());
    EXPECT_EQ(attack->ReturnWeaponByType(WeaponType::P90), Template("RecorderP90"));
    Bus().Fire(CreateNewWeapon{.weaponType = WeaponType::HeliGun});
    Frames(1);
    EXPECT_EQ(Held(right), std::nullopt);
    // A rejected upgrade must also leave the mount locked; an unlocked mount without a weapon
    // would be a half-finished upgrade.
    EXPECT_FALSE(right->ReturnIsUnlocked());
}

TEST_F(AttackHandlerTest, PersonalUpgradesReachEveryMount) {
    MakeHero();
    Frames(1);
    // The signal carries a pointer, so the config is a local that outlives the call. The second
    // signal has no config and must change nothing.
    const UpgradeConfig config{.ReloadTime = 0.1f, .Damage = 3, .BulletsPerShoot = 1, .ShootingRange = 2.0f};
    Bus().Fire(UpgradePlayerStats{.upgradConfig = &config});
    Bus().Fire(UpgradePlayerStats{.upgradConfig = nullptr});
    for (const ShootingModule* module : {left, right}) {
        EXPECT_FLOAT_EQ(module->UpgradedRecoil(), 0.1f);
        EXPECT_EQ(module->UpgradedDamage(), 3);
        // Bullets and range add to what the mount had: 1 + 1 = 2 bullets, and a radius of 10 + 2 =
        // 12.
        EXPECT_EQ(module->BulletsPerShoot(), 2);
        EXPECT_FLOAT_EQ(module->CheckRadius(), 12.0f);
    }
}

TEST_F(AttackHandlerTest, TheShotgunKeyMountsAShotgun) {
    MakeHero();
    Frames(1);
    keys.Press(Key::K);
    Frames(3);
    EXPECT_EQ(Held(right), WeaponType::Shotgun);
    EXPECT_EQ(Held(left), WeaponType::Pistol);
}

TEST_F(AttackHandlerTest, HeroFacesTheCentreOfItsTargets) {
    // Mounts at x = -5 and x = 5 with a radius of 7 reach one enemy each: the enemy at x = -6 is
    // 11 away from the right mount along x, and the one at x = 8 is 13 away from the left.
    MakeHero(7.0f, 5.0f);
    Frames(1);
    Bus().Fire(CreateNewWeapon{.weaponType = WeaponType::AK47});
    Seconds(0.2f);
    EXPECT_FALSE(attack->AtLeastOneTarget());
    const Vec3 heroStart = hero->GetTransform().Position();
    EnemyDouble& a = Enemy(Vec3(-6.0f, 0.0f, 3.0f));
    EnemyDouble& b = Enemy(Vec3(8.0f, 0.0f, 3.0f));
    Seconds(1.0f);
    ASSERT_EQ(left->TargetEnemy(), &a);
    ASSERT_EQ(right->TargetEnemy(), &b);
    EXPECT_TRUE(attack->AtLeastOneTarget());
    const Vec3 facing = hero->GetTransform().Forward();
    // The middle of (-6, 0, 3) and (8, 0, 3) is (1, 0, 3). A dot product above 0.999 allows the
    // facing to be off by about 2.5 degrees.
    EXPECT_GT(glm::dot(facing, glm::normalize(Vec3(1.0f, 0.0f, 3.0f))), 0.999f);
    EXPECT_NEAR(facing.y, 0.0f, 1e-4f) << "the hero keeps its height";
    EXPECT_NEAR(glm::distance(hero->GetTransform().Position(), heroStart), 0.0f, 1e-4f);

    ActiveScene().Destroy(a.GetGameObject());
    ActiveScene().Destroy(b.GetGameObject());
    Seconds(0.2f);
    EXPECT_FALSE(attack->AtLeastOneTarget());
}

TEST_F(AttackHandlerTest, StageEndStopsEveryMount) {
    MakeHero();
    Frames(1);
    Enemy(Vec3(0.0f, 0.0f, 4.0f));
    Seconds(0.5f);
    auto& recorder = dynamic_cast<RecordingWeapon&>(*left->GetWeapon());
    // At least one shot must have been fired before the end, or an unchanged count afterwards
    // would prove nothing.
    ASSERT_FALSE(recorder.shots.empty());
    Bus().Fire(records::FinishLevelHandler::FinishSignal{.IsWin = false});
    EXPECT_FALSE(left->IsFiring());
    EXPECT_FALSE(left->IsSearching());
    EXPECT_FALSE(left->GetGameObject().ActiveSelf());
    EXPECT_FALSE(right->GetGameObject().ActiveSelf());
    // The enemy is still in range during the next second, so a mount that kept firing would raise
    // this count.
    const size_t shots = recorder.shots.size();
    Seconds(1.0f);
    EXPECT_EQ(recorder.shots.size(), shots);
}

} // namespace
} // namespace holdout::combattest
