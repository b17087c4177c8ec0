#pragma once

#include <functional>
#include <string>

#include "engine/content/AssetRef.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "game/base/EnemyType.h"

namespace holdout {

class Behaviour;
class GameController;
class GameObject;
class IBackpack;
class IBoss;
class IGameplaySaveSystem;
class SignalBus;
class SpawnersHandler;
class StageRecords;
class Transform;
class WaveAdOffers;
class WaveAnalytics;
class WaveClocks;
struct Wave;

// The classic script of a stage's Wave, step by step: it spawns each sub-wave, closes a wave once the
// field is clear, saves the snapshot at every sub-wave and wakes the boss after the last one. It keeps
// the wave counters the player sees. It runs as a routine of its owner, which stops it with the stage.
class ClassicWaveScript {
public:
    // What the script plays with, as the director found it.
    struct Stage {
        AssetRef<Wave> wave;
        Ref<SpawnersHandler> spawnersHandler;
        Ref<Transform> enemiesTarget;
        Ref<IBoss> boss;
        Ref<GameObject> bossObject;
        Ref<SignalBus> signalBus;
        Ref<GameController> gameController;
        Ref<IGameplaySaveSystem> gameplaySaveSystem;
        Ref<IBackpack> resourcesController;
    };
    ClassicWaveScript(Behaviour& owner, WaveClocks& clocks, WaveAdOffers& adOffers, WaveAnalytics& analytics,
                      StageRecords& records, std::function<bool()> isPaused);

    // The first stage teaches the game: no interstitial closes any of its waves up to
    // `interstitialFreeWavesInFirstStage`. The end of wave `rateUsWave` asks for a rating, once per player.
    void SetRules(int interstitialFreeWavesInFirstStage, int rateUsWave);
    // Climbing zombies appear this far from the target along x and z, on a random side.
    void SetClimberOffsets(float min, float max);

    // Where the script starts: the wave number shown (0 reads as 1) and the sub-wave to start from.
    void SetInitialWave(int viewWaveID, int internalWaveID);
    // Each sub-wave that waits for the field to clear closes one wave, and the boss is the last. A
    // script without sub-waves has none at all.
    int CalculateWavesCount(const Wave* wave);
    Routine Run(Stage stage);

    int ViewWaveID() const { return _viewWaveID; }
    int InternalWaveID() const { return _internalWaveID; }
    int TotalWavesCount() const { return _totalWavesCount; }
    // "shown/total".
    std::string WavesText() const;

private:
    Routine WaitWhilePaused(float step);
    Routine WaitUntilFieldIsClear();
    void SaveProgress(int levelID, int subWave);
    void SpawnEnemy(EnemyType type);
    Vec3 ClimberPosition();
    void FireUpdateWave();
    void ActivateBoss();

    Behaviour& _owner;
    WaveClocks& _clocks;
    WaveAdOffers& _adOffers;
    WaveAnalytics& _analytics;
    StageRecords& _records;
    std::function<bool()> _isPaused;

    int _interstitialFreeWavesInFirstStage = 0;
    int _rateUsWave = 0;
    float _climberOffsetMin = 0.0f;
    float _climberOffsetMax = 0.0f;

    Stage _stage;
    int _totalWavesCount = 0;
    int _viewWaveID = 1;
    int _internalWaveID = 0;
};

} // namespace holdout
