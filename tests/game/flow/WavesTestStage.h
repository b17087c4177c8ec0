#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/content/ContentFiles.h"
#include "engine/content/TypeBuilder.h"
#include "engine/core/Behaviour.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "game/base/IBackpack.h"
#include "game/base/IBoss.h"
#include "game/base/IGameplaySaveSystem.h"
#include "game/base/signals/BonusSignals.h"
#include "game/base/signals/EconomySignals.h"
#include "game/base/signals/FlowSignals.h"
#include "game/base/signals/OwnedSignals.h"
#include "game/enemies/Enemy.h"
#include "game/flow/GameController.h"
#include "game/flow/SpawnersHandler.h"
#include "game/flow/StartMenu.h"
#include "game/flow/WavesHandler.h"
#include "game/monetisation/AdsProviderSlot.h"
#include "game/monetisation/AnalyticsHandler.h"
#include "game/monetisation/IAdsProvider.h"
#include "game/monetisation/IAnalytics.h"
#include "tests/game/flow/FlowTestSupport.h"

namespace holdout::wavestest {

// A boss that only notes being woken, and whether its object was switched on by then.
class TestBoss final : public Behaviour, public IBoss {
public:
    static void Describe(TypeBuilder<TestBoss>& /*t*/) {}
    void Activate() override {
        ++activations;
        activeWhenActivated = GetGameObject().ActiveInHierarchy();
    }
    int activations = 0;
    bool activeWhenActivated = false;
};

class TestBackpack final : public Behaviour, public IBackpack {
public:
    static void Describe(TypeBuilder<TestBackpack>& t) {
        t.Field("soft", &TestBackpack::soft);
        t.Field("jetons", &TestBackpack::jetons);
    }
    int SoftResources() const override { return soft; }
    int Jetons() const override { return jetons; }
    void CanSpend(bool /*value*/) override {}
    int soft = 0;
    int jetons = 0;
};

class TestProgressSave final : public Behaviour, public IGameplaySaveSystem {
public:
    static void Describe(TypeBuilder<TestProgressSave>& /*t*/) {}
    void SaveCurrentLevelProgress(int levelID, int waveID, int subWaveID, int totalWavesCount, int softResource,
                                  int hardResource) override {
        calls.push_back({levelID, waveID, subWaveID, totalWavesCount, softResource, hardResource});
    }
    std::vector<std::vector<int>> calls;
};

// What a stage entry's end-of-phase wiring calls.
class TestGate final : public Behaviour {
public:
    static void Describe(TypeBuilder<TestGate>& t) { t.Operation("Open", &TestGate::Open); }
    void Open() { ++opened; }
    int opened = 0;
};

// Every stage report as one line; the time of a finish is kept apart, since it depends on pacing.
class RecordingAnalytics final : public IAnalytics {
public:
    explicit RecordingAnalytics(std::vector<std::string>& lines, std::vector<int>& finishTimes)
        : _lines(&lines), _finishTimes(&finishTimes) {}
    void CustomEvent(const std::string&, const std::string&) override {}
    void LevelStart(int index, const std::string& gameMode, int levelCount) override {
        _lines->push_back("start " + std::to_string(index) + " " + gameMode + " " + std::to_string(levelCount));
    }
    void LevelFinish(int index, const std::string& gameMode, int levelCount, int time, const std::string& result,
                     int continuee) override {
        _lines->push_back("finish " + std::to_string(index) + " " + gameMode + " " + std::to_string(levelCount) + " " +
                          result + " " + std::to_string(continuee));
        _finishTimes->push_back(time);
    }
    void RateUs(const std::string&, int) override {}
    void WaveStart(int, int) override {}
    void WaveFinish(int, int) override {}
    void AdsAvailable(const std::string& adType, const std::string& placement, const std::string& result) override {
        _lines->push_back("ad available " + adType + " " + placement + " " + result);
    }
    void AdsStarted(const std::string& adType, const std::string& placement, const std::string& result) override {
        _lines->push_back("ad started " + adType + " " + placement + " " + result);
    }
    void AdsWatch(const std::string& adType, const std::string& placement, const std::string& result) override {
        _lines->push_back("ad watch " + adType + " " + placement + " " + result);
    }
    void BuySkin(const std::string&, const std::string&, const std::string&, const std::string&) override {}
    void FailLevel(int, int) override {}
    void Restart(int, int) override {}

private:
    std::vector<std::string>* _lines;
    std::vector<int>* _finishTimes;
};

// Interstitials on demand: available or not, answered at once or held until the test answers.
class ScriptedAds final : public IAdsProvider {
public:
    void Init() override {}
    bool IsAvailableReward() override { return false; }
    void ShowRewardedVideo(Finish onFinish, std::string /*placement*/) override { onFinish(false); }
    bool IsAvailableInter() override { return interAvailable; }
    void ShowInterstitial(Finish onFinish, std::string placement) override {
        placements.push_back(placement);
        if (onShow) {
            onShow();
        }
        if (holdAnswer) {
            pending = std::move(onFinish);
        } else {
            onFinish(watched);
        }
    }
    bool ClickedOnRewarded() override { return false; }
    void Answer(bool result) {
        if (pending) {
            auto callback = std::exchange(pending, nullptr);
            callback(result);
        }
    }

