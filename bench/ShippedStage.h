#pragma once

#include <array>
#include <memory>
#include <stdexcept>

#include "app/GameComposition.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "game/base/EnemyType.h"
#include "game/flow/GameController.h"
#include "game/flow/SpawnersHandler.h"
#include "game/flow/StartMenu.h"

namespace holdout::bench {

constexpr float Frame = 1.0f / 60.0f;
constexpr int FirstStage = 2;

// The shipped first stage, composed as the program composes it and started as if the player had
// tapped; with `ensureHero`, a hero from its template when the scene has none.
struct ShippedStage {
    GameComposition game;
    Engine engine{EngineConfig{.seed = 5}};

    explicit ShippedStage(bool ensureHero = false) {
        const auto errors = game.LoadContent(ResolveContentFolder({}));
        if (!errors.empty()) {
            throw std::runtime_error(FormatContentErrors(errors));
        }
        engine.SetPreferences(std::make_unique<MemoryPreferenceStore>());
        AddStandardSystems(engine, game.settings);
        engine.SetSceneSource(game.content);
        engine.LoadScene(FirstStage);
        Run(0.1f);
        if (ensureHero && Scene().FindWithTag("Player") == nullptr) {
            game.content.FindTemplate("Hero").Instantiate(Scene(), Vec3(0.0f, 0.0f, -5.0f),
                                                          Quat(1.0f, 0.0f, 0.0f, 0.0f));
        }
        if (auto* start = Scene().FindObjectOfType<StartMenu>()) {
            start->OnClick();
        }
        Run(0.1f);
    }
    holdout::Scene& Scene() { return engine.GetActiveScene(); }
    void Run(float seconds) {
        for (float t = 0.0f; t < seconds; t += Frame) {
            engine.Step(Frame);
        }
    }
    int Alive() {
        const auto* controller = Scene().FindObjectOfType<GameController>();
        return controller ? controller->EnemiesCount() : 0;
    }
    int Killed() {
        const auto* controller = Scene().FindObjectOfType<GameController>();
        return controller ? controller->EnemiesKilled() : 0;
    }
    // Live zombies of the wave kinds up to `wanted`, then past every enabling delay: all of them walking.
    void FillWithZombies(SpawnersHandler& spawners, int wanted) {
        const std::array kinds{EnemyType::SlowZombie, EnemyType::FastZombie, EnemyType::CreepZombie,
                               EnemyType::FatZombie, EnemyType::TYPE2SlowZombie};
        for (int i = 0; Alive() + i < wanted; ++i) {
            spawners.InstantiateByType(kinds[static_cast<std::size_t>(i) % kinds.size()], Vec3(0.0f));
        }
        Run(2.0f);
    }
};

} // namespace holdout::bench
