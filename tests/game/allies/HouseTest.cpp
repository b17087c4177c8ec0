/*
 * Tests how the house takes damage and what it reports. Each hit lowers its health and its bar; a
 * hit while the house is out of the camera's view also sends a warning with the fraction left, and
 * health at or below zero asks for the revive offer. A listener on the bus records both signals,
 * and SecondChance refills the house.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "framework/utils/BoundsProvider.h"
#include "game/allies/House.h"
#include "game/allies/IsVisible.h"
#include "game/base/signals/CombatSignals.h"
#include "game/combat/HealthBar.h"
#include "tests/game/allies/DefenceTestSupport.h"

namespace holdout {
namespace {

// Stands in for the warnings canvas and the revive screen.
class Listener : public Behaviour {
public:
    void OnWarning(WarningAboutHouseDanger w) { warnings.push_back(w); }
    void OnRevive(ActivateRevievCanvas /*r*/) { ++revives; }
    std::vector<WarningAboutHouseDanger> warnings;
    int revives = 0;
};

// A camera at the origin looking along +z; the house of 200 points stands ten units in front of it.
class HouseTest : public defencetest::DefenceFixture {
protected:
    HouseTest() {
        GameObject& cam = scene.CreateGameObject("Main Camera");
        cam.SetTag(std::string(Camera::MainCameraTag));
        cam.AddComponent<Camera>();
        Bus().Sub(listener, &Listener::OnWarning).Sub(listener, &Listener::OnRevive);

        GameObject& go = scene.CreateGameObject("House");
        // Kept inactive until the health and the bar are set, so that the house starts with its
        // 200 points and a bar to fill. The frame at the end lets it start before a test hits it.
        go.SetActive(false);
        go.GetTransform().SetPosition({0.0f, 0.0f, 10.0f});
        go.AddComponent<BoundsProvider>().SetSize({6.0f, 4.0f, 6.0f});
        go.AddComponent<IsVisible>();
        GameObject& barObject = scene.CreateGameObject("Bar", &go.GetTransform());
        bar = &barObject.AddComponent<HealthBar>();
        house = &go.AddComponent<House>();
        house->SetHealth(200.0f);
        house->SetHealthBar(bar);
        go.SetActive(true);
        Frames(1);
    }

    // Puts the house behind the camera. The tests hit it without running a frame first, so
    // visibility has to be judged at the moment of the hit.
    void MoveOffScreen() { house->GetTransform().SetPosition({0.0f, 0.0f, -20.0f}); }

    std::vector<float> RaisedWarnings() const {
        std::vector<float> fractions;
        for (const WarningAboutHouseDanger& w : listener.warnings) {
            // Signals that take a warning down again carry no fraction of interest, so only raised
            // ones are kept.
            if (w.show) {
                fractions.push_back(w.healthProcent);
            }
        }
        return fractions;
    }

    // Initialised before the constructor body runs, which subscribes it to the bus.
    Listener& listener = scene.CreateGameObject("Warnings").AddComponent<Listener>();
    HealthBar* bar = nullptr;
    House* house = nullptr;
};

TEST_F(HouseTest, StartsFullWithItsBarFilled) {
    EXPECT_EQ(house->Health(), 200.0f);
    EXPECT_EQ(house->MaxHealth(), 200.0f);
    EXPECT_EQ(bar->MaxValue(), 200.0f);
    EXPECT_EQ(bar->Value(), 200.0f);
    EXPECT_EQ(house->GetAIType(), AIType::Null);
    EXPECT_EQ(house->Position(), Vec3(0.0f, 0.0f, 10.0f));
}

TEST_F(HouseTest, AHitOnScreenRaisesNoWarning) {
    house->TakeDamage(50.0f);
    EXPECT_EQ(house->Health(), 150.0f);
    EXPECT_EQ(bar->Value(), 150.0f);
    EXPECT_TRUE(RaisedWarnings().empty());
}

TEST_F(HouseTest, AHitOffScreenWarnsWithWhatIsLeft) {
    MoveOffScreen();
    house->TakeDamage(50.0f);
    house->TakeDamage(100.0f);
    // From 200 points, 150 left gives 0.75 and then 50 left gives 0.25. Both are exact in binary,
    // so they can be compared for equality.
    EXPECT_EQ(RaisedWarnings(), (std::vector<float>{0.75f, 0.25f}));
    EXPECT_EQ(listener.revives, 0);
}

TEST_F(HouseTest, EveryHitAtOrBelowZeroOpensTheReviveOfferAgain) {
    house->TakeDamage(199.0f);
    EXPECT_EQ(listener.revives, 0);
    house->TakeDamage(1.0f);
    EXPECT_EQ(house->Health(), 0.0f);
    EXPECT_EQ(listener.revives, 1);
    house->TakeDamage(30.0f);
    house->TakeDamage(30.0f);
    EXPECT_EQ(house->Health(), -60.0f) << "never clamped";
    EXPECT_EQ(listener.revives, 3);
    // The health goes on to -60 while the bar stops at empty.
    EXPECT_EQ(bar->Value(), 0.0f);
}

TEST_F(HouseTest, SecondChanceRefillsItEvenFromBelowZero) {
    MoveOffScreen();
    // Takes the health to 200 - 260 = -60, which accounts for the one revive request expected at
    // the end.
    house->TakeDamage(260.0f);
    ASSERT_LT(house->Health(), 0.0f);
    Bus().Fire(SecondChance{});
    EXPECT_EQ(house->Health(), 200.0f);
    EXPECT_EQ(bar->Value(), 200.0f);
    house->TakeDamage(20.0f);
    // After the refill, 180 of 200 points are left. A refill that only added to the -60 would give
    // another fraction.
    EXPECT_EQ(RaisedWarnings().back(), 0.9f);
    EXPECT_EQ(listener.revives, 1);
}

TEST_F(HouseTest, TheDeveloperKeyDealsOnePoint) {
    keys.Press(Key::T);
    // The frame between the presses keeps them apart, so they count as two points and not one.
    Frames(1);
    keys.Press(Key::T);
    Frames(2);
    EXPECT_EQ(house->Health(), 198.0f);
}

} // namespace
} // namespace holdout
