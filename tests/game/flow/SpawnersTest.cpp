/*
 * Checks how enemies come into a stage: which template a kind resolves to, where a spawn point
 * puts the enemy, when it wakes and when a dead one is reused. The fixture assembles a small stage
 * from JSON text, with one handler over two points, and starts it before each test body. Tests
 * then call a point directly, go through the handler, which picks a point, or fire signals on the
 * stage. Time moves only when a test asks for it, so positions can be compared exactly right after
 * a spawn.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/base/signals/EnemySignals.h"
#include "game/base/signals/FlowSignals.h"
#include "game/base/signals/OwnedSignals.h"
#include "game/enemies/Enemy.h"
#include "game/flow/EnemySpawner.h"
#include "game/flow/GameController.h"
#include "game/flow/SpawnersHandler.h"
#include "game/ui/FinishLevelHandler.h"
#include "tests/game/economy/EconomyTestSupport.h"
#include "tests/game/flow/StageFlowSupport.h"
#include "tests/support/LogCapture.h"

namespace holdout::stagetest {
namespace {

// Walker and OtherWalker share a kind, with Walker first, which is what the first-of-a-kind test
// relies on. Crate has no enemy on it and serves the refusal test.
const std::vector<std::string> Templates = {
    EnemyTemplate("Walker", "SlowZombie"),
    EnemyTemplate("Runner", "FastZombie"),
    EnemyTemplate("OtherWalker", "SlowZombie"),
    R"({"name": "Crate", "object": {"name": "Crate"}})",
};

// With the pickups a killed enemy drops.
std::vector<std::string> StageTemplates() {
    // A copy, because the pickups are appended to it and the shared list must stay as it is.
    std::vector<std::string> all = Templates;
    const std::vector<std::string>& pickups = economytest::PickupTemplates();
    all.insert(all.end(), pickups.begin(), pickups.end());
    return all;
}

// These four repeat the positions written in the JSON below, so a change to one has to be made in
// both places.
const Vec3 PointA(0.0f, 0.0f, 20.0f);
const Vec3 PointB(20.0f, 0.0f, 0.0f);
const Vec3 HousePos(1.0f, 0.0f, 2.0f);
const Vec3 HeroPos(-5.0f, 0.0f, 3.0f);

// Two spawn points A and B under one handler; `extra` adds the house or the hero.
std::string Stage(const std::string& extra, const std::string& prefabs = R"(["Walker", "Runner", "OtherWalker"])") {
    // The pieces join into one comma-separated list of objects, so `extra` has to bring its own
    // leading comma, as House and Hero do. `prefabs` is a complete JSON array.
    return SystemObject(R"({"_resourcePrefab": "Resource", "_jetonPrefab": "Jeton"})") +
           R"(, {"id": "spawners", "name": "Spawners", "components": [
        {"type": "SpawnersHandler", "fields": {"_enemiesPrefabs": )" +
           prefabs + R"(}}], "children": [
            {"name": "A", "position": [0, 0, 20], "components": [{"type": "EnemySpawner"}]},
            {"name": "B", "position": [20, 0, 0], "components": [{"type": "EnemySpawner"}]}]})" +
           extra;
}

const std::string House = R"(, {"name": "House", "position": [1, 0, 2], "components": [
    {"type": "House", "fields": {"_health": 100}}]})";
const std::string Hero = R"(, {"name": "Hero", "tag": "Player", "position": [-5, 0, 3]})";

class SpawnersTest : public ::testing::Test {
protected:
    explicit SpawnersTest(const std::string& extra = House)
        : _content(Stage(extra), StageTemplates()), _stage(_content) {
        _stage.Start();
    }

    SpawnersHandler& Handler() { return _stage.Get<SpawnersHandler>("Spawners"); }
    EnemySpawner& A() { return _stage.Get<EnemySpawner>("Spawners/A"); }
    EnemySpawner& B() { return _stage.Get<EnemySpawner>("Spawners/B"); }
    TemplateRef Template(const char* name) { return _content.Content().FindTemplate(name); }
    int Alive() { return _stage.Get<GameController>("System").EnemiesCount(); }

    // Must stay ahead of `_stage`, which is constructed from it: members are initialised in the
    // order they are declared and destroyed in reverse.
    StageContent _content;
    RunningStage _stage;
};

TEST_F(SpawnersTest, TheFirstTemplateOfAKindIsUsed) {
    struct Case {
        EnemyType type;
        const char* expected;
    };
    // No template is of the FatZombie kind, so the lookup gives a reference with an empty name.
    const Case cases[] = {
        {EnemyType::SlowZombie, "Walker"}, {EnemyType::FastZombie, "Runner"}, {EnemyType::FatZombie, ""}};
    for (const Case& c : cases) {
        EXPECT_EQ(Handler().ReturnEnemyByType(c.type).Name(), c.expected) << EnumToName(c.type);
    }
    EXPECT_TRUE(_stage.Enemies().empty()) << "finding a template's kind makes no enemy";
}

TEST_F(SpawnersTest, APointPlacesItsEnemyAndWakesItATenthOfASecondLater) {
    struct Case {
        Vec3 target;
        Vec3 expected;
        float healthMultiplier;
    };
    // A zero target stands for the point's own position, so the first enemy lands on PointA. Any
    // other target is taken as the place itself.
    const Case cases[] = {{Vec3(0.0f), PointA, 1.0f}, {Vec3(3.0f, 1.0f, -2.0f), Vec3(3.0f, 1.0f, -2.0f), 2.5f}};
    for (const Case& c : cases) {
        Enemy* enemy = A().Spawn(Template("Walker"), c.target, c.healthMultiplier);
        ASSERT_NE(enemy, nullptr);
        EXPECT_EQ(enemy->GetTransform().Position(), c.expected + Vec3(0.0f, EnemySpawner::SpawnHeight, 0.0f));
        EXPECT_EQ(enemy->HousePosition(), HousePos);
        EXPECT_EQ(enemy->Spawner(), &A());
        EXPECT_TRUE(enemy->Died()) << "not alive before its wake-up call";
        // Taken after the spawn, so the one added below comes from the wake-up and not from the
        // spawn.
        const int aliveBefore = Alive();
        _stage.Seconds(0.2f);
        EXPECT_FALSE(enemy->Died());
        // The product is cut to a whole number: a maximum of 101 times 2.5 would give 252.
        EXPECT_EQ(enemy->Health(), static_cast<int>(c.healthMultiplier * static_cast<float>(enemy->MaxHealth())));
        EXPECT_EQ(Alive(), aliveBefore + 1);
    }
}

// Kills a Walker at A, then spawns three times with it parked: the same kind at B, another kind at
// A, and the same kind at A. Only the last may return the same pointer and empty the park.
TEST_F(SpawnersTest, AnEnemyThatDiedAtOnePointIsReusedOnlyByThatPoint) {
    Enemy* first = A().Spawn(Template("Walker"), Vec3(0.0f), 1.0f);
    ASSERT_NE(first, nullptr);
    _stage.Seconds(0.2f);
    first->TakeDamage(first->Health() + 50);
    // The enemy is parked only once its despawn time has run, so the wait goes a little past it.
    _stage.Seconds(Enemy::DespawnSeconds + 0.2f);
    ASSERT_FALSE(first->GetGameObject().ActiveSelf());
    ASSERT_EQ(A().ParkedCount(), 1);

    Enemy* atB = B().Spawn(Template("Walker"), Vec3(0.0f), 1.0f);
    EXPECT_NE(atB, first) << "B makes its own even though A has one of that kind parked";
    Enemy* otherKind = A().Spawn(Template("Runner"), Vec3(0.0f), 1.0f);
    EXPECT_NE(otherKind, first) << "a parked enemy is only reused for its own kind";
    EXPECT_EQ(A().ParkedCount(), 1);

    Enemy* again = A().Spawn(Template("Walker"), Vec3(0.0f), 1.0f);
    EXPECT_EQ(again, first);
    EXPECT_TRUE(first->GetGameObject().ActiveSelf());
    EXPECT_EQ(A().ParkedCount(), 0);
    _stage.Seconds(0.2f);
    EXPECT_FALSE(first->Died()) << "the reused enemy comes back to life";
}

TEST_F(SpawnersTest, AfterTheFinishOnlySignalledAndDepartureSpawnsStillCome) {
    // Both overloads are used before and after the finish, one given a health multiplier and the
    // other a place, so neither can slip past the stop.
    Handler().InstantiateByType(EnemyType::SlowZombie, 1.0f);
    Handler().InstantiateByType(EnemyType::FastZombie, Vec3(0.0f));
    ASSERT_EQ(Handler().SpawnedCount(), 2);

    _stage.Fire(records::FinishLevelHandler::FinishSignal{.IsWin = false});
    Handler().InstantiateByType(EnemyType::SlowZombie, 1.0f);
    Handler().InstantiateByType(EnemyType::FastZombie, Vec3(1.0f, 0.0f, 1.0f));
    EXPECT_EQ(Handler().SpawnedCount(), 2) << "wave and quest spawns stop at once";
    EXPECT_EQ(_stage.Enemies().size(), 2u);

    _stage.Fire(InstantiateEnemy{.Type = EnemyType::FastZombie, .Pos = Vec3(7.0f, 0.0f, 7.0f)});
    EXPECT_EQ(Handler().SpawnedCount(), 3) << "a doll still becomes a zombie";
    EXPECT_EQ(_stage.Enemies().back()->GetTransform().Position(), Vec3(7.0f, EnemySpawner::SpawnHeight, 7.0f));

    _stage.Fire(CallHeli{._enemiesList = {EnemyType::SlowZombie, EnemyType::FastZombie}, ._delay = 1.0f});
    _stage.Seconds(0.9f);
    EXPECT_EQ(Handler().SpawnedCount(), 3);
    // This brings the time since the signal to 3.1 seconds, enough for spawns at about 1, 2 and 3
    // seconds: 3 + 3 = 6. The list names two kinds yet three enemies come, so its length does not
    // limit them.
    _stage.Seconds(2.2f);
    EXPECT_EQ(Handler().SpawnedCount(), 6) << "one departure spawn a second";
    EXPECT_EQ(_stage.Enemies().size(), 6u);
}

TEST_F(SpawnersTest, EverySpawnPicksAPointAtRandom) {
    for (int i = 0; i < 40; ++i) {
        Handler().InstantiateByType(EnemyType::SlowZombie, 1.0f);
    }
    int atA = 0;
    int atB = 0;
    for (Enemy* enemy : _stage.Enemies()) {
        // No time has passed since the spawns, so nobody has walked and taking off the spawn
        // height gives back the exact point.
        const Vec3 at = enemy->GetTransform().Position() - Vec3(0.0f, EnemySpawner::SpawnHeight, 0.0f);
        atA += at == PointA ? 1 : 0;
        atB += at == PointB ? 1 : 0;
    }
    EXPECT_EQ(atA + atB, 40);
    // An even pick gives about 20 each. The low bound leaves room for chance but still catches a
    // handler that sticks to one point.
    EXPECT_GT(atA, 5);
    EXPECT_GT(atB, 5);
    EXPECT_EQ(Handler().SpawnedCount(), 40);
}

TEST_F(SpawnersTest, AKindWithoutATemplateSpawnsNothingAndSaysSo) {
    testing::LogCapture log;
    Handler().InstantiateByType(EnemyType::ThrowerZombie, 1.0f);
    EXPECT_EQ(Handler().SpawnedCount(), 0);
    EXPECT_TRUE(_stage.Enemies().empty());
    EXPECT_TRUE(log.Contains("no template for ThrowerZombie")) << log.Text();

    // Goes straight to the point, since the handler looks templates up by kind and a crate has
    // none.
    EXPECT_EQ(A().Spawn(Template("Crate"), Vec3(0.0f), 1.0f), nullptr);
    EXPECT_TRUE(log.Contains("'Crate' has no Enemy")) << log.Text();
    EXPECT_EQ(_stage.GetScene().Find("Crate"), nullptr) << "nothing is created from a template that is no enemy";
}

// Passes Hero in place of the default House, so the stage has a player but no house.
class SpawnersWithoutHouseTest : public SpawnersTest {
protected:
    SpawnersWithoutHouseTest() : SpawnersTest(Hero) {}
};

TEST_F(SpawnersWithoutHouseTest, EnemiesHeadForTheHero) {
    Enemy* enemy = B().Spawn(Template("Runner"), Vec3(0.0f), 1.0f);
    ASSERT_NE(enemy, nullptr);
    // Without a house, HousePosition holds the place of the object tagged Player.
    EXPECT_EQ(enemy->HousePosition(), HeroPos);
}

// Builds its own stage because the fixture's always has two points. Walker is still listed, so the
// missing point is the only thing that can stop the spawn.
TEST(SpawnersWithoutPoints, SpawnNothing) {
    StageContent content(SystemObject() + R"(, {"name": "Spawners", "components": [
        {"type": "SpawnersHandler", "fields": {"_enemiesPrefabs": ["Walker"]}}]})",
                         Templates);
    RunningStage stage(content);
    stage.Start();
    testing::LogCapture log;
    auto& handler = stage.Get<SpawnersHandler>("Spawners");
    EXPECT_EQ(handler.ReturnSpawner(), nullptr);
    handler.InstantiateByType(EnemyType::SlowZombie, 1.0f);
    EXPECT_EQ(handler.SpawnedCount(), 0);
    EXPECT_TRUE(log.Contains("no EnemySpawner")) << log.Text();
}

} // namespace
} // namespace holdout::stagetest
