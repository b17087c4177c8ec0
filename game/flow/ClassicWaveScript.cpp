/*
 * Plays a stage from start to boss as one routine: it spawns the enemies of each sub-wave, waits
 * for a clear field where a sub-wave closes a wave, runs the steps between waves and finally
 * activates the boss. A wave the player sees may span several sub-waves, so the shown number rises
 * after a closing sub-wave while the loop index rises after each one. The setters and
 * CalculateWavesCount belong before Run, which stores and shows their results at its start. The
 * pause is polled before spawns and ad offers.
 */
#include "game/flow/ClassicWaveScript.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RandomService.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/prefs/IPreferenceStore.h"
#include "engine/routine/Wait.h"
#include "framework/signals/SignalBus.h"
#include "game/base/IBackpack.h"
#include "game/base/IBoss.h"
#include "game/base/IGameplaySaveSystem.h"
#include "game/base/PrefsKeys.h"
#include "game/base/signals/BonusSignals.h"
#include "game/base/signals/FlowSignals.h"
#include "game/flow/GameController.h"
#include "game/flow/SpawnersHandler.h"
#include "game/flow/StageRecords.h"
#include "game/flow/Wave.h"
#include "game/flow/WaveAdOffers.h"
#include "game/flow/WaveAnalytics.h"
#include "game/flow/WaveClocks.h"
#include "game/flow/WaveStage.h"

