#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/GameComposition.h"
#include "engine/content/ContentError.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/input/IInputSource.h"
#include "engine/input/Input.h"
#include "engine/platform/IUrlOpener.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/ui/UiSystem.h"
#include "framework/di/MonoDI.h"

namespace holdout::flowtest {

// The engine owns its store; a second launch on the same saves needs a store that outlives the first
// engine, so each engine gets a window onto one kept by the test.
class SharedPreferenceStore final : public IPreferenceStore {
public:
    explicit SharedPreferenceStore(IPreferenceStore& store) : _store(&store) {}
    int GetInt(std::string_view key, int defaultValue = 0) const override { return _store->GetInt(key, defaultValue); }
    void SetInt(std::string_view key, int value) override { _store->SetInt(key, value); }
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const override {
        return _store->GetString(key, defaultValue);
    }
    void SetString(std::string_view key, std::string_view value) override { _store->SetString(key, value); }
    bool HasKey(std::string_view key) const override { return _store->HasKey(key); }
    void DeleteKey(std::string_view key) override { _store->DeleteKey(key); }
    void DeleteAll() override { _store->DeleteAll(); }
    std::vector<PreferenceEntry> AllEntries() const override { return _store->AllEntries(); }

private:
    IPreferenceStore* _store;
};

// Work to run inside the next frame's input phase, where the window's taps and the input script's button
// presses arrive: a scene load asked for there applies at the end of that frame, as in the game.
class InFrameInput final : public IInputSource {
public:
    void Add(std::function<void(Input&)> work) { _pending.push_back(std::move(work)); }
    void Feed(Input& input, const InputFrame& /*frame*/) override {
        for (auto& work : std::exchange(_pending, {})) {
            work(input);
        }
    }

private:
    std::vector<std::function<void(Input&)>> _pending;
};

// Addresses the game asked to open, in order; accepts what the desktop opener would.
class RecordingUrlOpener final : public IUrlOpener {
public:
    bool OpenUrl(std::string_view url) override {
        opened.emplace_back(url);
        return IsWebAddress(url);
    }
    std::vector<std::string> opened;
};

// The shipped game's types and content, read once per test.
struct ShippedGame {
    ShippedGame() {
        const auto errors = composition.LoadContent(ResolveContentFolder({}));
        if (!errors.empty()) {
            throw std::runtime_error("content errors:\n" + FormatContentErrors(errors));
        }
    }
    GameComposition composition;
};

// One run of the program: an engine composed as the program composes it, on saves kept by the test.
class Launch {
public:
    static constexpr float FrameSeconds = 1.0f / 60.0f;

    Launch(ISceneSource& scenes, IPreferenceStore& saves, std::uint64_t seed = 1) : engine(EngineConfig{.seed = seed}) {
        engine.SetPreferences(std::make_unique<SharedPreferenceStore>(saves));
        engine.AddSystem(std::make_unique<RecordingUrlOpener>(), {});
        std::vector<ContentError> errors;
        const auto settings = StandardSettings::Load(ResolveContentFolder({}), errors);
        if (!errors.empty()) {
            throw std::runtime_error("settings errors:\n" + FormatContentErrors(errors));
        }
        AddStandardSystems(engine, settings);
        engine.SetSceneSource(scenes);
        engine.AddInputSource(input);
    }
    Launch(const Launch&) = delete;
    Launch& operator=(const Launch&) = delete;

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            engine.Step(FrameSeconds);
        }
    }
    void Seconds(float seconds) { Frames(static_cast<int>(seconds / FrameSeconds + 0.5f)); }

    // Runs `work` in the input phase of one frame, then lets that frame end.
    void InFrame(std::function<void()> work) {
        input.Add([work = std::move(work)](Input&) { work(); });
        Frames(1);
    }
    // The player taps the button at a scene path; false when it is not there or not usable.
    bool Press(const std::string& path) {
        bool pressed = false;
        InFrame([&] { pressed = engine.GetSystem<UiSystem>()->PressButton(path); });
        return pressed;
    }
    // A finger goes down at a screen point in one frame and lifts in the next.
    void Tap(Vec2 position) {
        input.Add([position](Input& in) { in.PointerDown(position); });
        Frames(1);
        input.Add([position](Input& in) { in.PointerUp(position); });
        Frames(1);
    }

    // Plays on with frames of `frameSeconds` (coarser than the display's frame for long scenarios) until
    // `done` holds after a frame or `maxSeconds` of game time have gone; whether `done` came true.
    bool RunUntil(const std::function<bool()>& done, float maxSeconds, float frameSeconds = FrameSeconds) {
        const double until = engine.GetTime().TimeSinceStart() + maxSeconds;
        while (engine.GetTime().TimeSinceStart() < until) {
            engine.Step(frameSeconds);
            if (done()) {
                return true;
            }
        }
        return false;
    }
    void RunFor(float seconds, float frameSeconds = FrameSeconds) {
        RunUntil([] { return false; }, seconds, frameSeconds);
    }

    Scene& ActiveScene() { return engine.GetActiveScene(); }
    int ActiveIndex() { return engine.GetActiveScene().BuildIndex(); }
    GameObject& Object(const std::string& path) {
        GameObject* object = ActiveScene().Find(path);
        if (object == nullptr) {
            throw std::runtime_error("no object at '" + path + "' in scene " + ActiveScene().Name());
        }
        return *object;
    }
    SignalBus& Bus() { return MonoDI::Instance(ActiveScene())->GetSignalBus(); }
    RecordingUrlOpener& UrlOpener() { return *engine.GetSystem<RecordingUrlOpener>(); }

    Engine engine;
    InFrameInput input;
};

} // namespace holdout::flowtest
