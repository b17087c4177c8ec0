/*
 * Tests the keeper of everything won during a run: the list of bullet buffs and the soldiers'
 * bonus totals. A request comes in on the bus, the manager updates its state and sends the full
 * result out again, and a listener in the fixture records each outgoing signal in order. The
 * weapon test follows the buffs further, through a mount and its weapon to the bullet.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/base/UpgradeConfig.h"
#include "game/base/signals/CombatSignals.h"
#include "game/base/signals/EconomySignals.h"
#include "game/combat/BuffsManager.h"
#include "tests/game/combat/CombatTestSupport.h"

namespace holdout::combattest {
namespace {

// Owns the test's subscriptions.
class Listener final : public Behaviour {};

class BuffsManagerTest : public CombatFixture {
protected:
    // The manager is a reference, so it is created in the initializer list. The handlers capture
    // this and write to the vectors below, and the listener object owns the subscriptions.
    BuffsManagerTest() : manager(ActiveScene().CreateGameObject("Buffs").AddComponent<BuffsManager>()) {
        auto& listener = ActiveScene().CreateGameObject("Listener").AddComponent<Listener>();
        Bus().Sub<RemoveUpgradeFromList>(listener, [this](RemoveUpgradeFromList s) { removed.push_back(s.config); });
        Bus().Sub<UpdateBuffs>(listener, [this](UpdateBuffs s) { sent.push_back(s.buffs); });
        Bus().Sub<UpdateSoldiers>(listener, [this](UpdateSoldiers s) { soldiers.push_back(s); });
    }

    // Callers keep the card in a local variable, because the signals carry its address and the
    // removed list is compared by address.
    static UpgradeConfig Card(BuffTypes type) { return UpgradeConfig{.BuffType = type}; }

    BuffsManager& manager;
    std::vector<const UpgradeConfig*> removed;
    std::vector<std::vector<BuffTypes>> sent;
    std::vector<UpdateSoldiers> soldiers;
};

// A won buff leaves the offers and joins the list; an empty request only sends the list again.
TEST_F(BuffsManagerTest, AWonBuffLeavesTheOffersAndTheWholeListGoesOut) {
    const UpgradeConfig fire = Card(BuffTypes::Fire);
    const UpgradeConfig piercing = Card(BuffTypes::Piercing);
    Bus().Fire(AcquireBuff{.config = &fire});
    Bus().Fire(AcquireBuff{});
    Bus().Fire(AcquireBuff{.config = &piercing});
    // Two removals but three lists sent: the request without a config removes no offer and still
    // repeats the current list.
    EXPECT_EQ(removed, (std::vector<const UpgradeConfig*>{&fire, &piercing}));
    const std::vector<BuffTypes> one{BuffTypes::Fire};
    const std::vector<BuffTypes> two{BuffTypes::Fire, BuffTypes::Piercing};
    EXPECT_EQ(sent, (std::vector<std::vector<BuffTypes>>{one, one, two}));
    EXPECT_EQ(manager.BuffsAcquired(), two);
}

// A weapon mounted after three buffs were won shoots them from its first shot; one mounted before hears
// every later buff at once.
TEST_F(BuffsManagerTest, AWeaponMountedAfterThreeBuffsCarriesAllThreeFromItsFirstShot) {
    // This weapon exists before any buff is won, so it can learn of them through later signals
    // alone; the late one has to be given the whole list when it is mounted.
    ShootingModule& early = Module({}, Vec3(-3.0f, 0.0f, 0.0f));
    early.CreateWeapon(Template("TestPistol"));
    const UpgradeConfig cards[] = {Card(BuffTypes::Lighting), Card(BuffTypes::Freeze), Card(BuffTypes::Impulse)};
    for (const UpgradeConfig& card : cards) {
        Bus().Fire(AcquireBuff{.config = &card});
    }
    const std::vector<BuffTypes> three{BuffTypes::Lighting, BuffTypes::Freeze, BuffTypes::Impulse};

    ShootingModule& late = Module({}, Vec3(3.0f, 0.0f, 0.0f));
    late.CreateWeapon(Template("TestPistol"));
    EnemyDouble& enemy = Enemy(Vec3(0.0f, 0.0f, 6.0f));
    for (ShootingModule* module : {&early, &late}) {
        module->Attack(&enemy);
        Missile* shot = nullptr;
        for (Missile* missile : ActiveScene().FindObjectsOfType<Missile>()) {
            StubBullet* stub = missile->GetGameObject().GetComponent<StubBullet>();
            // Missiles from both mounts can be in the scene at once, so the right one is found by
            // the weapon that launched its latest flight.
            if (stub != nullptr && !stub->flights.empty() && stub->flights.back().weapon == module->GetWeapon()) {
                shot = missile;
            }
        }
        ASSERT_NE(shot, nullptr);
        const StubBullet::Flight& first = shot->GetGameObject().GetComponent<StubBullet>()->flights.front();
        EXPECT_TRUE(first.hadBuffs);
        // The order counts too: the bullet must carry the buffs in the order they were won.
        EXPECT_EQ(first.buffs, three);
    }
}

// The soldier bonuses add up; a signal of zeros sends the totals again, with its own reheal flag.
TEST_F(BuffsManagerTest, SoldierBonusesAreRunningTotals) {
    struct Step {
        UpdateSoldiersParameters in;
        int damage;
        float health;
    };
    // Damage runs 0, 5, 5 + 3 = 8 and health 0, 20, 20 + 12.5 = 32.5. The reheal flag is not
    // carried over: it is set in the second row and off again in the third.
    const std::vector<Step> steps{
        {{.damage = 0, .health = 0.0f, .reheal = false}, 0, 0.0f},
        {{.damage = 5, .health = 20.0f, .reheal = true}, 5, 20.0f},
        {{.damage = 3, .health = 0.0f, .reheal = false}, 8, 20.0f},
        {{.damage = 0, .health = 12.5f, .reheal = false}, 8, 32.5f},
        {{.damage = 0, .health = 0.0f, .reheal = true}, 8, 32.5f},
    };
    for (const Step& step : steps) {
        Bus().Fire(step.in);
        ASSERT_FALSE(soldiers.empty());
        EXPECT_EQ(soldiers.back().additionalDamage, step.damage);
        EXPECT_FLOAT_EQ(soldiers.back().additionalHealth, step.health);
        EXPECT_EQ(soldiers.back().reheal, step.in.reheal);
    }
    // One outgoing signal for each incoming one, including those whose values are zero.
    EXPECT_EQ(soldiers.size(), steps.size());
    EXPECT_EQ(manager.AdditionalSoldierDamage(), 8);
    EXPECT_FLOAT_EQ(manager.AdditionalSoldierHealth(), 32.5f);
}

} // namespace
} // namespace holdout::combattest
