#include "game/flow/WavesHandler.h"

#include <algorithm>
#include <utility>

#include "engine/content/TypeBuilder.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/RandomService.h"
#include "engine/core/Scene.h"
#include "engine/prefs/IPreferenceStore.h"
#include "engine/routine/Wait.h"
#include "engine/tween/TweenManager.h"
#include "framework/utils/OtherUtils.h"
#include "game/base/AdPlacements.h"
#include "game/base/IBackpack.h"
#include "game/base/IBoss.h"
#include "game/base/IGameplaySaveSystem.h"
#include "game/base/PrefsKeys.h"
#include "game/base/signals/BonusSignals.h"
#include "game/base/signals/EconomySignals.h"
#include "game/flow/ExtremeSpawnUnit.h"
#include "game/flow/GameController.h"
#include "game/flow/PausableDelay.h"
#include "game/flow/QuestStageInfo.h"
#include "game/flow/SpawnersHandler.h"
#include "game/flow/StageInfo.h"
#include "game/flow/Wave.h"
#include "game/flow/WaveStage.h"
#include "game/monetisation/AdsSystem.h"
#include "game/monetisation/AnalyticsHandler.h"

namespace holdout {
namespace {

// The first stage scene: stage number 0.
constexpr int FirstStageBuildIndex = 2;

// How often the script looks again at what it waits for, as the design paces it.
constexpr float PausePollSeconds = 0.25f;
constexpr float FieldPollSeconds = 0.25f;
constexpr float InterstitialPollSeconds = 0.2f;
constexpr float PausableDelayStep = 0.1f;

// The design fixes these: the first stage teaches the game, so no interstitial closes any of its first
// three waves; the end of wave 3 asks for a rating, once per player; a watched interstitial grants 5 soft
// resources per shown wave number; climbers of classic waves appear 3 to 5 units from the target along x
// and along z, on a random side of each.
constexpr int InterstitialFreeWavesInFirstStage = 3;
constexpr int RateUsWave = 3;
constexpr int RewardPerWaveAfterInter = 5;
constexpr float ClimberOffsetMin = 3.0f;
constexpr float ClimberOffsetMax = 5.0f;

const std::string WinResult = "win";

} // namespace

WavesHandler::WavesHandler() = default;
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
    if (!_gameController || _gameController->ReturnStages().empty()) {
        return;
    }
    const StageInfo info = _gameController->ReturnCurrentStageInfo();
    _waveBased = info.WaveBasedLevel;
    _spawnersHandler = info.SpawnersHandler;
    _enemiesTarget = info.TargetPos;
    _currentWave = info.Wave;
    _questStageInfo = info.QuestStageInfo;
    CalculateWavesCount();
    FireUpdateWave("0/" + std::to_string(_totalWavesCount), false);
    // The boss waits, hidden, until the last wave is over.
    if (auto* component = dynamic_cast<Component*>(_boss.Get())) {
        _bossObject = &component->GetGameObject();
        _bossObject->SetActive(false);
    }
}

void WavesHandler::OnSetInitialWave(SetInitialWave signal) {
    _viewWaveID = signal.viewWaveID == 0 ? 1 : signal.viewWaveID;
    // A snapshot is outside input: a negative sub-wave would index before the script.
    _internalWaveID = std::max(0, signal.internalWaveID);
    IPreferenceStore& preferences = GetEngine().GetPreferences();
    if (PrefsKeys::GetInt(preferences, PrefsKeys::FinishLastWave) == 1) {
        if (_signalBus) {
            _signalBus->Fire(DeleteSavedGameplayData{});
            _signalBus->Fire(TriggerLoseAnalytics{.result = "leave"});
        }
        if (auto* tweens = GetEngine().GetSystem<TweenManager>()) {
            tweens->KillAll();
        }
        PrefsKeys::SetInt(preferences, PrefsKeys::FinishLastWave, 0);
    }
}

