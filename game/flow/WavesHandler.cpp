/*
 * Runs a stage from its signals. After start-up it copies the current stage's entry, counts the
 * waves and hides the boss; the start signal then picks one script, and the finish signal stops
 * every routine and keeps the record. Scripts, clocks, offers and analytics live in member objects
 * that run their routines on this behaviour and share its pause flag. The stage entry has to be
 * read before a script starts, because the scripts are handed the values copied from it.
 */
#include "game/flow/WavesHandler.h"
#include "engine/content/TypeBuilder.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/prefs/IPreferenceStore.h"
#include "engine/tween/TweenManager.h"
#include "framework/utils/OtherUtils.h"
#include "game/base/IBackpack.h"
#include "game/base/IBoss.h"
#include "game/base/IGameplaySaveSystem.h"
#include "game/base/PrefsKeys.h"
#include "game/base/signals/BonusSignals.h"
#include "game/base/signals/EconomySignals.h"
#include "game/flow/ExtremeSpawnUnit.h"
#include "game/flow/GameController.h"
#include "game/flow/QuestStageInfo.h"
#include "game/flow/SpawnersHandler.h"
#include "game/flow/StageInfo.h"
#include "game/flow/Wave.h"
#include "game/monetisation/AdsSystem.h"
#include "game/monetisation/AnalyticsHandler.h"

