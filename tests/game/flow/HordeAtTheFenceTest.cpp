#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/content/ContentDefinitions.h"
#include "engine/content/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/game/flow/StageTestSupport.h"

namespace holdout::flowtest {
namespace {

constexpr int FirstStage = 2;

float Flat(Vec3 a, Vec3 b) {
    return glm::length(Vec2(a.x - b.x, a.z - b.z));
}

// Zombies do not push each other in the physics (their layer ignores itself; the crowd keeps them apart),
// while everything they fight or are fought with still meets them.
TEST(HordeAtTheFence, ZombiesShareALayerThatIgnoresItselfAndMeetsWhatTheyFight) {
    ShippedGame game;
    StageLaunch stage{game, FirstStage, 3};
    auto* physics = stage.launch.engine.GetSystem<PhysicsWorld>();
    ASSERT_NE(physics, nullptr);
    const int enemy = physics->Settings().LayerNamed("Enemy");
    ASSERT_GE(enemy, 0) << "content/settings/physics.json names the zombies' layer";
    EXPECT_FALSE(physics->LayersCollide(enemy, enemy));

    constexpr std::array Kinds{EnemyType::SlowZombie,      EnemyType::FastZombie,     EnemyType::FatZombie,
                               EnemyType::CollosalZombie,  EnemyType::CreepZombie,    EnemyType::TYPE2SlowZombie,
                               EnemyType::TYPE2FastZombie, EnemyType::TYPE2FatZombie, EnemyType::TYPE2CollosalZombie,
                               EnemyType::TYPE2CreepZombie};
    for (EnemyType kind : Kinds) {
        const std::string name(EnumToName(kind));
        const TemplateRef zombie = game.composition.content.FindTemplate(name);
        ASSERT_TRUE(zombie) << name;
        EXPECT_EQ(zombie.Definition()->root.layer, enemy) << name;
    }
    // What they strike and walk into, the hero, and the projectiles that hit them.
    std::vector<GameObject*> fought{&stage.TheHouse().GetGameObject()};
    for (ConstructableObject* defence : stage.Defences()) {
        fought.push_back(&defence->GetGameObject());
    }
    if (GameObject* hero = stage.ActiveScene().FindWithTag("Player")) {
        fought.push_back(hero);
    }
    int colliders = 0;
    for (GameObject* object : fought) {
        for (const Collider* collider : object->GetComponentsInChildren<Collider>(true)) {
            ++colliders;
            EXPECT_TRUE(physics->LayersCollide(enemy, collider->GetGameObject().Layer()))
                << collider->GetGameObject().Name() << " of " << object->Name();
        }
    }
    EXPECT_GT(colliders, 0);
    const TemplateRef bullet = game.composition.content.FindTemplate("Bullet");
    ASSERT_TRUE(bullet);
    EXPECT_TRUE(physics->LayersCollide(enemy, bullet.Definition()->root.layer));
}

// A packed horde walks into the built fence line and wears it down: nobody slips through a standing
// fence, and although zombies no longer shove each other in the physics they do not merge into one spot.
TEST(HordeAtTheFence, APackedHordeStrikesTheFencesWithoutPassingOrMerging) {
    ShippedGame game;
    StageLaunch stage{game, FirstStage, 7};
    stage.BuildDefences();
    // Nobody defends the line here: the hero, if the stage has one, stays out of the fight.
    if (GameObject* hero = stage.ActiveScene().FindWithTag("Player")) {
        hero->SetActive(false);
    }
    stage.Start();
    // The first wave and a crowd on top, all from the stage's spawn points.
    constexpr int Extra = 40;
    for (int i = 0; i < Extra; ++i) {
        stage.Spawners().InstantiateByType(i % 2 == 0 ? EnemyType::SlowZombie : EnemyType::FastZombie, Vec3(0.0f));
    }
    const std::vector<ConstructableObject*> fences = stage.Fences();
    ASSERT_FALSE(fences.empty());
    const Vec3 house = stage.TheHouse().Position();
    float ring = 1e9f;
    for (const ConstructableObject* fence : fences) {
        ring = std::min(ring, Flat(fence->Position(), house));
    }
    const auto lineIntact = [&] {
        return std::all_of(fences.begin(), fences.end(), [](const ConstructableObject* f) { return f->Constructed(); });
    };
    const auto worn = [&] {
        return std::count_if(fences.begin(), fences.end(),
                             [](const ConstructableObject* f) { return f->Health() < 1.0f; });
    };

    float closestToHouse = 1e9f;
    float closestPair = 1e9f;
    int packedFrames = 0;
    const bool struck = stage.RunUntil(
        [&] {
            const std::vector<Enemy*> live = stage.LiveZombies();
            if (lineIntact()) {
                for (const Enemy* zombie : live) {
                    closestToHouse = std::min(closestToHouse, Flat(zombie->GetTransform().Position(), house));
                }
            }
            // Spacing counts once they stand at the line, where the crowd presses hardest.
            std::vector<Vec3> atLine;
            for (const Enemy* zombie : live) {
                const Vec3 at = zombie->GetTransform().Position();
                if (Flat(at, house) < ring + 3.0f) {
                    atLine.push_back(at);
                }
            }
            packedFrames += atLine.size() >= 10 ? 1 : 0;
            for (size_t i = 0; i < atLine.size(); ++i) {
                for (size_t j = i + 1; j < atLine.size(); ++j) {
                    closestPair = std::min(closestPair, Flat(atLine[i], atLine[j]));
                }
            }
            return worn() >= 3 && packedFrames > 100;
        },
        120.0f);
    ASSERT_TRUE(struck) << worn() << " fences worn, " << packedFrames << " frames with ten or more at the line";
    EXPECT_GT(closestToHouse, ring - 1.0f) << "a zombie got inside the standing fence line";
    EXPECT_GT(closestPair, 0.4f) << "two zombies at the line stood inside each other";
}

} // namespace
} // namespace holdout::flowtest