void WavesHandler::OnStartLevel(StartMenu::OnStartLevel /*signal*/) {
    StartRoutines();
    if (_signalBus) {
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
    _started = true;
    _extremeMode = PrefsKeys::GetInt(GetEngine().GetPreferences(), PrefsKeys::ExtremeMode) == 1;
    if (_extremeMode) {
        StartExtremeScript();
    } else if (_waveBased) {
        StartRoutine(DefaultSpawnRoutine());
    } else {
        StartRoutine(QuestRoutine());
    }
}

void WavesHandler::StartExtremeScript() {
    // The endless script starts here: its spawn loop and its own time loop run beside the level timer.
    Log::Warning("WavesHandler: extreme mode has no script in this build; only the level timer runs");
    StartRoutine(LevelTimer());
}

// ---------------------------------------------------------------------------------------------------
// Counts

int WavesHandler::CalculateWavesCount() {
    const Wave* wave = _currentWave.Get();
    if (wave == nullptr || wave->subWave.empty()) {
        _totalWavesCount = 0;
        return _totalWavesCount;
    }
    const auto closing = std::count_if(wave->subWave.begin(), wave->subWave.end(),
                                       [](const WaveStage& stage) { return stage.waitBeforeAllZombiesDie; });
    // The boss is the last wave.
    _totalWavesCount = static_cast<int>(closing) + 1;
    return _totalWavesCount;
}

int WavesHandler::CalculateWavesCountInPreviousLevels() const {
    const IPreferenceStore& preferences = GetEngine().GetPreferences();
    int sum = 0;
    for (int stage = StageNumber() - 1; stage >= 0; --stage) {
        sum += PrefsKeys::GetInt(preferences, PrefsKeys::LevelWaves, stage);
    }
    return sum;
}

int WavesHandler::StageNumber() const {
    return GetScene().BuildIndex() - FirstStageBuildIndex;
}

int WavesHandler::CurrentLevelAttempt() const {
    return _gameController ? _gameController->CurrentLevelAttempt() : 0;
}

int WavesHandler::EnemiesCount() const {
    return _gameController ? _gameController->EnemiesCount() : 0;
}

std::string WavesHandler::WavesText() const {
    return std::to_string(_viewWaveID) + "/" + std::to_string(_totalWavesCount);
}

void WavesHandler::FireUpdateWave(std::string text, bool showWaveCounter) {
    if (_signalBus) {
        _signalBus->Fire(UpdateWave{.text = std::move(text), .showWaveCounter = showWaveCounter});
    }
}

// ---------------------------------------------------------------------------------------------------
// Classic script

Routine WavesHandler::DefaultSpawnRoutine() {
    co_await Wait::NextFrame();

    IPreferenceStore& preferences = GetEngine().GetPreferences();
    bool waveStarted = false;
    const int buildIndex = GetScene().BuildIndex();
    const int levelID = buildIndex - 1;
    const int firstInterstitialWave = buildIndex == FirstStageBuildIndex ? InterstitialFreeWavesInFirstStage : 0;
    const bool rateUsShown = PrefsKeys::GetInt(preferences, PrefsKeys::RateUs) != 0;
    const int previousWaves = CalculateWavesCountInPreviousLevels();
    preferences.SetInt(PrefsKeys::Format(PrefsKeys::LevelWaves, StageNumber()), _totalWavesCount);
    FireUpdateWave(WavesText(), true);
    StartRoutine(LevelTimer());

    const Wave* wave = _currentWave.Get();
    const int subWaves = wave == nullptr ? 0 : static_cast<int>(wave->subWave.size());
    for (int i = _internalWaveID; i < subWaves; ++i) {
        // Content assets outlive every scene, so the sub-wave can be held across the waits.
        const WaveStage& stage = wave->subWave[static_cast<std::size_t>(i)];

        if (!IsRoutineRunning(_interstitialCooldownRoutine)) {
            _interstitialCooldownRoutine = StartRoutine(InterstitialCooldown());
        }
        if (!waveStarted) {
            waveStarted = true;
            ReportLevelStart(_viewWaveID + previousWaves);
            _timeCalculateRoutine = StartRoutine(WaveTimer());
        }
        if (_gameplaySaveSystem) {
            const int soft = _resourcesController ? _resourcesController->SoftResources() : 0;
            const int jetons = _resourcesController ? _resourcesController->Jetons() : 0;
            _gameplaySaveSystem->SaveCurrentLevelProgress(levelID, _viewWaveID, i, _totalWavesCount, soft, jetons);
        }
        if (stage.triggerHelicopterAdButton) {
            co_await WaitWhilePaused(PausePollSeconds);
            OfferAdButton(stage, true);
        }
        if (stage.triggerRandomUpgradeAdButton) {
            co_await WaitWhilePaused(PausePollSeconds);
            OfferAdButton(stage, false);
        }
        for (int spawned = 0; spawned < stage.count; ++spawned) {
            co_await WaitWhilePaused(PausePollSeconds);
            SpawnClassicEnemy(stage.type);
            co_await Wait::Seconds(stage.delay);
        }

        bool newWave = false;
        int nextDelay = stage.nextSubwaveDelay;
        if (stage.waitBeforeAllZombiesDie) {
            co_await WaitUntilFieldIsClear();
            newWave = true;
            waveStarted = false;
            // The countdown the player sees never reads zero.
            if (nextDelay == 0) {
                nextDelay = 1;
            }
            if (_viewWaveID == RateUsWave && !rateUsShown && _signalBus) {
                _signalBus->Fire(OpenRateUs{.show = true});
            }
            _interstitialPending = false;
            TryShowWaveInterstitial(firstInterstitialWave);
            while (_interstitialPending) {
                co_await Wait::Seconds(InterstitialPollSeconds);
            }
            co_await Wait::Seconds(1.0);
            if (_signalBus) {
                _signalBus->Fire(NextWaveCounter{.nextWaveTime = nextDelay});
            }
            ReportLevelFinish(_viewWaveID + previousWaves, WinResult);
            StopRoutine(_timeCalculateRoutine);
            _timeCalculateRoutine = {};
        }
        co_await Wait::Seconds(nextDelay);
        if (newWave) {
            ++_viewWaveID;
            FireUpdateWave(WavesText(), true);
        }
        co_await Wait::Seconds(1.0);
    }

    co_await WaitUntilFieldIsClear();
    ReportLevelStart(_viewWaveID + previousWaves);
    ActivateBoss();
}

Routine WavesHandler::WaitWhilePaused(float step) {
    while (_paused) {
        co_await Wait::Seconds(step);
    }
}

Routine WavesHandler::WaitUntilFieldIsClear() {
    // Below zero would be a counting fault elsewhere; it must not hold the stage forever.
    while (EnemiesCount() > 0) {
        co_await Wait::Seconds(FieldPollSeconds);
    }
}

void WavesHandler::SpawnClassicEnemy(EnemyType type) {
    if (!_spawnersHandler) {
        Log::Warning("WavesHandler: the stage entry has no spawners; a {} was not spawned", static_cast<int>(type));
        return;
    }
    // Zero means the chosen spawn point's own position.
    const Vec3 position = type == EnemyType::ClimbZombie ? ClimberPosition() : Vec3(0.0f);
    _spawnersHandler->InstantiateByType(type, position);
}

Vec3 WavesHandler::ClimberPosition() {
    RandomService& random = GetEngine().GetRandom();
    const auto offset = [&] {
        const float sign = random.Range(0, 2) == 0 ? -1.0f : 1.0f;
        return sign * random.Range(ClimberOffsetMin, ClimberOffsetMax);
    };
    const Vec3 target = _enemiesTarget ? _enemiesTarget->Position() : Vec3(0.0f);
    const float x = target.x + offset();
    const float z = target.z + offset();
    return Vec3(x, 0.0f, z);
}

void WavesHandler::OfferAdButton(const WaveStage& stage, bool helicopter) {
    TriggerInGameAdButton offer;
    if (helicopter) {
        offer.AdType = AdType::HelicopterHelp;
    } else {
        offer.AdType = stage.upgradeConfigs.empty() ? AdType::SoldiersInstantiate : AdType::RandomUpgrade;
        for (const AssetRef<ChoiceConfig>& config : stage.upgradeConfigs) {
            if (config) {
                offer.Configs.push_back(config.Get());
            }
        }
        offer.SoldiersCount = stage.soldiersCount;
    }
    // A delay on the director: the finish signal stops it, and with it the offer that has not shown yet.
    StartRoutine(PausableDelay(
        stage.delayBeforeButtonWillAppear, PausableDelayStep, [this] { return _paused; },
        [this, offer = std::move(offer)] {
            if (_signalBus) {
                _signalBus->Fire(offer);
            }
        }));
}

void WavesHandler::TryShowWaveInterstitial(int firstInterstitialWave) {
    if (_viewWaveID <= firstInterstitialWave || _timeFromLastInterstitial <= _interCooldown) {
        return;
    }
    _timeFromLastInterstitial = 0;
    StopRoutine(_interstitialCooldownRoutine);
    _interstitialCooldownRoutine = {};
    const std::string placement(AdPlacements::FinishWave);
    const bool available = _adsSystem && _adsSystem->IsAvailableInter();
    if (_analyticsHandler) {
        _analyticsHandler->AdAvailable(InterstitialAdType, placement, available);
    }
    if (!available) {
        return;
    }
    if (_analyticsHandler) {
        _analyticsHandler->AdStarted(InterstitialAdType, placement, "start");
    }
    // The answer may come in any later frame, or before ShowInter returns; the script polls for it.
    _interstitialPending = true;
    _adsSystem->ShowInter(
        [self = Ref<WavesHandler>(this)](bool watched) {
            if (self) {
                self->OnWaveInterstitialEnded(watched);
            }
        },
        placement);
}

void WavesHandler::OnWaveInterstitialEnded(bool watched) {
    _interstitialPending = false;
    const std::string placement(AdPlacements::FinishWave);
    if (!watched) {
        if (_analyticsHandler) {
            _analyticsHandler->AdWatch(InterstitialAdType, placement, "canceled");
        }
        return;
    }
    if (_analyticsHandler) {
        _analyticsHandler->AdWatch(InterstitialAdType, placement, "watched");
    }
    if (_signalBus) {
        const int count = _viewWaveID * RewardPerWaveAfterInter;
        _signalBus->Fire(InstantiateRewardAfterInter{.count = count});
        _signalBus->Fire(ShowRewardAfterInter{.count = count, .show = true});
        _signalBus->Fire(Pause{.value = true});
    }
}

void WavesHandler::ActivateBoss() {
    if (_bossObject) {
        _bossObject->SetActive(true);
    }
    if (_boss) {
        _boss->Activate();
    }
}

// ---------------------------------------------------------------------------------------------------
// Quest script

Routine WavesHandler::QuestRoutine() {
    co_await Wait::NextFrame();
    if (!_gameController) {
        co_return;
    }
    for (std::size_t phase = 0; phase < _gameController->ReturnStages().size(); ++phase) {
        const StageInfo info = _gameController->ReturnCurrentStageInfo();
        _questStageInfo = info.QuestStageInfo;
        const QuestStageInfo* quest = _questStageInfo.Get();
        if (quest == nullptr) {
            Log::Warning("WavesHandler: quest phase {} has no QuestStageInfo; it ends at once", phase);
        } else {
            std::vector<ExtremeSpawnUnit> units = quest->enemyInfo;
            int time = 0;
            int stepTime = 0;
            int stepsDone = 1;
            RoutineHandle spawning;
            while (time < quest->stageTimeInSeconds) {
                if (!IsRoutineRunning(spawning)) {
                    spawning = StartRoutine(InstantiateEnemiesFromList(units, quest->spawnDelay));
                }
                co_await Wait::Seconds(1.0);
                ++time;
                ++stepTime;
                if (stepTime == quest->delayBetweenIncreaseDifficulty * stepsDone && IsRoutineRunning(spawning)) {
                    StopRoutine(spawning);
                    spawning = {};
                    for (ExtremeSpawnUnit& unit : units) {
                        unit.currentPriority += unit.onLevelUpValueChange;
                    }
                    ++stepsDone;
                }
            }
            // The phase's spawn loop is left running: it keeps spawning from its list until the stage ends.
        }
        info.ActionOnFinishState.Invoke();
        _gameController->SetStageID(_gameController->StageID() + 1);
    }
}

Routine WavesHandler::InstantiateEnemiesFromList(std::vector<ExtremeSpawnUnit> units, float delay) {
    std::vector<std::size_t> draws;
    for (std::size_t k = 0; k < units.size(); ++k) {
        for (int n = 0; n < units[k].currentPriority; ++n) {
            draws.push_back(k);
        }
    }
    if (draws.empty()) {
        Log::Warning("WavesHandler: a quest spawn table has no positive priority; it spawns nothing");
    }
    RandomService& random = GetEngine().GetRandom();
    for (;;) {
        co_await Wait::Seconds(delay);
        if (draws.empty() || !_spawnersHandler) {
            continue;
        }
        const std::size_t pick = draws[static_cast<std::size_t>(random.Range(0, static_cast<int>(draws.size())))];
        _spawnersHandler->InstantiateByType(units[pick].type, 1.0f);
    }
}

// ---------------------------------------------------------------------------------------------------
// Clocks and delays

Routine WavesHandler::LevelTimer() {
    _overallTimeFromLevelStarted = 0;
    for (;;) {
        co_await Wait::Seconds(1.0);
        ++_overallTimeFromLevelStarted;
    }
}

Routine WavesHandler::WaveTimer() {
    _timeFromWaveStarted = 0;
    for (;;) {
        co_await Wait::Seconds(1.0);
        ++_timeFromWaveStarted;
        PrefsKeys::SetInt(GetEngine().GetPreferences(), PrefsKeys::LastProgressWaveTime, _timeFromWaveStarted);
    }
}

Routine WavesHandler::InterstitialCooldown() {
    for (;;) {
        co_await Wait::Seconds(1.0);
        ++_timeFromLastInterstitial;
    }
}

// ---------------------------------------------------------------------------------------------------
// End of the stage

void WavesHandler::OnFinishLevel(records::FinishLevelHandler::FinishSignal /*signal*/) {
    StopAllRoutines();
    _timeCalculateRoutine = {};
    _interstitialCooldownRoutine = {};
    _finished = true;
    OnFinish();
}

void WavesHandler::OnFinish() {
    const int stage = StageNumber();
    if (stage < 0) {
        return;
    }
    IPreferenceStore& preferences = GetEngine().GetPreferences();
    const NumberedPrefKey& key = _extremeMode ? PrefsKeys::StageBestTime : PrefsKeys::StageBestWave;
    const int value = _extremeMode ? _timeFromWaveStarted : _viewWaveID;
    if (value > PrefsKeys::GetInt(preferences, key, stage)) {
        preferences.SetInt(PrefsKeys::Format(key, stage), value);
    }
}

void WavesHandler::OnDisable() {
    InjectedMono::OnDisable();
    OnFinish();
    const int stage = StageNumber();
    if (stage >= 0) {
        GetEngine().GetPreferences().SetInt(PrefsKeys::Format(PrefsKeys::StageMaxWave, stage), _totalWavesCount);
    }
}

void WavesHandler::OnBossDefeated(BossDefeated /*signal*/) {
    if (_signalBus) {
        _signalBus->Fire(CallHeli{._enemiesList = _enemieList, ._delay = _delay});
    }
    ReportLevelFinish(CalculateWavesCountInPreviousLevels() + _totalWavesCount, WinResult);
}

void WavesHandler::OnTriggerLoseAnalytics(TriggerLoseAnalytics signal) {
    if (_extremeMode) {
        ReportExtremeLoss(signal.result);
        return;
    }
    ReportLevelFinish(CalculateWavesCountInPreviousLevels() + _viewWaveID, signal.result);
}

void WavesHandler::ReportExtremeLoss(const std::string& result) {
    IPreferenceStore& preferences = GetEngine().GetPreferences();
    if (_analyticsHandler) {
        _analyticsHandler->LevelFinish(_surviveCount, "survive", CurrentLevelAttempt(),
                                       PrefsKeys::GetInt(preferences, PrefsKeys::ExtremeLastProgressWaveTime), result,
                                       _gameController ? _gameController->Revived() : 0);
    }
    PrefsKeys::SetInt(preferences, PrefsKeys::ExtremeLastProgressWave, 0);
}

void WavesHandler::OnPause(Pause signal) {
    _paused = signal.value;
}

void WavesHandler::ReportLevelStart(int index) {
    if (_analyticsHandler) {
        _analyticsHandler->LevelStart(index, ClassicMode, CurrentLevelAttempt());
    }
}

void WavesHandler::ReportLevelFinish(int index, const std::string& result) {
    if (_analyticsHandler) {
        _analyticsHandler->LevelFinish(index, ClassicMode, CurrentLevelAttempt(), _timeFromWaveStarted, result,
                                       _gameController ? _gameController->Revived() : 0);
    }
}

FinishData WavesHandler::ReturnFinishData() const {
    FinishData data;
    data.waves = WavesText();
    data.time = OtherUtils::ConvertSecondsInMinutes(_overallTimeFromLevelStarted);
    data.kills = std::to_string(_gameController ? _gameController->EnemiesKilled() : 0);
    data.earned = _resourcesController ? _resourcesController->Jetons() : 0;
    return data;
}

} // namespace holdout
