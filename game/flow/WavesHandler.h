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
#include "game/flow/ClassicWaveScript.h"
#include "game/flow/QuestScript.h"
#include "game/flow/StageRecords.h"
#include "game/flow/WaveAdOffers.h"
#include "game/flow/WaveAnalytics.h"
#include "game/flow/WaveClocks.h"

namespace holdout {

class AdsSystem;
class AnalyticsHandler;
class GameController;
class IBackpack;
class IBoss;
class IGameplaySaveSystem;
class SpawnersHandler;
struct ExtremeSpawnUnit;
struct Wave;

// The game loop of a stage, on the system object of every stage scene: it answers the stage's signals,
// and when the player taps to start it runs the stage's script -- the classic waves of its Wave (ending
// with the boss), or the timed quest phases of its catalogue -- through the pieces it owns, and hands the
// results summary to the finish screen.
//
// It never ends a stage itself: it reacts to the finish signal by stopping every routine it runs, which
// stops every clock, delay and spawn loop of its pieces at once.
class WavesHandler : public InjectedMono, public IWavesHandler {
    HOLDOUT_INJECTED(WavesHandler, InjectedMono)

public:
    WavesHandler();
    ~WavesHandler() override;

    static void DescribeInjection(InjectionTable<WavesHandler>& t);
    static void Describe(TypeBuilder<WavesHandler>& t);

    // The results summary: waves "shown/total" (in a quest stage the phases "reached/total"), the stage
    // time as mm:ss (in a quest stage the time its script has played), kills and the jetons carried.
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

    int ViewWaveID() const { return _classic.ViewWaveID(); }
    int InternalWaveID() const { return _classic.InternalWaveID(); }
    int TotalWavesCount() const { return _classic.TotalWavesCount(); }
    int TimeFromWaveStarted() const { return _clocks.TimeFromWaveStarted(); }
    int OverallTimeFromLevelStarted() const { return _clocks.OverallTimeFromLevelStarted(); }
    int TimeFromLastInterstitial() const { return _clocks.TimeFromLastInterstitial(); }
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
    void OnStartLevel(records::StartMenu::OnStartLevel signal);
    void OnFinishLevel(records::FinishLevelHandler::FinishSignal signal);
    void OnBossDefeated(BossDefeated signal);
    void OnTriggerLoseAnalytics(TriggerLoseAnalytics signal);
    void OnPause(Pause signal);

    void StartExtremeScript();
    void StartClassicScript();
    void ReportExtremeLoss(const std::string& result);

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
    // The first stage teaches the game: no interstitial closes any of its first waves up to this one.
    int _interstitialFreeWavesInFirstStage = 3;
    // The wave whose end asks for a rating, once per player.
    int _rateUsWave = 3;
    // Soft resources granted per shown wave number after a watched interstitial.
    int _rewardPerWaveAfterInter = 5;
    // Climbing zombies of classic waves appear this far from the target along x and z, on a random side.
    float _climberOffsetMin = 3.0f;
    float _climberOffsetMax = 5.0f;

    // From the stage entry.
    Ref<Transform> _enemiesTarget;
    AssetRef<Wave> _currentWave;
    bool _waveBased = false;
    Ref<SpawnersHandler> _spawnersHandler;

    // State.
    Ref<GameObject> _bossObject;
    bool _extremeMode = false;
    bool _paused = false;
    bool _started = false;
    bool _finished = false;
    int _surviveCount = 1;

    // The pieces, each with one job; their routines run on this behaviour.
    WaveClocks _clocks;
    StageRecords _records;
    WaveAnalytics _analytics;
    WaveAdOffers _adOffers;
    ClassicWaveScript _classic;
    QuestScript _quest;
};

} // namespace holdout
