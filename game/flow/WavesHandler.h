#pragma once

#include <string>
#include <vector>

#include "engine/content/AssetRef.h"
#include "engine/content/TypeBuilderFwd.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/routine/Routine.h"
#include "framework/di/InjectedMono.h"
#include "game/base/EnemyType.h"
#include "game/base/FinishData.h"
#include "game/base/IWavesHandler.h"
#include "game/base/signals/FlowSignals.h"
#include "game/base/signals/OwnedSignals.h"
#include "game/flow/StartMenu.h"

namespace holdout {

class AdsSystem;
class AnalyticsHandler;
class GameController;
class IBackpack;
class IBoss;
class IGameplaySaveSystem;
class SpawnersHandler;
struct ExtremeSpawnUnit;
struct QuestStageInfo;
struct Wave;
struct WaveStage;

// The game loop of a stage, on the system object of every stage scene. When the player taps to start it
// runs the stage's script: the classic waves of its Wave (ending with the boss), or the timed quest
// phases of its catalogue. It decides what is spawned and when, when a wave is over, when interstitials
// and ad buttons are offered, keeps the wave counters and clocks, saves the mid-stage snapshot at each
// sub-wave, reports stage starts and ends to analytics and keeps the player's best records.
//
// It never ends a stage itself: it reacts to the finish signal by stopping every routine it runs, which
// stops every clock and spawn loop of the script at once.
class WavesHandler : public InjectedMono, public IWavesHandler {
    HOLDOUT_INJECTED(WavesHandler, InjectedMono)

public:
    // Analytics vocabulary of this director.
    static constexpr const char* ClassicMode = "classic";
    static constexpr const char* InterstitialAdType = "interstitial";

    WavesHandler();
    ~WavesHandler() override;

    static void DescribeInjection(InjectionTable<WavesHandler>& t);
    static void Describe(TypeBuilder<WavesHandler>& t);

    // The results summary: waves "shown/total", the stage time as mm:ss, kills and the jetons carried.
    FinishData ReturnFinishData() const override;
    // Chooses the script (extreme, classic or quest) and starts it. Does nothing once started or finished,
    // or when the stage has no catalogue.
    void StartRoutines();
    // The number of waves of the classic script: each sub-wave that waits for the field to clear closes
    // one, and the boss is the last. A script without sub-waves has none at all.
    int CalculateWavesCount();
    // The waves of every earlier stage, as stored when each was played: analytics number waves across stages.
    int CalculateWavesCountInPreviousLevels() const;
    // Keeps the best wave (or, in extreme mode, the best survival time) of this stage.
    void OnFinish();

    int ViewWaveID() const { return _viewWaveID; }
    int InternalWaveID() const { return _internalWaveID; }
    int TotalWavesCount() const { return _totalWavesCount; }
    int TimeFromWaveStarted() const { return _timeFromWaveStarted; }
    int OverallTimeFromLevelStarted() const { return _overallTimeFromLevelStarted; }
    int TimeFromLastInterstitial() const { return _timeFromLastInterstitial; }
    bool IsPaused() const { return _paused; }
    bool IsExtremeMode() const { return _extremeMode; }
    bool IsWaveBased() const { return _waveBased; }
    bool IsStarted() const { return _started; }
    bool IsFinished() const { return _finished; }

protected:
    void OnSyncStart() override;
    void OnSyncAfterStart() override;
    void OnDisable() override;

private:
    // Signals.
    void OnSetInitialWave(SetInitialWave signal);
    void OnStartLevel(StartMenu::OnStartLevel signal);
    void OnFinishLevel(records::FinishLevelHandler::FinishSignal signal);
    void OnBossDefeated(BossDefeated signal);
    void OnTriggerLoseAnalytics(TriggerLoseAnalytics signal);
    void OnPause(Pause signal);

    // Scripts.
    Routine DefaultSpawnRoutine();
    Routine QuestRoutine();
    Routine InstantiateEnemiesFromList(std::vector<ExtremeSpawnUnit> units, float delay);
    void StartExtremeScript();

    // Steps of the classic script.
    Routine WaitWhilePaused(float step);
    Routine WaitUntilFieldIsClear();
    void SpawnClassicEnemy(EnemyType type);
    Vec3 ClimberPosition();
    void OfferAdButton(const WaveStage& stage, bool helicopter);
    // Shows the interstitial of the end of a wave when it is due; `_interstitialPending` holds until it ends.
    void TryShowWaveInterstitial(int firstInterstitialWave);
    void OnWaveInterstitialEnded(bool watched);
    void ActivateBoss();

    // Clocks and delays.
    Routine LevelTimer();
    Routine WaveTimer();
    Routine InterstitialCooldown();

    // Reports.
    void ReportLevelStart(int index);
    void ReportLevelFinish(int index, const std::string& result);
    void ReportExtremeLoss(const std::string& result);

    int StageNumber() const;
    int CurrentLevelAttempt() const;
    int EnemiesCount() const;
    std::string WavesText() const;
    void FireUpdateWave(std::string text, bool showWaveCounter);

    // Injected.
    Ref<AdsSystem> _adsSystem;
    Ref<AnalyticsHandler> _analyticsHandler;
    Ref<GameController> _gameController;
    Ref<IGameplaySaveSystem> _gameplaySaveSystem;
    Ref<IBoss> _boss;
    Ref<IBackpack> _resourcesController;

    // Editor.
    std::vector<ExtremeSpawnUnit> _units;
    float _extremeSpawnDelay = 0.0f;
    float _extremeSpawnDelayDecreaseOnLevelUp = 0.0f;
    int _interCooldown = 0;
    // Spawned while the allies leave after the boss.
    std::vector<EnemyType> _enemieList;
    float _delay = 0.0f;

    // From the stage entry.
    Ref<Transform> _enemiesTarget;
    AssetRef<Wave> _currentWave;
    AssetRef<QuestStageInfo> _questStageInfo;
    bool _waveBased = false;
    Ref<SpawnersHandler> _spawnersHandler;

    // State.
    Ref<GameObject> _bossObject;
    bool _extremeMode = false;
    bool _paused = false;
    bool _started = false;
    bool _finished = false;
    int _timeFromWaveStarted = 0;
    int _overallTimeFromLevelStarted = 0;
    int _timeFromLastInterstitial = 0;
    int _totalWavesCount = 0;
    int _viewWaveID = 1;
    int _internalWaveID = 0;
    int _surviveCount = 1;
    bool _interstitialPending = false;
    RoutineHandle _timeCalculateRoutine;
    RoutineHandle _interstitialCooldownRoutine;
};

} // namespace holdout
