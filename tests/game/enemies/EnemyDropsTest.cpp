/*
 * Kills zombies and counts or measures what they leave behind: health pickups, jetons and
 * resources. The chance tests kill a whole crowd with one tuning through KillMany and compare the
 * number of pickups with an exact figure or a range, since single drops are random. The placement
 * test kills one zombie and looks at the positions at once, before anything can move.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/base/PrefsKeys.h"
#include "tests/game/enemies/EnemyTestSupport.h"

namespace holdout::enemytest {
namespace {

using EnemyDropsPlacementTest = ArenaFixture;

// Kills `count` fresh zombies of one tuning, all at once.
void KillMany(ArenaFixture& arena, int count, const TestZombie::Tuning& tuning) {
    std::vector<TestZombie*> zombies;
    for (int i = 0; i < count; ++i) {
        // Twenty to a row, 2 units apart: number 19 stands at (18, -20) and number 20 starts the
        // next row at (-20, -18), so none of them overlap.
        const float x = static_cast<float>(i % 20) * 2.0f - 20.0f;
        const float z = static_cast<float>(i / 20) * 2.0f - 20.0f;
        zombies.push_back(&arena.Zombie(Vec3(x, 0.0f, z), tuning, 0.0f));
        zombies.back()->ReEnable(1.0f);
    }
    // Lets all of them come alive first, because damage to a dormant zombie is ignored.
    arena.Frames(2);
    for (TestZombie* zombie : zombies) {
        zombie->TakeDamage(1000);
    }
    arena.Frames(1);
}

struct HealthDropCase {
    const char* name;
    int procent;
    int expectedOf40; // -1: some but not all
};

class HealthDropTest : public ArenaFixture, public ::testing::WithParamInterface<HealthDropCase> {};

// At 100 the chance is one in 1 and at 99 it is one in 2. At 0 no drop at all is expected, not one
// in 101. With 40 kills at one in 2, getting none or all is practically impossible, so the loose
// row is stable.
TEST_P(HealthDropTest, DropsAHealthPickupOneTimeIn101MinusTheProcent) {
    const HealthDropCase& c = GetParam();
    KillMany(*this, 40, {.healthDropProcent = c.procent});
    const int dropped = Pickups("HealthPickup");
    if (c.expectedOf40 >= 0) {
        EXPECT_EQ(dropped, c.expectedOf40);
    } else {
        EXPECT_GT(dropped, 0);
        EXPECT_LT(dropped, 40);
    }
}

INSTANTIATE_TEST_SUITE_P(Procents, HealthDropTest,
                         ::testing::Values(HealthDropCase{"Always", 100, 40}, HealthDropCase{"Never", 0, 0},
                                           HealthDropCase{"OneInTwo", 100 - 1, -1}),
                         [](const auto& row) { return std::string(row.param.name); });

// The shares are fractions of the kills that dropped jetons, and both limits are inclusive.
struct JetonCase {
    const char* name;
    bool extremeMode;
    int procent;
    float lowShare;
    float highShare;
};

class JetonDropTest : public ArenaFixture, public ::testing::WithParamInterface<JetonCase> {};

TEST_P(JetonDropTest, DropsJetonsWithTheirChanceTripledInExtremeMode) {
    const JetonCase& c = GetParam();
    // Written before any zombie is made, so the mode already holds when they spawn and when they
    // die.
    PrefsKeys::SetInt(engine.GetPreferences(), PrefsKeys::ExtremeMode, c.extremeMode ? 1 : 0);
    constexpr int Kills = 200;
    KillMany(*this, Kills, {.jetonsOnDeath = 2, .jetonDropProcent = c.procent});
    // A kill that drops gives two jetons, so the count is halved first: 96 jetons come from 48
    // kills, a share of 0.24.
    const float share = static_cast<float>(Pickups("Jeton")) / 2.0f / static_cast<float>(Kills);
    EXPECT_GE(share, c.lowShare);
    EXPECT_LE(share, c.highShare);
}

// Tripling turns 20 into 60, and 40 into 120, which is past 100 and so drops every time; 0 stays
// 0. The range for Normal20 allows 24 to 56 of the 200 kills.
INSTANTIATE_TEST_SUITE_P(Chances, JetonDropTest,
                         ::testing::Values(JetonCase{"Normal20", false, 20, 0.12f, 0.28f},
                                           JetonCase{"Extreme20Is60", true, 20, 0.5f, 0.7f},
                                           JetonCase{"Extreme40IsAlways", true, 40, 1.0f, 1.0f},
                                           JetonCase{"Extreme0IsNever", true, 0, 0.0f, 0.0f},
                                           JetonCase{"Normal100IsAlways", false, 100, 1.0f, 1.0f}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(EnemyDropsPlacementTest, ResourcesLieAroundTheBodyAndJetonsFlyUp) {
    ArenaFixture& arena = *this;
    TestZombie& zombie = arena.LiveZombie(Vec3(6.0f, 0.0f, -4.0f),
                                          {.resourcesOnDeath = 4, .jetonsOnDeath = 1, .jetonDropProcent = 100}, 0.0f);
    // Waits for the rotation lock, so that finding no constraints at the end proves the drop
    // released them.
    arena.Run(0.6f);
    ASSERT_EQ(zombie.GetGameObject().GetComponent<RigidBody>()->Constraints(), RigidbodyConstraints::FreezeRotation)
        << "turning is locked shortly after coming alive";
    const Vec3 at = zombie.GetTransform().Position();
    zombie.TakeDamage(1000);
    int resources = 0;
    // No frame runs after the kill, so the bodies are still where the drop put them.
    for (RigidBody* body : arena.ActiveScene().FindObjectsOfType<RigidBody>()) {
        const std::string& name = body->GetGameObject().Name();
        const Vec3 p = body->GetTransform().Position();
        if (name.rfind("Resource", 0) == 0) {
            ++resources;
            EXPECT_LE(std::abs(p.x - at.x), 0.5f);
            EXPECT_LE(std::abs(p.z - at.z), 0.5f);
            EXPECT_NEAR(p.y, at.y, 1e-4f);
        } else if (name.rfind("Jeton", 0) == 0) {
            EXPECT_NEAR(p.y, at.y + 1.0f, 1e-4f);
        }
    }
    EXPECT_EQ(resources, 4);
    EXPECT_EQ(zombie.GetGameObject().GetComponent<RigidBody>()->Constraints(), RigidbodyConstraints::None)
        << "a drop frees the body";
}

} // namespace
} // namespace holdout::enemytest
