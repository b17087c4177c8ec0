#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "game/allies/ConstructableObject.h"
#include "game/allies/ConstructableObjectsHandler.h"
#include "game/allies/House.h"
#include "game/base/signals/EconomySignals.h"
#include "game/enemies/Enemy.h"
#include "game/flow/GameController.h"
#include "game/flow/SpawnersHandler.h"
#include "game/flow/WavesHandler.h"
#include "tests/game/flow/FlowTestSupport.h"

namespace holdout::flowtest {

// A stage scene of the shipped game, loaded and woken, not yet started. Long scenarios play in frames of
// a twentieth of a second: the physics still ticks at its own fixed step, and the debug build stays quick.
class StageLaunch {
public:
    static constexpr float CoarseFrame = 1.0f / 20.0f;

    StageLaunch(ShippedGame& game, int buildIndex, std::uint64_t seed = 1)
        : launch(game.composition.content, saves, seed) {
        launch.engine.LoadScene(buildIndex);
        launch.Frames(2);
    }

    // The fence line as the constructor leaves it: every defence at full health.
    void BuildDefences() {
        for (ConstructableObject* defence : Defences()) {
            launch.Bus().Fire(UpdateUnitHealth{.Health = 1.0f, .ObjIndex = defence->ObjIndex()});
        }
        launch.Frames(1);
    }
    // The player taps the start overlay.
    void Start() { launch.Tap({270.0f, 480.0f}); }

    bool RunUntil(const std::function<bool()>& done, float maxSeconds) {
        return launch.RunUntil(done, maxSeconds, CoarseFrame);
    }
    void RunFor(float seconds) { launch.RunFor(seconds, CoarseFrame); }

    Scene& ActiveScene() { return launch.ActiveScene(); }
    GameController& Controller() { return *Found<GameController>(); }
    WavesHandler& Waves() { return *Found<WavesHandler>(); }
    SpawnersHandler& Spawners() { return *Found<SpawnersHandler>(); }
    ConstructableObjectsHandler& DefenceHandler() { return *Found<ConstructableObjectsHandler>(); }
    House& TheHouse() { return *Found<House>(); }

    std::vector<ConstructableObject*> Defences() {
        std::vector<ConstructableObject*> all;
        for (const Ref<ConstructableObject>& defence : DefenceHandler().ReturnConstructableObjects()) {
            all.push_back(defence.Get());
        }
        return all;
    }
    std::vector<ConstructableObject*> Fences() {
        std::vector<ConstructableObject*> fences;
        for (ConstructableObject* defence : Defences()) {
            if (defence->Type() == ConstructableObjectType::Fence) {
                fences.push_back(defence);
            }
        }
        return fences;
    }

    // Zombies that are alive now, the ones the spawn points made (climbers have no spawn point).
    std::vector<Enemy*> LiveZombies() {
        std::vector<Enemy*> live;
        for (Enemy* enemy : ActiveScene().FindObjectsOfType<Enemy>()) {
            if (!enemy->Died() && enemy->Spawner() != nullptr) {
                live.push_back(enemy);
            }
        }
        return live;
    }
    std::map<EnemyType, int> LiveZombiesByKind() {
        std::map<EnemyType, int> kinds;
        for (Enemy* enemy : LiveZombies()) {
            ++kinds[enemy->GetEnemyType()];
        }
        return kinds;
    }
    // There is no hero yet: the test shoots every living enemy dead.
    int KillEveryone() {
        int killed = 0;
        for (Enemy* enemy : ActiveScene().FindObjectsOfType<Enemy>()) {
            if (!enemy->Died()) {
                enemy->TakeDamage(enemy->Health() + 1);
                ++killed;
            }
        }
        return killed;
    }

    template <typename T> T* Found() {
        T* found = ActiveScene().FindObjectOfType<T>();
        if (found == nullptr) {
            throw std::runtime_error(std::string("the stage has no ") + typeid(T).name());
        }
        return found;
    }

    MemoryPreferenceStore saves;
    Launch launch;
};

} // namespace holdout::flowtest
