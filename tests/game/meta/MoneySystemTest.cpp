/*
 * Tests the purse against an in-memory store: how it wakes from the stored amount, how adding and
 * taking change it, and when it writes. Each helper call loads a fresh scene into the same engine,
 * so the store is what links one purse to the next. The last test checks that a behaviour created
 * later is handed the purse and the clock from the scene's system object.
 */
#include <climits>
#include <memory>
#include <optional>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "framework/di/InjectedMono.h"
#include "framework/di/MonoDI.h"
#include "game/meta/MoneySystem.h"
#include "game/meta/TimeManager.h"

namespace holdout {
namespace {

// A game behaviour that asks for the purse and the free-box clock the way screens do.
class Shopper final : public InjectedMono {
    HOLDOUT_INJECTED(Shopper, InjectedMono)

public:
    // Lists the fields to be filled by injection; a Ref left out of this table would stay empty.
    static void DescribeInjection(InjectionTable<Shopper>& t) { t.In(&Shopper::money).In(&Shopper::clock); }
    Ref<MoneySystem> money;
    Ref<TimeManager> clock;
};

class MoneySystemTest : public ::testing::Test {
protected:
    MoneySystemTest() { engine.SetPreferences(std::make_unique<MemoryPreferenceStore>()); }

    // A scene whose system object carries the purse, woken as content loading wakes it.
    MoneySystem& LoadScene() {
        // The object is created under construction so that its components do not wake one by one
        // as they are added. FinishConstruction wakes them once all three are in place.
        Scene& scene = engine.LoadEmptyScene();
        GameObject& system = scene.CreateUnderConstruction("System", nullptr);
        system.AddComponent<MonoDI>();
        auto& money = system.AddComponent<MoneySystem>();
        system.AddComponent<TimeManager>();
        scene.FinishConstruction({&system});
        return money;
    }
    // The amount must be stored before the scene loads, since the purse reads it on waking. The
    // returned reference is good until the next scene is loaded.
    MoneySystem& WithPurse(int amount) {
        saves().SetInt("PlayerMoney", amount);
        return LoadScene();
    }
    IPreferenceStore& saves() { return engine.GetPreferences(); }
    // An empty optional means the key is missing, which keeps "never written" apart from a stored
    // 0.
    std::optional<int> Stored() {
        return saves().HasKey("PlayerMoney") ? std::optional(saves().GetInt("PlayerMoney")) : std::nullopt;
    }

    Engine engine;
};

TEST_F(MoneySystemTest, WakesWithTheStoredPurseAndNeverBelowZero) {
    const struct {
        std::optional<int> stored;
        int purse;
    } cases[] = {{std::nullopt, 0}, {0, 0}, {250, 250}, {-7, 0}, {INT_MAX, INT_MAX}};
    for (const auto& c : cases) {
        // Clears what the previous case stored, so that the case without a value really starts
        // with no key.
        saves().DeleteAll();
        if (c.stored) {
            saves().SetInt("PlayerMoney", *c.stored);
        }
        EXPECT_EQ(LoadScene().PlayerMoney(), c.purse) << c.stored.value_or(-999);
        // The clamp applies to the purse in memory only: a stored -7 gives a purse of 0, yet -7
        // stays in the store.
        EXPECT_EQ(Stored(), c.stored) << "waking only reads";
    }
}

TEST_F(MoneySystemTest, AddIgnoresAmountsOfZeroOrLess) {
    // The last case shows that the sum stops at the top of the range instead of overflowing:
    // INT_MAX - 1 plus 5 gives INT_MAX.
    const struct {
        int purse, amount;
        bool added;
        int after;
    } cases[] = {
        {5, 0, false, 5}, {5, -5, false, 5}, {0, 1, true, 1}, {5, 20, true, 25}, {INT_MAX - 1, 5, true, INT_MAX},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.purse << " + " << c.amount);
        MoneySystem& money = WithPurse(c.purse);
        // The purse is already awake and keeps its amount in memory, so deleting the key does not
        // change it. If the key is back after the call, the call wrote it.
        saves().DeleteKey("PlayerMoney");
        EXPECT_EQ(money.Add(c.amount), c.added);
        EXPECT_EQ(money.PlayerMoney(), c.after);
        EXPECT_EQ(Stored(), c.added ? std::optional(c.after) : std::nullopt) << "written only when it changed";
    }
}

TEST_F(MoneySystemTest, DecrementRefusesToTakeMoreThanThePurseHolds) {
    // Taking 0 from an empty purse counts as taken and so writes a 0. Subtracting INT_MIN from
    // INT_MAX is far out of range and must stop at INT_MAX.
    const struct {
        int purse, amount;
        bool taken;
        int after;
    } cases[] = {
        {10, 10, true, 0},
        {9, 10, false, 9},
        {0, 1, false, 0},
        {25, 5, true, 20},
        {0, 0, true, 0},
        // A negative amount is not refused: it grows the purse, as it always did.
        {5, -5, true, 10},
        {INT_MAX, INT_MIN, true, INT_MAX},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.purse << " - " << c.amount);
        MoneySystem& money = WithPurse(c.purse);
        saves().DeleteKey("PlayerMoney");
        EXPECT_EQ(money.Decrement(c.amount), c.taken);
        EXPECT_EQ(money.PlayerMoney(), c.after);
        EXPECT_EQ(Stored(), c.taken ? std::optional(c.after) : std::nullopt);
    }
}

TEST_F(MoneySystemTest, IsPurchasableWhenThePurseHoldsAtLeastThePrice) {
    // A price below zero is affordable even with an empty purse, because the test is only that the
    // purse is not smaller than the price.
    const struct {
        int purse, price;
        bool purchasable;
    } cases[] = {{10, 10, true}, {9, 10, false}, {11, 10, true}, {0, 0, true}, {0, 1, false}, {0, -1, true}};
    for (const auto& c : cases) {
        EXPECT_EQ(WithPurse(c.purse).IsPurchasable(c.price), c.purchasable) << c.purse << " for " << c.price;
    }
}

TEST_F(MoneySystemTest, SettingThePurseClampsAtZeroAndStoresAtOnce) {
    MoneySystem& money = WithPurse(40);
    money.SetPlayerMoney(-3);
    EXPECT_EQ(money.PlayerMoney(), 0);
    EXPECT_EQ(Stored(), 0);
    money.SetPlayerMoney(75);
    EXPECT_EQ(Stored(), 75);
}

// 100 - 30 + 5 leaves 75, which the second purse can only know from the store.
TEST_F(MoneySystemTest, TheNextScenesPurseStartsWhereThisOneLeftOff) {
    MoneySystem& first = WithPurse(100);
    ASSERT_TRUE(first.Decrement(30));
    ASSERT_TRUE(first.Add(5));
    EXPECT_EQ(LoadScene().PlayerMoney(), 75);
}

TEST_F(MoneySystemTest, GameBehavioursReceiveThePurseAndTheClockFromTheSystemObject) {
    MoneySystem& money = LoadScene();
    // The shop is created after the system object has woken, so the services are already
    // registered when its fields are filled.
    auto& shopper = engine.GetActiveScene().CreateGameObject("Shop").AddComponent<Shopper>();
    EXPECT_EQ(shopper.money.Get(), &money);
    ASSERT_TRUE(shopper.clock);
    // The clock must be the very one that sits beside the purse, not just some TimeManager.
    EXPECT_EQ(shopper.clock.Get(), money.GetGameObject().GetComponent<TimeManager>());
}

} // namespace
} // namespace holdout
