#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavObstacle.h"
#include "engine/nav/NavigationWorld.h"
#include "engine/physics/Collider.h"
#include "engine/platform/EventReportingSdkStandIn.h"
#include "framework/di/MonoDI.h"
#include "game/base/signals/CombatSignals.h"
#include "game/flow/Wave.h"
#include "tests/game/flow/StageTestSupport.h"

namespace holdout::flowtest {
namespace {

constexpr int FirstStage = 2;

// Hears what the stage announces; the test keeps what it hears.
class SignalProbe final : public Behaviour {};

float Flat(Vec3 a, Vec3 b) {
    return glm::length(Vec2(a.x - b.x, a.z - b.z));
}

// One wave of the script: the kinds and counts its sub-waves spawn, up to the one that waits for the field.
using WaveKinds = std::map<EnemyType, int>;
std::vector<WaveKinds> WavesOf(const Wave& script) {
    std::vector<WaveKinds> waves(1);
    for (const WaveStage& stage : script.subWave) {
        waves.back()[stage.type] += stage.count;
        if (stage.waitBeforeAllZombiesDie) {
            waves.emplace_back();
        }
    }
    if (waves.back().empty()) {
        waves.pop_back();
    }
    return waves;
}
int Total(const WaveKinds& kinds) {
    int total = 0;
    for (const auto& [kind, count] : kinds) {
        total += count;
    }
    return total;
}

class FirstStageScenario : public ::testing::Test {
protected:
    FirstStageScenario() {
        auto& probe = stage.ActiveScene().CreateGameObject("SignalProbe").AddComponent<SignalProbe>();
        stage.launch.Bus().Sub<ActivateRevievCanvas>(probe, [this](ActivateRevievCanvas) { ++reviveOffers; });
        stage.BuildDefences();
    }

    const Wave& Script() {
        const auto stages = stage.Controller().ReturnStages();
        return *stages.at(0).Wave.Get();
    }
    // Level events the analytics back-end sent, as (event, level number, result).
    std::vector<std::string> LevelEvents() {
        std::vector<std::string> events;
        for (const auto& line : stage.launch.engine.GetSystem<EventReportingSdkStandIn>()->Sent()) {
            const std::string name = line.at("event").get<std::string>();
            if (name != "level_start" && name != "level_finish") {
                continue;
            }
            const auto& parameters = line.at("parameters");
            std::string text = fmt::format("{} {}", name, parameters.at("level_number").dump());
            if (parameters.contains("result")) {
                text = fmt::format("{} {}", text, parameters.at("result").get<std::string>());
            }
            events.push_back(std::move(text));
        }
        return events;
    }
    // Plays on until `done`, answering the screens that come up between waves (the rating prompt, the
    // bonus after an interstitial) as a player who wants to go on would.
    bool RunUntilDismissingScreens(const std::function<bool()>& done, float maxSeconds) {
        constexpr float Slice = 0.5f;
        for (float waited = 0.0f; waited < maxSeconds; waited += Slice) {
            if (stage.RunUntil(done, Slice)) {
                return true;
            }
            stage.launch.Press("EndScreens/RateUs/NoThanksButton");
            stage.launch.Press("EndScreens/RewardAfterInter/ClaimButton");
        }
        return false;
    }
    // Brings zombies of the first wave to life and lets them make their first choice of target.
    void FirstZombiesChoose() {
        ASSERT_TRUE(stage.RunUntil([&] { return stage.LiveZombies().size() >= 3; }, 30.0f));
        stage.RunFor(Enemy::TargetPassSeconds + 0.2f);
    }

