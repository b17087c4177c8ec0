/*
 * Builds a playable stage out of JSON text and records what the director does in it. The
 * constructor writes the scene, templates and assets in memory, loads them, puts in a scripted ad
 * provider and a recording analytics provider, subscribes a probe to the signal bus and then runs
 * the first frames. From there a test calls Begin once and moves time on with Seconds or RunUntil,
 * both of which step the same engine. The signal handlers turn what they hear into short lines,
 * which the tests compare as text.
 */
#include "tests/game/flow/WavesTestStage.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "framework/di/MonoDI.h"

namespace holdout::wavestest {
namespace {

// The spawners' `_enemiesPrefabs` list in StageScene refers to these templates by name, so a new
// kind needs an entry there as well as a template file.
std::string Zombie(const std::string& name, const std::string& type) {
    return R"({"name": ")" + name + R"(", "object": {"name": ")" + name + R"(", "components": [
        {"type": "Enemy", "fields": {"_damage": 1, "_damageRange": 1, "_health": 10, "_checkTargetsRange": 1,
                                     "_attackDelay": 1, "_resourcesOnDeath": 0, "_type": ")" +
           type + R"("}}]}})";
}

// `catalogue` and `director` are pasted in unquoted, so they must be complete JSON: an array for
// the first, an object for the second. The save component joins the System object, while the
// backpack and the boss become objects of their own.
std::string StageScene(const StageSetup& setup) {
    std::string objects = R"(
        {"name": "System", "components": [
            {"type": "MonoDI"}, {"type": "SceneProgression"}, {"type": "WaitSystem"}, {"type": "OtherUtils"},
            {"type": "AdsSystem"}, {"type": "AnalyticsHandler"},
            {"type": "GameController", "fields": {"_stagesInfo": )" +
                          setup.catalogue + R"(}},
            {"type": "WavesHandler", "fields": )" +
                          setup.director + "}" + (setup.withSave ? R"(, {"type": "TestProgressSave"})" : "") + R"(]},
        {"id": "target", "name": "Target", "position": [10, 0, 20]},
        {"id": "spawners", "name": "Spawners", "components": [
            {"type": "SpawnersHandler", "fields": {"_enemiesPrefabs": ["TestSlow", "TestFast", "TestClimb"]}}],
         "children": [{"name": "Point", "position": [0, 0, -20], "components": [{"type": "EnemySpawner"}]}]},
        {"id": "gate", "name": "Gate", "components": [{"type": "TestGate"}]})";
    if (setup.withBackpack) {
        objects +=
            R"(, {"name": "Backpack", "components": [{"type": "TestBackpack", "fields": {"soft": 7, "jetons": 4}}]})";
    }
    if (setup.withBoss) {
        objects += R"(, {"name": "Boss", "components": [{"type": "TestBoss"}]})";
    }
    return R"({"name": "Stage", "objects": [)" + objects + "]}";
}

} // namespace

// Without a store from the caller the stage uses its own empty one. A store passed in can be
// filled beforehand and has to outlive the stage, because the engine still writes to it while
// shutting down.
WavesStage::WavesStage(StageSetup setup, MemoryPreferenceStore* saves) : _saves(saves ? saves : &_ownSaves) {
    game = std::make_unique<GameComposition>();
    game->components.Register<TestBoss>("TestBoss");
    game->components.Register<TestBackpack>("TestBackpack");
    game->components.Register<TestProgressSave>("TestProgressSave");
    game->components.Register<TestGate>("TestGate");

    ContentFiles files;
    // Empty scenes fill the places before the stage, so that it lands on the wanted index: for 2,
    // Filler0 and Filler1 come first and Stage is the third.
    for (int i = 0; i < setup.buildIndex; ++i) {
        files.scenes.push_back({"content/scenes/Filler" + std::to_string(i) + ".json",
                                R"({"name": "Filler)" + std::to_string(i) + R"(", "objects": []})", false});
    }
    files.scenes.push_back({"content/scenes/Stage.json", StageScene(setup), false});
    files.templates.push_back({"content/templates/TestSlow.json", Zombie("TestSlow", "SlowZombie"), false});
    files.templates.push_back({"content/templates/TestFast.json", Zombie("TestFast", "FastZombie"), false});
    files.templates.push_back({"content/templates/TestClimb.json", Zombie("TestClimb", "ClimbZombie"), false});
    files.assets.push_back({"content/assets/waves.json", R"({"assets": )" + setup.assets + "}", false});
    const auto errors = game->content.LoadFromMemory(files, game->components, game->assets);
    // A mistake in a test's wave text stops the stage here with the messages of the loader,
    // instead of showing up later as a run that times out.
    if (!errors.empty()) {
        throw std::runtime_error("test content errors:\n" + FormatContentErrors(errors));
    }

    launch = std::make_unique<flowtest::Launch>(game->content, *_saves);
    auto provider = std::make_unique<ScriptedAds>();
    ads = provider.get();
    // The slot is filled before the scene loads, so the provider is in place when the stage's
    // components come to life. The slot owns it from here on; `ads` is a plain pointer into it.
    AdsProviderSlot::Of(launch->engine).Set(std::move(provider));
    launch->engine.LoadScene(setup.buildIndex);

    auto* analytics = launch->Object("System").GetComponent<AnalyticsHandler>();
    std::vector<std::unique_ptr<IAnalytics>> providers;
    // The recorder and the probe go in after the load but before the first frames. The opening
    // caption "0/3 hidden" is fired in those frames and would be missed by a later listener.
    providers.push_back(std::make_unique<RecordingAnalytics>(reports, finishTimes));
    analytics->SetProviders(std::move(providers));
    ListenToDirector();
    // The start pass and the director's after-start step.
    launch->Frames(3);
}

void WavesStage::ListenToDirector() {
    auto& probe = ActiveScene().CreateGameObject("Probe").AddComponent<SignalProbe>();
    SignalBus& bus = launch->Bus();
    bus.Sub<UpdateWave>(probe, [this](UpdateWave s) {
        // The caption is stored first because the next line reads it back: "1/3 shown" becomes
        // "UpdateWave 1/3 shown". Flags in the other handlers go through std::to_string and so
        // appear as 1 or 0.
        captions.push_back(s.text + (s.showWaveCounter ? " shown" : " hidden"));
        signals.push_back("UpdateWave " + captions.back());
    });
    bus.Sub<NextWaveCounter>(probe, [this](NextWaveCounter s) {
        countdowns.push_back(s.nextWaveTime);
        signals.push_back("NextWaveCounter " + std::to_string(s.nextWaveTime));
    });
    bus.Sub<OpenRateUs>(probe, [this](OpenRateUs s) {
        // The wave number is not part of the signal; it is asked from the director at the moment
        // the prompt is fired.
        signals.push_back("OpenRateUs " + std::to_string(s.show) + " at wave " +
                          std::to_string(Director().ViewWaveID()));
    });
    bus.Sub<TriggerInGameAdButton>(probe, [this](TriggerInGameAdButton s) {
        signals.push_back("AdButton " + std::to_string(static_cast<int>(s.AdType)) + " configs " +
                          std::to_string(s.Configs.size()) + " soldiers " + std::to_string(s.SoldiersCount));
    });
    bus.Sub<InstantiateRewardAfterInter>(probe, [this](InstantiateRewardAfterInter s) {
        signals.push_back("InstantiateRewardAfterInter " + std::to_string(s.count));
    });
    bus.Sub<ShowRewardAfterInter>(probe, [this](ShowRewardAfterInter s) {
        signals.push_back("ShowRewardAfterInter " + std::to_string(s.count) + " " + std::to_string(s.show));
    });
    bus.Sub<Pause>(probe, [this](Pause s) { signals.push_back("Pause " + std::to_string(s.value)); });
    bus.Sub<CallHeli>(probe, [this](CallHeli s) {
        signals.push_back("CallHeli " + std::to_string(s._enemiesList.size()) + " " + std::to_string(s._delay));
    });
    bus.Sub<DeleteSavedGameplayData>(probe, [this](DeleteSavedGameplayData) { signals.push_back("DeleteSaved"); });
    bus.Sub<TriggerLoseAnalytics>(
        probe, [this](TriggerLoseAnalytics s) { signals.push_back("TriggerLoseAnalytics " + s.result); });
}

void WavesStage::Begin(int viewWaveID, int internalWaveID) {
    // The bus carries this pause to the probe too, so `signals` holds a "Pause 1" line before the
    // level has started.
    Fire(Pause{.value = true});
    Fire(SetInitialWave{.viewWaveID = viewWaveID, .internalWaveID = internalWaveID});
    launch->Frames(1);
    Fire(records::StartMenu::OnStartLevel{});
}

void WavesStage::Seconds(float seconds) {
    // Adding 0.5 rounds to the nearest frame, as the division may land just under a whole number:
    // 3 seconds give 90 frames and 0.5 seconds give 15.
    const int frames = static_cast<int>(seconds / Frame + 0.5f);
    for (int i = 0; i < frames; ++i) {
        launch->engine.Step(Frame);
    }
}

bool WavesStage::RunUntil(const std::function<bool()>& done, float maxSeconds, bool killing) {
    // The condition is tested before each step, so a run that is already done steps nothing.
    // Zombies made during a step live until the next round, where the condition is looked at
    // before they are killed.
    for (float t = 0.0f; t < maxSeconds; t += Frame) {
        if (done()) {
            return true;
        }
        if (killing) {
            KillAll();
        }
        launch->engine.Step(Frame);
    }
    // The last step may have met the condition after the loop's final test, so it is asked once
    // more.
    return done();
}

void WavesStage::KillAll() {
    for (Enemy* zombie : Zombies()) {
        // Parked zombies are inactive and dying ones have no health left; both are passed over so
        // that no death is dealt twice. The damage is far above the 10 health of the templates.
        if (zombie->GetGameObject().ActiveInHierarchy() && !zombie->Died() && zombie->Health() > 0) {
            zombie->TakeDamage(1000000);
        }
    }
}

std::vector<Enemy*> WavesStage::Zombies() const {
    // Dead zombies are parked switched off; they still count as made.
    std::vector<Enemy*> zombies;
    // Passing true includes inactive objects. The result is a separate list, so KillAll can go
    // through it while deaths switch objects off.
    for (const Transform* root : ActiveScene().Roots()) {
        for (Enemy* zombie : root->GetGameObject().GetComponentsInChildren<Enemy>(true)) {
            zombies.push_back(zombie);
        }
    }
    return zombies;
}

int WavesStage::Made(EnemyType type) const {
    int made = 0;
    for (const Enemy* zombie : Zombies()) {
        made += zombie->GetEnemyType() == type ? 1 : 0;
    }
    return made;
}

WavesHandler& WavesStage::Director() const {
    return *launch->Object("System").GetComponent<WavesHandler>();
}

GameController& WavesStage::Controller() const {
    return *launch->Object("System").GetComponent<GameController>();
}

SpawnersHandler& WavesStage::Spawners() const {
    return *launch->Object("Spawners").GetComponent<SpawnersHandler>();
}

TestBoss* WavesStage::Boss() const {
    // Gives null when the setup leaves the boss out. BossObject returns a reference and has no
    // such answer, so it is for stages that have one.
    GameObject* boss = ActiveScene().Find("Boss");
    return boss ? boss->GetComponent<TestBoss>() : nullptr;
}

GameObject& WavesStage::BossObject() const {
    return launch->Object("Boss");
}

TestProgressSave* WavesStage::Save() const {
    return launch->Object("System").GetComponent<TestProgressSave>();
}

TestGate& WavesStage::Gate() const {
    return *launch->Object("Gate").GetComponent<TestGate>();
}

} // namespace holdout::wavestest