namespace holdout {
namespace {

// How often the script looks again at what it waits for. These pace the polling, not the game.
constexpr float PausePollSeconds = 0.25f;
constexpr float FieldPollSeconds = 0.25f;
constexpr float InterstitialPollSeconds = 0.2f;

const std::string WinResult = "win";

} // namespace

ClassicWaveScript::ClassicWaveScript(Behaviour& owner, WaveClocks& clocks, WaveAdOffers& adOffers,
                                     WaveAnalytics& analytics, StageRecords& records, std::function<bool()> isPaused)
    : _owner(owner), _clocks(clocks), _adOffers(adOffers), _analytics(analytics), _records(records),
      _isPaused(std::move(isPaused)) {}

void ClassicWaveScript::SetRules(int interstitialFreeWavesInFirstStage, int rateUsWave) {
    _interstitialFreeWavesInFirstStage = interstitialFreeWavesInFirstStage;
    _rateUsWave = rateUsWave;
}

void ClassicWaveScript::SetClimberOffsets(float min, float max) {
    _climberOffsetMin = min;
    _climberOffsetMax = max;
}

void ClassicWaveScript::SetInitialWave(int viewWaveID, int internalWaveID) {
    // Shown waves count from 1, so a start value of 0 becomes 1.
    _viewWaveID = viewWaveID == 0 ? 1 : viewWaveID;
    // A snapshot is outside input: a negative sub-wave would index before the script.
    _internalWaveID = std::max(0, internalWaveID);
}

// Six sub-waves of which three close a wave give 3 + 1 = 4. Sub-waves after the last closing one
// count towards the boss's wave. A missing or empty script gives 0.
int ClassicWaveScript::CalculateWavesCount(const Wave* wave) {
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

std::string ClassicWaveScript::WavesText() const {
    return std::to_string(_viewWaveID) + "/" + std::to_string(_totalWavesCount);
}

Routine ClassicWaveScript::Run(Stage stage) {
    // The stage is kept in a member because the helper methods read it throughout the run.
    _stage = std::move(stage);
    co_await Wait::NextFrame();

    IPreferenceStore& preferences = _owner.GetEngine().GetPreferences();
    bool waveStarted = false;
    const int buildIndex = _owner.GetScene().BuildIndex();
    // The saved level number is one below the build index, so index 3 is saved as level 2.
    const int levelID = buildIndex - 1;
    const int firstInterstitialWave =
        buildIndex == StageRecords::FirstStageBuildIndex ? _interstitialFreeWavesInFirstStage : 0;
    // Read once at the start, so a change to the preference during this run is not noticed.
    const bool rateUsShown = PrefsKeys::GetInt(preferences, PrefsKeys::RateUs) != 0;
    const int previousWaves = _records.WavesInPreviousStages();
    _records.StoreWavesCount(_totalWavesCount);
    FireUpdateWave();
    _clocks.StartLevelTimer();

    const Wave* wave = _stage.wave.Get();
    // Without a wave asset the loop is skipped and the routine goes on to the boss.
    const int subWaves = wave == nullptr ? 0 : static_cast<int>(wave->subWave.size());
    // Starting at the saved sub-wave lets a resumed stage continue in the middle of a wave.
    for (int i = _internalWaveID; i < subWaves; ++i) {
        // Content assets outlive every scene, so the sub-wave can be held across the waits.
        const WaveStage& sub = wave->subWave[static_cast<std::size_t>(i)];

        _clocks.StartInterstitialCooldown();
        // Stays true until a closing sub-wave resets it, so a wave of three sub-waves reports one
        // start and starts its timer once. A run resumed in mid-wave reports a start as well.
        if (!waveStarted) {
            waveStarted = true;
            _analytics.LevelStart(_viewWaveID + previousWaves);
            _clocks.StartWaveTimer();
        }
        // Saved before anything spawns, so resuming from it plays this sub-wave again from its
        // first enemy.
        SaveProgress(levelID, i);
        if (sub.triggerHelicopterAdButton) {
            co_await WaitWhilePaused(PausePollSeconds);
            _adOffers.OfferAdButton(sub, true);
        }
        if (sub.triggerRandomUpgradeAdButton) {
            co_await WaitWhilePaused(PausePollSeconds);
            _adOffers.OfferAdButton(sub, false);
        }
        for (int spawned = 0; spawned < sub.count; ++spawned) {
            // Checked for each enemy, so a pause that begins during the delay holds back the next
            // one.
            co_await WaitWhilePaused(PausePollSeconds);
            SpawnEnemy(sub.type);
            co_await Wait::Seconds(sub.delay);
        }

        bool newWave = false;
        int nextDelay = sub.nextSubwaveDelay;
        // Other sub-waves skip this block, and their survivors fight on alongside the next
        // sub-wave.
        if (sub.waitBeforeAllZombiesDie) {
            co_await WaitUntilFieldIsClear();
            newWave = true;
            waveStarted = false;
            // The countdown the player sees never reads zero.
            if (nextDelay == 0) {
                nextDelay = 1;
            }
            // The shown number passes the chosen wave once in a run, so the request is fired at
            // most once.
            if (_viewWaveID == _rateUsWave && !rateUsShown && _stage.signalBus) {
                _stage.signalBus->Fire(OpenRateUs{.show = true});
            }
            _adOffers.TryShowWaveInterstitial(_viewWaveID, firstInterstitialWave);
            // The countdown must not start behind an ad, so the routine holds here until none is
            // pending.
            while (_adOffers.InterstitialPending()) {
                co_await Wait::Seconds(InterstitialPollSeconds);
            }
            co_await Wait::Seconds(1.0);
            if (_stage.signalBus) {
                // The same delay is announced here and waited for below, which keeps the player's
                // countdown in step with the script. Changing one without the other would part
                // them.
                _stage.signalBus->Fire(NextWaveCounter{.nextWaveTime = nextDelay});
            }
            // This must come before the shown number is raised, so that start and finish report
            // the same wave. With 10 waves in earlier stages, wave 3 is reported as 13 both times.
            _analytics.LevelFinish(_viewWaveID + previousWaves, WinResult);
            _clocks.StopWaveTimer();
        }
        co_await Wait::Seconds(nextDelay);
        if (newWave) {
            ++_viewWaveID;
            FireUpdateWave();
        }
        // Comes on top of the sub-wave's own delay, so even a delay of 0 leaves a second before
        // the next sub-wave.
        co_await Wait::Seconds(1.0);
    }

    // Needed for final sub-waves that do not close a wave. After a closing one the field is
    // normally clear already and this passes at once.
    co_await WaitUntilFieldIsClear();
    // The last closing sub-wave has already raised the number, so the boss is reported as its own
    // wave: after three closings from wave 1 it is wave 4 of 4.
    _analytics.LevelStart(_viewWaveID + previousWaves);
    ActivateBoss();
}

// Tests before it waits, so it costs no time when nothing is paused. After a pause the script may
// resume up to one step late.
Routine ClassicWaveScript::WaitWhilePaused(float step) {
    while (_isPaused()) {
        co_await Wait::Seconds(step);
    }
}

Routine ClassicWaveScript::WaitUntilFieldIsClear() {
    // Below zero would be a counting fault elsewhere; it must not hold the stage forever.
    while (_stage.gameController && _stage.gameController->EnemiesCount() > 0) {
        co_await Wait::Seconds(FieldPollSeconds);
    }
}

void ClassicWaveScript::SaveProgress(int levelID, int subWave) {
    if (!_stage.gameplaySaveSystem) {
        return;
    }
    // The save goes ahead without a backpack, with both amounts stored as 0.
    const IBackpack* backpack = _stage.resourcesController.Get();
    const int soft = backpack != nullptr ? backpack->SoftResources() : 0;
    const int jetons = backpack != nullptr ? backpack->Jetons() : 0;
    _stage.gameplaySaveSystem->SaveCurrentLevelProgress(levelID, _viewWaveID, subWave, _totalWavesCount, soft, jetons);
}

void ClassicWaveScript::SpawnEnemy(EnemyType type) {
    // The enemy is skipped and the script carries on, so a stage without spawners still reaches
    // its boss.
    if (!_stage.spawnersHandler) {
        Log::Warning("WavesHandler: the stage entry has no spawners; a {} was not spawned", static_cast<int>(type));
        return;
    }
    // Zero means the chosen spawn point's own position.
    const Vec3 position = type == EnemyType::ClimbZombie ? ClimberPosition() : Vec3(0.0f);
    _stage.spawnersHandler->InstantiateByType(type, position);
}

Vec3 ClassicWaveScript::ClimberPosition() {
    RandomService& random = _owner.GetEngine().GetRandom();
    // Sign and distance are drawn anew for each axis. With limits 5 and 8 and a target at x = 10,
    // the climber appears at x from 2 to 5 or from 15 to 18, never close to the target.
    const auto offset = [&] {
        const float sign = random.Range(0, 2) == 0 ? -1.0f : 1.0f;
        return sign * random.Range(_climberOffsetMin, _climberOffsetMax);
    };
    const Vec3 target = _stage.enemiesTarget ? _stage.enemiesTarget->Position() : Vec3(0.0f);
    const float x = target.x + offset();
    const float z = target.z + offset();
    return Vec3(x, 0.0f, z);
}

void ClassicWaveScript::FireUpdateWave() {
    if (_stage.signalBus) {
        _stage.signalBus->Fire(UpdateWave{.text = WavesText(), .showWaveCounter = true});
    }
}

void ClassicWaveScript::ActivateBoss() {
    // The object is switched on first, so Activate runs on an active object. Either of the two may
    // be missing.
    if (_stage.bossObject) {
        _stage.bossObject->SetActive(true);
    }
    if (_stage.boss) {
        _stage.boss->Activate();
    }
}

} // namespace holdout