namespace holdout {
namespace {

const std::string WinResult = "win";

} // namespace

// The pieces are built in the order the header declares them, so the clocks, records and analytics
// exist before the offers and scripts that take them. The lambdas capture this object and read
// _paused at each call, so a later pause is seen without telling the pieces.
WavesHandler::WavesHandler()
    : _clocks(*this), _records(*this), _analytics(_analyticsHandler, _gameController, _clocks),
      _adOffers(*this, _clocks, _analytics, _adsSystem, _signalBus, [this] { return _paused; }),
      _classic(*this, _clocks, _adOffers, _analytics, _records, [this] { return _paused; }), _quest(*this) {}

WavesHandler::~WavesHandler() = default;

void WavesHandler::DescribeInjection(InjectionTable<WavesHandler>& t) {
    t.In(&WavesHandler::_adsSystem)
        .In(&WavesHandler::_analyticsHandler)
        .In(&WavesHandler::_gameController)
        .Get(&WavesHandler::_gameplaySaveSystem)
        .Find(&WavesHandler::_boss)
        .Find(&WavesHandler::_resourcesController);
}

void WavesHandler::Describe(TypeBuilder<WavesHandler>& t) {
    t.Field("_units", &WavesHandler::_units);
    t.Field("_extremeSpawnDelay", &WavesHandler::_extremeSpawnDelay).Min(0.0);
    t.Field("_extremeSpawnDelayDecreaseOnLevelUp", &WavesHandler::_extremeSpawnDelayDecreaseOnLevelUp).Min(0.0);
    t.Field("_interCooldown", &WavesHandler::_interCooldown).Min(0.0);
    t.Field("_enemieList", &WavesHandler::_enemieList);
    t.Field("_delay", &WavesHandler::_delay).Min(0.0);
    t.Field("_interstitialFreeWavesInFirstStage", &WavesHandler::_interstitialFreeWavesInFirstStage).Min(0.0);
    t.Field("_rateUsWave", &WavesHandler::_rateUsWave).Min(1.0);
    t.Field("_rewardPerWaveAfterInter", &WavesHandler::_rewardPerWaveAfterInter).Min(0.0);
    t.Field("_climberOffsetMin", &WavesHandler::_climberOffsetMin).Min(0.0);
    t.Field("_climberOffsetMax", &WavesHandler::_climberOffsetMax).Min(0.0);
    t.Check([](WavesHandler& handler, BuildContext& context) {
        // Equal offsets pass and give a single fixed distance. For example 3 and 5 are accepted,
        // while 5 and 3 are reported against _climberOffsetMin and fail the check.
        if (handler._climberOffsetMin > handler._climberOffsetMax) {
            context.Error("_climberOffsetMin", "is larger than _climberOffsetMax");
            return false;
        }
        return true;
    });
}

// ---------------------------------------------------------------------------------------------------
// Start

void WavesHandler::OnSyncStart() {
    if (!_signalBus) {
        return;
    }
    _signalBus->Sub(*this, &WavesHandler::OnSetInitialWave)
        .Sub(*this, &WavesHandler::OnStartLevel)
        .Sub(*this, &WavesHandler::OnFinishLevel)
        .Sub(*this, &WavesHandler::OnBossDefeated)
        .Sub(*this, &WavesHandler::OnTriggerLoseAnalytics)
        .Sub(*this, &WavesHandler::OnPause);
}

void WavesHandler::OnSyncAfterStart() {
    // Without stages the defaults stay in place, and StartRoutines makes the same test before it
    // starts anything.
    if (!_gameController || _gameController->ReturnStages().empty()) {
        return;
    }
    const StageInfo info = _gameController->ReturnCurrentStageInfo();
    _waveBased = info.WaveBasedLevel;
    _spawnersHandler = info.SpawnersHandler;
    _enemiesTarget = info.TargetPos;
    _currentWave = info.Wave;
    // Needs _currentWave from the line above, and must come before the UpdateWave signal, whose
    // text reads the total: five waves show as "0/5".
    CalculateWavesCount();
    _quest.SetPhaseCount(static_cast<int>(_gameController->ReturnStages().size()));
    if (_signalBus) {
        _signalBus->Fire(UpdateWave{.text = "0/" + std::to_string(TotalWavesCount()), .showWaveCounter = false});
    }
    // The boss waits, hidden, until the last wave is over.
    if (auto* component = dynamic_cast<Component*>(_boss.Get())) {
        // IBoss is an interface, so the cast is what reaches the game object. A stage without a
        // boss gives null and leaves _bossObject empty.
        _bossObject = &component->GetGameObject();
        _bossObject->SetActive(false);
    }
}

void WavesHandler::OnSetInitialWave(SetInitialWave signal) {
    // Set before the signals below, because this object's own OnTriggerLoseAnalytics reads
    // ViewWaveID to say which wave was reached.
    _classic.SetInitialWave(signal.viewWaveID, signal.internalWaveID);
    IPreferenceStore& preferences = GetEngine().GetPreferences();
    // A stored 1 makes this start settle the earlier run first: its saved gameplay is deleted, a
    // loss is reported with the result "leave", and running tweens are killed.
    if (PrefsKeys::GetInt(preferences, PrefsKeys::FinishLastWave) == 1) {
        if (_signalBus) {
            _signalBus->Fire(DeleteSavedGameplayData{});
            _signalBus->Fire(TriggerLoseAnalytics{.result = "leave"});
        }
        if (auto* tweens = GetEngine().GetSystem<TweenManager>()) {
            tweens->KillAll();
        }
        // Cleared so that the next start does not report the same run again.
        PrefsKeys::SetInt(preferences, PrefsKeys::FinishLastWave, 0);
    }
}

void WavesHandler::OnStartLevel(records::StartMenu::OnStartLevel /*signal*/) {
    StartRoutines();
    if (_signalBus) {
        // Comes back through OnPause and clears _paused, so a script started while paused is
        // released.
        _signalBus->Fire(Pause{.value = false});
    }
}

void WavesHandler::StartRoutines() {
    // One script per stage: a second start would run two scripts side by side.
    if (_started || _finished) {
        return;
    }
    if (!_gameController || _gameController->ReturnStages().empty()) {
        return;
    }
    // Set after the catalogue test, so a call that found no stages does not block a later one.
    _started = true;
    // Read once per start; changing the preference during a stage does not switch its script.
    // Extreme mode is tested first and so wins over _waveBased.
    _extremeMode = PrefsKeys::GetInt(GetEngine().GetPreferences(), PrefsKeys::ExtremeMode) == 1;
    if (_extremeMode) {
        StartExtremeScript();
    } else if (_waveBased) {
        StartClassicScript();
    } else {
        StartRoutine(_quest.Run(_gameController, _spawnersHandler));
    }
}

void WavesHandler::StartClassicScript() {
    // The editor values are passed on before Run, so the script and its offers have their rules
    // from the first wave.
    _adOffers.SetRules(_interCooldown, _rewardPerWaveAfterInter);
    _classic.SetRules(_interstitialFreeWavesInFirstStage, _rateUsWave);
    _classic.SetClimberOffsets(_climberOffsetMin, _climberOffsetMax);
    StartRoutine(_classic.Run({.wave = _currentWave,
                               .spawnersHandler = _spawnersHandler,
                               .enemiesTarget = _enemiesTarget,
                               .boss = _boss,
                               .bossObject = _bossObject,
                               .signalBus = _signalBus,
                               .gameController = _gameController,
                               .gameplaySaveSystem = _gameplaySaveSystem,
                               .resourcesController = _resourcesController}));
}

void WavesHandler::StartExtremeScript() {
    // The endless script starts here: its spawn loop and its own time loop run beside the level timer.
    Log::Warning("WavesHandler: extreme mode has no script in this build; only the level timer runs");
    _clocks.StartLevelTimer();
}

// ---------------------------------------------------------------------------------------------------
// Counts

int WavesHandler::CalculateWavesCount() {
    return _classic.CalculateWavesCount(_currentWave.Get());
}

int WavesHandler::CalculateWavesCountInPreviousLevels() const {
    return _records.WavesInPreviousStages();
}

// ---------------------------------------------------------------------------------------------------
// End of the stage

void WavesHandler::OnFinishLevel(records::FinishLevelHandler::FinishSignal /*signal*/) {
    StopAllRoutines();
    // The routines are already stopped, so the clocks just drop their handles. Their counts
    // survive, which lets OnFinish and the results summary still read them.
    _clocks.OnStopped();
    // Blocks StartRoutines from here on, so a late start signal cannot run a script on a finished
    // stage.
    _finished = true;
    OnFinish();
}

void WavesHandler::OnFinish() {
    // Runs on the finish signal and again when this behaviour is disabled, so it has to tolerate
    // being called twice for one stage.
    _records.KeepBest(_extremeMode, _extremeMode ? TimeFromWaveStarted() : ViewWaveID());
}

void WavesHandler::OnDisable() {
    InjectedMono::OnDisable();
    // Covers a stage that is left without a finish signal; its best result is kept too.
    OnFinish();
    // The total is stored whether or not the stage was won, and later stages build their wave
    // offset from such stored totals.
    _records.StoreMaxWave(TotalWavesCount());
}

void WavesHandler::OnBossDefeated(BossDefeated /*signal*/) {
    if (_signalBus) {
        _signalBus->Fire(CallHeli{._enemiesList = _enemieList, ._delay = _delay});
    }
    // A win counts all waves of the stage, whatever wave is shown. With 10 waves in earlier stages
    // and 5 in this one, wave 15 is reported.
    _analytics.LevelFinish(CalculateWavesCountInPreviousLevels() + TotalWavesCount(), WinResult);
}

void WavesHandler::OnTriggerLoseAnalytics(TriggerLoseAnalytics signal) {
    // Extreme runs have their own report, which takes the time from the preferences and not from
    // the clocks.
    if (_extremeMode) {
        ReportExtremeLoss(signal.result);
        return;
    }
    // A loss counts up to the shown wave: after 10 earlier waves, losing on wave 3 reports 13.
    _analytics.LevelFinish(CalculateWavesCountInPreviousLevels() + ViewWaveID(), signal.result);
}

void WavesHandler::ReportExtremeLoss(const std::string& result) {
    IPreferenceStore& preferences = GetEngine().GetPreferences();
    _analytics.ExtremeLevelFinish(_surviveCount, PrefsKeys::GetInt(preferences, PrefsKeys::ExtremeLastProgressWaveTime),
                                  result);
    PrefsKeys::SetInt(preferences, PrefsKeys::ExtremeLastProgressWave, 0);
}

void WavesHandler::OnPause(Pause signal) {
    // Nothing is stopped here; the offers and the classic script ask for the flag through the
    // lambdas given in the constructor.
    _paused = signal.value;
}

FinishData WavesHandler::ReturnFinishData() const {
    FinishData data;
    // A quest stage has phases in place of waves and its own clock in place of the level timer.
    const bool quest = !_waveBased && !_extremeMode;
    // Extreme mode on a stage without waves is not a quest, matching the choice in StartRoutines,
    // so it takes the classic text and the level timer.
    data.waves = quest ? _quest.PhasesText() : _classic.WavesText();
    data.time = OtherUtils::ConvertSecondsInMinutes(quest ? _quest.SecondsPlayed() : OverallTimeFromLevelStarted());
    // A missing controller or backpack gives 0, so the summary can be built in any scene.
    data.kills = std::to_string(_gameController ? _gameController->EnemiesKilled() : 0);
    data.earned = _resourcesController ? _resourcesController->Jetons() : 0;
    return data;
}

} // namespace holdout