    ShippedGame game;
    StageLaunch stage{game, FirstStage, 11};
    int reviveOffers = 0;
};

TEST_F(FirstStageScenario, TheStageHasWhatItsScriptNeeds) {
    const std::vector<WaveKinds> waves = WavesOf(Script());
    ASSERT_GE(waves.size(), 4u) << "at least four waves before the boss";
    std::set<EnemyType> kinds;
    for (const WaveKinds& wave : waves) {
        for (const auto& [kind, count] : wave) {
            kinds.insert(kind);
            EXPECT_TRUE(stage.Spawners().ReturnEnemyByType(kind)) << "no template for kind " << static_cast<int>(kind);
        }
    }
    EXPECT_GE(kinds.size(), 5u) << "the waves mix at least five kinds of zombie";
    EXPECT_GE(stage.Spawners().Spawners().size(), 4u);
    EXPECT_EQ(stage.Waves().TotalWavesCount(), static_cast<int>(waves.size()) + 1) << "the boss is the last wave";
    for (ConstructableObject* defence : stage.Defences()) {
        EXPECT_TRUE(defence->Constructed()) << defence->GetGameObject().Name() << " starts built";
    }
    EXPECT_TRUE(stage.DefenceHandler().FenceConstructed());
    const std::vector<ConstructableObject*> defences = stage.Defences();
    EXPECT_GE(std::count_if(defences.begin(), defences.end(),
                            [](const ConstructableObject* d) { return d->Type() == ConstructableObjectType::Tower; }),
              2);
}

// A stage's system object is written out in its scene (it carries the stage's own services and their
// references into the scene), so it must keep up with the System template every other scene uses.
TEST(StageSystemObject, CarriesEveryServiceOfTheSystemTemplate) {
    ShippedGame game;
    MemoryPreferenceStore saves;
    const auto servicesOf = [&](int index) {
        Launch launch(game.composition.content, saves);
        launch.engine.LoadScene(index);
        launch.Frames(1);
        std::multiset<std::string> types;
        GameObject& system = MonoDI::Instance(launch.ActiveScene())->GetGameObject();
        for (const Behaviour* service : system.GetComponents<Behaviour>()) {
            types.insert(typeid(*service).name());
        }
        return types;
    };
    constexpr int MainMenu = 1;
    const std::multiset<std::string> menu = servicesOf(MainMenu);
    for (int stageIndex = FirstStage; stageIndex < game.composition.content.SceneCount(); ++stageIndex) {
        SCOPED_TRACE(game.composition.content.SceneName(stageIndex));
        const std::multiset<std::string> stageServices = servicesOf(stageIndex);
        for (const std::string& type : menu) {
            EXPECT_EQ(stageServices.count(type), menu.count(type)) << type;
        }
        EXPECT_EQ(stageServices.count(typeid(GameController).name()), 1u);
        EXPECT_EQ(stageServices.count(typeid(WavesHandler).name()), 1u);
    }
}

// The whole script but the boss: each wave spawns exactly its sub-waves' kinds and counts, the next wave
// waits for the field to clear, and every wave is reported started and won under its overall number.
TEST_F(FirstStageScenario, WavesSpawnAsScriptedAndEachWaitsForTheFieldToClear) {
    const std::vector<WaveKinds> waves = WavesOf(Script());
    stage.Start();
    int spawnedBefore = 0;
    for (std::size_t w = 0; w < waves.size(); ++w) {
        SCOPED_TRACE("wave " + std::to_string(w + 1));
        const int expected = Total(waves[w]);
        ASSERT_TRUE(stage.RunUntil([&] { return static_cast<int>(stage.LiveZombies().size()) == expected; }, 120.0f))
            << "live " << stage.LiveZombies().size() << " of " << expected;
        EXPECT_EQ(stage.Spawners().SpawnedCount(), spawnedBefore + expected);
        EXPECT_EQ(stage.LiveZombiesByKind(), waves[w]);
        EXPECT_EQ(stage.Waves().ViewWaveID(), static_cast<int>(w) + 1);
        EXPECT_EQ(stage.Controller().EnemiesCount(), expected);

        // The field stays closed while anyone lives.
        stage.RunFor(3.0f);
        EXPECT_EQ(stage.Waves().ViewWaveID(), static_cast<int>(w) + 1);
        EXPECT_EQ(stage.Spawners().SpawnedCount(), spawnedBefore + expected) << "nothing more until the field clears";

        const int killedBefore = stage.Controller().EnemiesKilled();
        stage.KillEveryone();
        EXPECT_EQ(stage.Controller().EnemiesCount(), 0);
        EXPECT_EQ(stage.Controller().EnemiesKilled(), killedBefore + expected);
        ASSERT_TRUE(
            RunUntilDismissingScreens([&] { return stage.Waves().ViewWaveID() == static_cast<int>(w) + 2; }, 60.0f));
        spawnedBefore += expected;
    }

    std::vector<std::string> expected;
    for (std::size_t w = 1; w <= waves.size(); ++w) {
        expected.push_back("level_start " + std::to_string(w));
        expected.push_back("level_finish " + std::to_string(w) + " win");
    }
    // The field is clear after the last wave: the boss wave starts.
    ASSERT_TRUE(RunUntilDismissingScreens([&] { return LevelEvents().size() > expected.size(); }, 10.0f));
    expected.push_back("level_start " + std::to_string(waves.size() + 1));
    EXPECT_EQ(LevelEvents(), expected);
    EXPECT_EQ(reviveOffers, 0);
}

// While the fence line stands every zombie heads for a fence near it; once enough fences are broken the
// ones with nothing else in sight head for the house.
TEST_F(FirstStageScenario, ZombiesGoForTheFencesWhileTheLineStandsAndForTheHouseAfter) {
    stage.Start();
    FirstZombiesChoose();
    const std::vector<ConstructableObject*> fences = stage.Fences();
    for (Enemy* zombie : stage.LiveZombies()) {
        const Vec3 destination = zombie->GetGameObject().GetComponent<NavAgent>()->Destination();
        const Vec3 at = zombie->GetTransform().Position();
        float nearest = 1e9f;
        const ConstructableObject* chosen = nullptr;
        for (const ConstructableObject* fence : fences) {
            nearest = std::min(nearest, Flat(fence->Position(), at));
            if (Flat(fence->Position(), destination) < 0.01f) {
                chosen = fence;
            }
        }
        ASSERT_NE(chosen, nullptr) << zombie->GetGameObject().Name() << " does not head for a fence";
        // It has walked on since it chose.
        EXPECT_LT(Flat(chosen->Position(), at), nearest + 3.0f) << "a fence near it";
    }

    // Break fences until the line counts as down.
    for (ConstructableObject* fence : fences) {
        if (!stage.DefenceHandler().FenceConstructed()) {
            break;
        }
        fence->TakeDamage(fence->MaxHealth());
    }
    ASSERT_FALSE(stage.DefenceHandler().FenceConstructed());

    // Fresh zombies at the spawn points, far from every defence, make their first choice.
    const std::vector<Enemy*> before = stage.LiveZombies();
    constexpr int Fresh = 4;
    for (int i = 0; i < Fresh; ++i) {
        stage.Spawners().InstantiateByType(EnemyType::SlowZombie, 1.0f);
    }
    ASSERT_TRUE(stage.RunUntil([&] { return stage.LiveZombies().size() == before.size() + Fresh; }, 5.0f));
    stage.RunFor(0.2f);
    const Vec3 house = stage.TheHouse().Position();
    int checked = 0;
    for (Enemy* zombie : stage.LiveZombies()) {
        if (std::find(before.begin(), before.end(), zombie) != before.end()) {
            continue;
        }
        ++checked;
        EXPECT_LT(Flat(zombie->GetGameObject().GetComponent<NavAgent>()->Destination(), house), 0.01f)
            << zombie->GetGameObject().Name() << " at " << Flat(zombie->GetTransform().Position(), house)
            << " from the house";
    }
    EXPECT_EQ(checked, Fresh);
    // The ones already at the line choose what they see by priority; the fences are the lowest.
    for (Enemy* zombie : before) {
        const Vec3 destination = zombie->GetGameObject().GetComponent<NavAgent>()->Destination();
        const bool atFence = std::any_of(fences.begin(), fences.end(), [&](const ConstructableObject* fence) {
            return Flat(fence->Position(), destination) < 0.01f;
        });
        if (Flat(destination, house) >= 0.01f && atFence) {
            const float toHouse = Flat(zombie->GetTransform().Position(), house) - 3.0f;
            EXPECT_GT(toHouse, 9.0f) << "a zombie that can see the house prefers it to a fence";
        }
    }
}

// A fence worn down shows each of its looks in turn, and once broken lets path finding through where it
// stood; built again, it blocks once more.
TEST_F(FirstStageScenario, ABrokenFenceLetsPathsThroughAndABuiltOneBlocksThem) {
    ConstructableObject& fence = *stage.Fences().front();
    auto* world = stage.launch.engine.GetSystem<NavigationWorld>();
    ASSERT_TRUE(world->EnsureNavMesh());
    const Vec3 spot = fence.Position();
    const auto walkable = [&] {
        stage.launch.Frames(2);
        const auto point = world->SamplePosition(spot);
        return point && Flat(*point, spot) < 0.05f;
    };
    ASSERT_TRUE(fence.Constructed());
    EXPECT_FALSE(walkable()) << "a built fence is cut out of the walkable area";
    const int carvedBuilt = world->CarvedObstacles();

    // Down through the looks, a tenth at a time: at most one look at each step, and the collider and the
    // cut follow whether any look is shown.
    std::vector<GameObject*> looks;
    for (Transform* child : fence.GetTransform().Children()) {
        looks.push_back(&child->GetGameObject());
    }
    std::set<std::string> seen;
    while (fence.Health() > 0.0f) {
        fence.TakeDamage(fence.MaxHealth() * 0.1f);
        int shown = 0;
        for (GameObject* look : looks) {
            if (look->ActiveSelf() && look->Name() != "Foundation") {
                ++shown;
                seen.insert(look->Name());
            }
        }
        EXPECT_LE(shown, 1);
        EXPECT_EQ(fence.GetGameObject().GetComponent<NavObstacle>()->Enabled(), fence.Constructed());
    }
    EXPECT_GE(seen.size(), 2u) << "the fence changed its look on the way down";
    EXPECT_FALSE(fence.Constructed());
    // It takes max(1, fences x 0.15) fences under 30 % to bring the line down.
    const bool oneIsEnough = static_cast<int>(static_cast<float>(stage.Fences().size()) * 0.15f) <= 1;
    EXPECT_EQ(stage.DefenceHandler().FenceConstructed(), !oneIsEnough);
    EXPECT_TRUE(walkable()) << "a broken fence is walked through";
    EXPECT_EQ(world->CarvedObstacles(), carvedBuilt - 1);

    for (int i = 0; i < static_cast<int>(fence.MaxHealth()); ++i) {
        fence.Construct();
    }
    EXPECT_TRUE(fence.Constructed());
    EXPECT_FALSE(walkable());
    EXPECT_TRUE(stage.DefenceHandler().FenceConstructed());
}

// With the fence line down the zombies of the first wave reach the house and wear it down until it falls,
// which opens the revive offer.
TEST_F(FirstStageScenario, TheHouseFallsAndOpensTheReviveOffer) {
    // Nobody defends the house here: the hero, if the stage has one, stays out of the fight.
    if (GameObject* hero = stage.ActiveScene().FindWithTag("Player")) {
        hero->SetActive(false);
    }
    stage.Start();
    FirstZombiesChoose();
    for (ConstructableObject* fence : stage.Fences()) {
        fence->TakeDamage(fence->MaxHealth());
    }
    ASSERT_TRUE(stage.RunUntil([&] { return reviveOffers > 0; }, 240.0f))
        << "house health " << stage.TheHouse().Health() << " of " << stage.TheHouse().MaxHealth();
    EXPECT_LE(stage.TheHouse().Health(), 0.0f);
    EXPECT_GT(stage.Controller().EnemiesCount(), 0) << "the zombies are still there";
}

} // namespace
} // namespace holdout::flowtest
