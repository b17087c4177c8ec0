/*
 * Checks which plan the autopilot's tactics choose for hand-built battlefields, with no engine
 * scene or physics running. Field() makes a quiet, healthy situation and each test changes the few
 * facts that should tip the decision: zombies, health, load, pads or pickups. Decide() then turns
 * the field and a seeded random source into an intent, a goal and whether to stand still. Tactics
 * may be asked repeatedly about a changing field, so the pad test keeps one instance through its
 * steps while the table test takes a fresh one per case.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/RandomService.h"
#include "game/autopilot/AutopilotSettings.h"
#include "game/autopilot/Battlefield.h"
#include "game/autopilot/Tactics.h"

namespace holdout {
namespace {

using Intent = Tactics::Intent;

// A fence ring of radius 16 round a house at the origin, the gate on the -x side.
Battlefield Field(Vec3 hero, std::vector<Vec3> zombies = {}) {
    // Fields not set here keep the defaults of Battlefield, so a test states just what differs,
    // such as `carried` or `heroHealthFraction`.
    Battlefield field;
    field.hasHero = true;
    field.hero = hero;
    field.hasHouse = true;
    field.home = Vec3(0.0f);
    field.zombies = std::move(zombies);
    // 24 fences at 15 degrees close the full circle. Index 12 falls at 180 degrees, the same spot
    // as the gate.
    for (int i = 0; i < 24; ++i) {
        const float a = glm::radians(15.0f * static_cast<float>(i));
        field.fences.push_back({Vec3(16.0f * std::cos(a), 0.0f, 16.0f * std::sin(a)), true});
    }
    field.ringRadius = 16.0f;
    field.gate = Vec3(-16.0f, 0.0f, 0.0f);
    return field;
}

struct Case {
    std::string name;
    Battlefield field;
    Intent intent;
    bool stand;
};

// `tactics` is constructed from `settings`, so `settings` has to stay declared above it.
// GoogleTest builds a new fixture for each test, so the generator starts from seed 7 every time.
class TacticsTest : public ::testing::Test {
protected:
    Tactics::Plan Decide(const Battlefield& field) { return tactics.Decide(field, random); }

    AutopilotSettings settings;
    RandomService random{7};
    Tactics tactics{settings};
};

TEST_F(TacticsTest, WeighsTheFieldInTheOrderOfDanger) {
    // One zombie a single unit away; the low health is what should turn this into a retreat, where
    // the case with three zombies needs no wound.
    Battlefield hurt = Field(Vec3(0, 0, -5), {Vec3(1, 0, -5)});
    hurt.heroHealthFraction = 0.2f;
    Battlefield rich = Field(Vec3(0, 0, -1));
    rich.carried = 12;
    rich.pads.push_back({.position = Vec3(4, 0, -5), .remaining = 10, .open = true, .id = 1});
    // Copied after the pad was added, so the same pad asking 10 is still there: a load of 12
    // covers it, 5 does not. `closedPad` keeps the load of 12 and differs just in `open`.
    Battlefield poor = rich;
    poor.carried = 5;
    Battlefield closedPad = rich;
    closedPad.pads[0].open = false;
    Battlefield loot = Field(Vec3(0, 0, -5));
    loot.pickups = {Vec3(3, 0, -8)};
    // The pickup is about 17.1 from home, beyond the ring of 16, and about 2.2 from the zombie.
    Battlefield lootNearZombie = Field(Vec3(0, 0, -5), {Vec3(18, 0, 0)});
    lootNearZombie.pickups = {Vec3(17, 0, 2)};
    Battlefield lootOutsideQuiet = Field(Vec3(0, 0, -5));
    lootOutsideQuiet.pickups = {Vec3(-19, 0, 4)};
    // The zombie is some 44 units from this pickup and the hero still stays: what counts for loot
    // beyond the fence is that zombies are about, not that they are near it.
    Battlefield lootOutsideBusy = Field(Vec3(0, 0, -5), {Vec3(25, 0, 0)});
    lootOutsideBusy.pickups = {Vec3(-19, 0, 4)};

    const std::vector<Case> cases{
        {"three zombies at arm's length", Field(Vec3(0, 0, -5), {Vec3(1, 0, -5), Vec3(-1, 0, -5), Vec3(0, 0, -6)}),
         Intent::Retreat, false},
        {"one zombie close while hurt", hurt, Intent::Retreat, false},
        {"one zombie in reach, healthy", Field(Vec3(0, 0, -5), {Vec3(0, 0, -12)}), Intent::Fight, true},
        {"the load pays the pad", rich, Intent::Pay, false},
        {"too little for the pad", poor, Intent::Guard, false},
        {"a pad that ran its action", closedPad, Intent::Guard, false},
        {"a pickup lies at home", loot, Intent::Collect, false},
        {"a pickup next to a zombie", lootNearZombie, Intent::Guard, false},
        {"a pickup beyond the fence, field clear", lootOutsideQuiet, Intent::Collect, false},
        {"a pickup beyond the fence, zombies about", lootOutsideBusy, Intent::Guard, false},
        {"zombies beyond reach", Field(Vec3(0, 0, -5), {Vec3(0, 0, 30)}), Intent::Guard, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new Tactics per case keeps one decision from colouring the next. The random source is
        // shared, so goals depend on the order of the table and are left out of the comparison.
        Tactics fresh(settings);
        const Tactics::Plan plan = fresh.Decide(c.field, random);
        EXPECT_EQ(Tactics::Name(plan.intent), Tactics::Name(c.intent));
        EXPECT_EQ(plan.stand, c.stand);
    }
}

TEST_F(TacticsTest, RetreatRunsAwayFromTheZombiesAndStaysNearHome) {
    // The three zombies stand about 1.1 from the hero, all at a smaller x, so fleeing means a goal
    // beyond x = 8. The second check limits that flight to the home radius, with a little slack
    // for rounding.
    const Battlefield field = Field(Vec3(8, 0, 0), {Vec3(7, 0, 0.5f), Vec3(7, 0, -0.5f), Vec3(7.5f, 0, 1)});
    const Tactics::Plan plan = Decide(field);
    ASSERT_EQ(plan.intent, Intent::Retreat);
    EXPECT_GT(plan.goal.x, field.hero.x) << "away from the zombies on its -x side";
    EXPECT_LE(Battlefield::Flat(plan.goal, field.home), settings.homeRadius + 1e-3f);

    // At x = 20 the hero is outside the ring of 16, and with zombies on both sides the goal is
    // exactly the home point rather than a spot away from them.
    const Battlefield outside = Field(Vec3(20, 0, 0), {Vec3(19, 0, 0), Vec3(21, 0, 0), Vec3(20, 0, 1)});
    EXPECT_EQ(Battlefield::Flat(Decide(outside).goal, outside.home), 0.0f) << "caught outside: home";
}

TEST_F(TacticsTest, StandsOnThePadUntilItIsPaidThenLeaves) {
    Battlefield field = Field(Vec3(4, 0, -5));
    field.carried = 30;
    // The hero is already at the pad's position. The id stays 9 through the price changes below,
    // so the later decisions concern the same pad.
    field.pads.push_back({.position = Vec3(4, 0, -5), .remaining = 10, .open = true, .id = 9});
    Tactics::Plan plan = Decide(field);
    EXPECT_EQ(plan.intent, Intent::Pay);
    EXPECT_TRUE(plan.stand) << "on the pad: release the stick so the backpack pays";

    // Five units have moved from the load to the pad: 30 to 25 carried, 10 to 5 owed.
    field.carried = 25;
    field.pads[0].remaining = 5;
    EXPECT_EQ(Decide(field).intent, Intent::Pay) << "still paying";

    // Paid: the price went up; the hero carries on with what it has only when it covers the next price.
    field.carried = 20;
    field.pads[0].remaining = 15;
    plan = Decide(field);
    EXPECT_EQ(plan.intent, Intent::Pay) << "20 covers the next price of 15";
    field.carried = 4;
    field.pads[0].remaining = 30;
    EXPECT_NE(Decide(field).intent, Intent::Pay);
}

TEST_F(TacticsTest, GuardPointFacesTheZombieNearestTheHouseAndIsReproducible) {
    // Distances from the house are 25 and 30, so the zombie at +z should win although the other is
    // also coming.
    const Battlefield field = Field(Vec3(0, 0, 0), {Vec3(0, 0, 25), Vec3(-30, 0, 0)});
    const Tactics::Plan plan = Decide(field);
    ASSERT_EQ(plan.intent, Intent::Guard);
    EXPECT_GT(plan.goal.z, 3.0f) << "toward the zombie at +z, the nearer to the house";
    EXPECT_LE(Battlefield::Flat(plan.goal, field.home), settings.homeRadius + 1e-3f);

    // Seed 7 matches the fixture's generator, and the plan above was its first decision. Another
    // Decide() before it could advance that generator and make the two goals differ.
    RandomService again{7};
    Tactics other(settings);
    const Tactics::Plan replay = other.Decide(field, again);
    EXPECT_EQ(replay.goal, plan.goal) << "the same seed draws the same guard point";
}

TEST_F(TacticsTest, NothingToDoWithoutAHeroOrOnceItIsDown) {
    Battlefield none;
    EXPECT_EQ(Decide(none).intent, Intent::Idle);
    // The same three zombies that force a retreat in the table above, so being down must outrank
    // danger.
    Battlefield down = Field(Vec3(0, 0, -5), {Vec3(1, 0, -5), Vec3(-1, 0, -5), Vec3(0, 0, -6)});
    down.heroOut = true;
    EXPECT_EQ(Decide(down).intent, Intent::Idle);
}

} // namespace
} // namespace holdout