    bool interAvailable = true;
    bool holdAnswer = false;
    bool watched = true;
    Finish pending;
    std::vector<std::string> placements;
    std::function<void()> onShow;
};

// Listens to everything the director fires.
class SignalProbe final : public Behaviour {};

// One stage scene built from text, with the real director, controller, spawners, ads and analytics
// front-ends and tiny zombies, placed at `buildIndex` (2 is the first stage).
struct StageSetup {
    int buildIndex = 2;
    std::string assets = "[]";    // asset records (waves, quest phases)
    std::string catalogue = "[]"; // the game controller's stage entries
    std::string director = "{}";  // the director's fields
    bool withBoss = true;
    bool withSave = true;
    bool withBackpack = true;
};

class WavesStage {
public:
    static constexpr float Frame = 1.0f / 30.0f;

    explicit WavesStage(StageSetup setup, MemoryPreferenceStore* saves = nullptr);
    WavesStage(const WavesStage&) = delete;
    WavesStage& operator=(const WavesStage&) = delete;

    // What the progress save and the start overlay do: pause, send the initial wave, and the tap.
    void Begin(int viewWaveID = 1, int internalWaveID = 0);
    void Fire(const auto& signal) { launch->Bus().Fire(signal); }
    void Finish(bool win = false) { Fire(records::FinishLevelHandler::FinishSignal{.IsWin = win}); }

    void Seconds(float seconds);
    // Steps until `done` holds, killing every living zombie on the way when `killing`; false on timeout.
    bool RunUntil(const std::function<bool()>& done, float maxSeconds, bool killing = false);
    void KillAll();

    // Zombie objects made so far of a kind, living or parked (a parked one may be used again).
    int Made(EnemyType type) const;
    std::vector<Enemy*> Zombies() const;
    int Spawned() const { return Spawners().SpawnedCount(); }

    Scene& ActiveScene() const { return launch->ActiveScene(); }
    WavesHandler& Director() const;
    GameController& Controller() const;
    SpawnersHandler& Spawners() const;
    TestBoss* Boss() const;
    GameObject& BossObject() const;
    TestProgressSave* Save() const;
    TestGate& Gate() const;
    IPreferenceStore& Prefs() const { return *_saves; }

private:
    // Declared first: the engine writes records into them while it shuts down.
    MemoryPreferenceStore _ownSaves;
    MemoryPreferenceStore* _saves;

public:
    // Fired by the director, in order: "UpdateWave 1/3 shown", "NextWaveCounter 2", ...
    std::vector<std::string> signals;
    std::vector<std::string> captions;
    std::vector<int> countdowns;
    std::vector<std::string> reports;
    std::vector<int> finishTimes;
    ScriptedAds* ads = nullptr;

    std::unique_ptr<GameComposition> game;
    std::unique_ptr<flowtest::Launch> launch;

private:
    void ListenToDirector();
};

} // namespace holdout::wavestest
