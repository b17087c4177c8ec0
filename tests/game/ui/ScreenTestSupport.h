/*
 * Builds small games in memory around the shipped end screens and runs one of their stages for the
 * screen tests. ScreensContent joins a generated system object with the end-screens object read
 * from the first stage's scene file, and loads the result through the game's own content loader.
 * ScreensStage launches that content, swaps in an analytics provider that writes text lines, and
 * adds a probe object through which tests subscribe to signals. The content and the saves belong
 * to the test and have to outlive the stage.
 */
#pragma once

#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/GameComposition.h"
#include "engine/content/ContentFiles.h"
#include "engine/content/ContentJson.h"
#include "engine/core/Behaviour.h"
#include "engine/platform/AdMediationSdkStandIn.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "framework/signals/SignalBus.h"
#include "game/monetisation/AnalyticsHandler.h"
#include "game/monetisation/IAnalytics.h"
#include "tests/game/flow/FlowTestSupport.h"

namespace holdout::screentest {

// The screens' reports, one line each ("ad available rewarded revive success", "rate new_player 5").
class ScreenAnalytics final : public IAnalytics {
public:
    // The lines stay the caller's; only their address is kept here, so reports from several
    // providers can go into one list.
    explicit ScreenAnalytics(std::vector<std::string>& lines) : _lines(&lines) {}
    // Events that are not about ads or ratings have empty bodies, which lets tests compare the
    // whole list without stray lines.
    void CustomEvent(const std::string&, const std::string&) override {}
    void LevelStart(int, const std::string&, int) override {}
    void LevelFinish(int, const std::string&, int, int, const std::string&, int) override {}
    void RateUs(const std::string& reason, int rating) override {
        _lines->push_back("rate " + reason + " " + std::to_string(rating));
    }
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
};

// The end-screens object of the shipped first stage, so the tests press the buttons players get.
inline std::string ShippedEndScreens() {
    const auto file = ResolveContentFolder({}) / "scenes" / "Stage1.json";
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    const Json scene = Json::parse(text.str());
    for (const Json& object : scene.at("objects")) {
        // The empty fallback lets objects without an id be passed over instead of raising an
        // error.
        if (object.value("id", "") == "endScreens") {
            // Turned back into text so that it can be pasted into the generated scenes.
            return object.dump();
        }
    }
    // Fails loudly, as a scene without the screens would only show up later as missing buttons.
    throw std::runtime_error("no endScreens object in " + file.string());
}

// A stage's system object with every service the screens talk to and no wave script.
inline std::string ScreensSystem(int stageCount) {
    // Becomes a list of quoted ids: for two stages, "stage.0", "stage.1". They have to match the
    // asset ids that ScreensContent generates.
    std::string configs;
    for (int i = 0; i < stageCount; ++i) {
        configs += (i > 0 ? ", " : "") + std::string(R"("stage.)") + std::to_string(i) + "\"";
    }
    // The wave handler is given no fields, so no script of waves runs, yet the screens can still
    // ask it for the stage's figures.
    return R"({"id": "system", "name": "System", "components": [
        {"type": "MonoDI"}, {"type": "SceneProgression"}, {"type": "WaitSystem"}, {"type": "OtherUtils"},
        {"type": "MoneySystem"}, {"type": "AdsSystem"}, {"type": "AnalyticsHandler"},
        {"type": "GameController", "fields": {"_stageDataConfigs": [)" +
           configs + R"(]}}, {"type": "WavesHandler"}]})";
}

// A build of a start-up scene, a menu and `stageCount` stage scenes (build indexes 2 and up), each
// stage holding the system object and the shipped end screens.
class ScreensContent {
public:
    explicit ScreensContent(int stageCount) {
        ContentFiles files;
        // The two empty scenes take build indexes 0 and 1, which puts stage n at index n + 2.
        files.scenes.push_back({"content/scenes/Boot.json", R"({"name": "Boot", "objects": []})", false});
        files.scenes.push_back({"content/scenes/Menu.json", R"({"name": "Menu", "objects": []})", false});
        // Read once and reused, so all stages share the same screens.
        const std::string screens = ShippedEndScreens();
        std::string assets = R"({"assets": [)";
        for (int i = 0; i < stageCount; ++i) {
            const std::string n = std::to_string(i);
            // Each stage lists the configs of the whole build, as handlers need to know whether a
            // next stage exists.
            files.scenes.push_back(
                {"content/scenes/Stage" + n + ".json",
                 R"({"name": "Stage)" + n + R"(", "objects": [)" + ScreensSystem(stageCount) + ", " + screens + "]}",
                 false});
            // Gives every stage texts that can be told apart: for i = 1 the id is stage.1, the
            // name "Stage 1" and the picture picture1.
            assets += (i > 0 ? ", " : "") + std::string(R"({"type": "StageDataConfig", "id": "stage.)") + n +
                      R"(", "fields": {"StageName": "Stage )" + n + R"(", "StageImage": "picture)" + n + "\"}}";
        }
        files.assets.push_back({"content/assets/stages.json", assets + "]}", false});
        const auto errors = _game.content.LoadFromMemory(files, _game.components, _game.assets);
        // Content errors end the test here with the full list, rather than as odd failures on a
        // half-loaded scene.
        if (!errors.empty()) {
            throw std::runtime_error("content errors:\n" + FormatContentErrors(errors));
        }
    }
    // A reference into this object, so the content must live as long as the launches using it.
    ISceneSource& Scenes() { return _game.content; }

private:
    GameComposition _game;
};

// Lets a test hear signals through the stage's bus.
class Probe final : public Behaviour {};

// One stage of a ScreensContent build running in an engine composed like the game's, with the screens'
// analytics reports recorded and the simulated ad network under the test's control.
class ScreensStage {
public:
    ScreensStage(ScreensContent& content, int buildIndex, MemoryPreferenceStore& saves)
        : launch(content.Scenes(), saves) {
        Load(buildIndex);
    }

    // Loads a stage and attaches the test's own parts to it. They belong to the scene, so a
    // further load has to attach them anew, while the lines in reports are kept and added to.
    void Load(int buildIndex) {
        launch.engine.LoadScene(buildIndex);
        // One frame lets the loaded scene become active and start its components before it is
        // searched.
        launch.Frames(1);
        if (!launch.engine.HasActiveScene() || launch.ActiveIndex() != buildIndex) {
            throw std::runtime_error("the stage did not load");
        }
        std::vector<std::unique_ptr<IAnalytics>> providers;
        providers.push_back(std::make_unique<ScreenAnalytics>(reports));
        // Replaces the providers after that first frame, so anything reported during start-up is
        // not in the list.
        launch.ActiveScene().FindObjectOfType<AnalyticsHandler>()->SetProviders(std::move(providers));
        _probe = &launch.ActiveScene().CreateGameObject("Probe").AddComponent<Probe>();
    }

    // What the ad network does from now on; `fillRate` 0 leaves it without ads.
    void Ads(float fillRate, AdNetworkSimulation::Viewer viewer = AdNetworkSimulation::Viewer::Watch,
             float rewardedSeconds = 3.0f) {
        // Starts from the current settings, so what is not set here, such as the length of an
        // interstitial, keeps its value.
        AdNetworkSimulation network = Sdk().Settings().network;
        network.fillRate = fillRate;
        // With a retry after one second, a failed request followed by a good load takes about 1.5
        // seconds, which is why callers wait two or three.
        network.loadSeconds = 0.5f;
        network.retrySeconds = 1.0f;
        network.rewardedSeconds = rewardedSeconds;
        network.closeAfterSeconds = 1.0f;
        network.viewer = viewer;
        Sdk().SetSimulation(network);
    }
    AdMediationSdkStandIn& Sdk() { return *launch.engine.GetSystem<AdMediationSdkStandIn>(); }

    template <typename Signal> void Fire(Signal signal) { launch.Bus().Fire(std::move(signal)); }
    // Every `Signal` fired from now on.
    template <typename Signal> std::shared_ptr<std::vector<Signal>> Record() {
        // The subscription holds a share of the list, so the test can still read it after the
        // scene and its probe are gone.
        auto seen = std::make_shared<std::vector<Signal>>();
        launch.Bus().Sub<Signal>(*_probe.Get(), [seen](Signal s) { seen->push_back(std::move(s)); });
        return seen;
    }

    // Throws with the path when the component is missing. The reference is good only while the
    // current scene stays loaded.
    template <typename T> T& Get(const std::string& path) {
        T* component = launch.Object(path).GetComponent<T>();
        if (component == nullptr) {
            throw std::runtime_error("no such component on '" + path + "'");
        }
        return *component;
    }
    // The text as displayed now; while something is animating or counting it may differ from frame
    // to frame.
    std::string Label(const std::string& path) { return Get<Text>(path).GetText(); }
    // A missing object or one without a button also counts as not usable, so a false answer alone
    // does not show that the path exists.
    bool Usable(const std::string& path) {
        GameObject* object = launch.ActiveScene().Find(path);
        return object != nullptr && object->GetComponent<Button>() != nullptr &&
               object->GetComponent<Button>()->IsEffectivelyInteractable();
    }
    bool Press(const std::string& path) { return launch.Press(path); }
    void Seconds(float seconds) { launch.Seconds(seconds); }
    void Frames(int count) { launch.Frames(count); }
    IPreferenceStore& Saves() { return launch.engine.GetPreferences(); }

    flowtest::Launch launch;
    std::vector<std::string> reports;

private:
    // Subscriptions made by Record are tied to this object, which is why Load creates it before
    // any test can listen.
    Ref<Probe> _probe;
};

} // namespace holdout::screentest
