/*
 * Carries out one command line and returns the process exit code: it checks the content, dumps the
 * preferences or plays. A played run loads content, opens the store, builds the engine with its
 * systems, attaches input sources and then hands over to a window or steps the engine itself.
 * Failures during that setup return at once without a summary. After play, the results gather in
 * _summary, and FinishSummary completes and prints it last.
 */
#include "app/GameApp.h"

#include <chrono>
#include <fstream>
#include <iostream>

#include <spdlog/sinks/stdout_color_sinks.h>

#include "app/DataFolder.h"
#include "app/GameComposition.h"
#include "app/StageWatch.h"
#include "app/StrictStop.h"
#include "app/WindowedGame.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/UiSystem.h"
#include "game/autopilot/Autopilot.h"

namespace holdout {
namespace {

// The length fed to each headless step whatever the machine's speed, so sixty steps feed one
// second of time even if they run in a fraction of that.
constexpr float HeadlessFrameSeconds = 1.0f / 60.0f;

// Logs go to stderr, so stdout carries only what a script reads: the summary and --dump-prefs.
void SetUpLogging() {
    auto logger = spdlog::stderr_color_mt("holdout");
    logger->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
    spdlog::set_default_logger(logger);
}

void PrintErrors(const std::vector<ContentError>& errors) {
    for (const ContentError& e : errors) {
        std::cerr << e.ToString() << '\n';
    }
    std::cerr << errors.size() << " content error" << (errors.size() == 1 ? "" : "s") << '\n';
}

} // namespace

GameApp::GameApp(CommandLine options) : _options(std::move(options)) {
    // stderr_color_mt registers the logger under its name and throws if the name is taken, so a
    // second GameApp in the same process must reuse the first one's logger.
    if (!spdlog::get("holdout")) {
        SetUpLogging();
    }
}

int GameApp::Run() {
    if (!_options.checkContent && !_options.dumpPrefs) {
        return RunGame();
    }
    // With both flags given, only the content check runs.
    const int exitCode = _options.checkContent ? CheckContent() : DumpPrefs();
    // Nothing plays here, so strict only changes how the program ends.
    if (exitCode == 0 && StrictStop(_options.strict).ShouldStop()) {
        return StrictStop::ExitCode;
    }
    return exitCode;
}

int GameApp::CheckContent() {
    GameComposition game;
    const auto folder = ResolveContentFolder(_options.contentDir);
    const auto errors = game.LoadContent(folder);
    if (!errors.empty()) {
        PrintErrors(errors);
        return 1;
    }
    std::cout << "content OK: " << folder.string() << ", " << game.content.SceneCount() << " scenes\n";
    return 0;
}

// A null result has two meanings, told apart by exitCode. It stays untouched when the file is
// absent and may not be created, and becomes 2 when opening failed. Callers must therefore set it
// to 0 first.
std::unique_ptr<IPreferenceStore> GameApp::OpenPreferences(bool createIfMissing, int& exitCode) {
    const auto file = PreferencesFile(ResolveDataFolder(_options.dataDir));
    if (!createIfMissing && !std::filesystem::exists(file)) {
        return nullptr;
    }
    std::string error;
    auto store = SqlitePreferenceStore::Open(file, &error);
    if (!store) {
        std::cerr << "holdout: " << error << '\n';
        exitCode = 2;
    }
    return store;
}

int GameApp::DumpPrefs() {
    int exitCode = 0;
    auto store = OpenPreferences(false, exitCode);
    // Tests the code rather than the pointer: having no saves yet is no failure and prints an
    // empty object.
    if (exitCode != 0) {
        return exitCode;
    }
    // A default json value would print as null when there are no entries; an explicit object
    // prints as {}.
    nlohmann::json all = nlohmann::json::object();
    if (store) {
        for (const PreferenceEntry& entry : store->AllEntries()) {
            std::visit([&](const auto& value) { all[entry.key] = value; }, entry.value);
        }
    }
    // Keys and texts are whatever the game stored; a stray byte must not make the dump fail.
    std::cout << all.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    return 0;
}

int GameApp::RunGame() {
    // Declared before the engine and so destroyed after it, which keeps the content given to
    // SetSceneSource alive for the engine's whole life.
    GameComposition game;
    const auto errors = game.LoadContent(ResolveContentFolder(_options.contentDir));
    if (!errors.empty()) {
        PrintErrors(errors);
        return 1;
    }
    int exitCode = 0;
    auto store = OpenPreferences(true, exitCode);
    if (!store) {
        return exitCode;
    }

    Engine engine(EngineConfig{.seed = _options.seed});
    engine.SetPreferences(std::move(store));
    AddStandardSystems(engine, game.settings, _options.headless);
    engine.SetSceneSource(game.content);

    std::unique_ptr<ScriptedInputSource> script;
    if (!_options.inputFile.empty()) {
        auto parsed = InputScript::Load(_options.inputFile);
        if (!parsed) {
            for (const auto& e : parsed.errors) {
                std::cerr << e << '\n';
            }
            return 1;
        }
        script = std::make_unique<ScriptedInputSource>(std::move(*parsed.script));
        auto* ui = engine.GetSystem<UiSystem>();
        script->SetButtonSink([ui](std::string_view path) { return ui->PressButton(path); });
        // Looks the joystick up on every call because the active scene can change during the run.
        // Without a scene or a joystick the action is dropped.
        script->SetJoystickSink([&engine](Vec2 axes, bool pressed) {
            if (!engine.HasActiveScene()) {
                return;
            }
            if (auto* joystick = engine.GetActiveScene().FindObjectOfType<Joystick>()) {
                joystick->SetAxes(axes, pressed);
            }
        });
        engine.AddInputSource(*script);
    }

    // The scripted player plays through the same input as a person, after any input script's actions.
    std::unique_ptr<Autopilot> autopilot;
    if (_options.autopilot) {
        autopilot = std::make_unique<Autopilot>(engine, game.autopilot);
        engine.AddInputSource(*autopilot);
    }
    // Has to run before FinishSummary, which prints the details filled in here. It also detaches
    // the autopilot while both objects still exist; the autopilot, declared later, is destroyed
    // before the engine.
    const auto reportAutopilot = [&] {
        if (autopilot) {
            _summary.details["autopilot"] = {{"activityFrames", autopilot->ActivityFrames()},
                                             {"buttonsPressed", autopilot->ButtonsPressed()},
                                             {"taps", autopilot->Taps()}};
            engine.RemoveInputSource(*autopilot);
        }
    };

    if (!_options.headless) {
        // The window plays until it is closed (or for --frames / --seconds); the same summary follows.
        const auto windowStarted = std::chrono::steady_clock::now();
        // No StageWatch follows a windowed run here, so its summary keeps the stage result "none"
        // and has no stage section.
        const int windowExit = WindowedGame(engine, _options).Run();
        reportAutopilot();
        FinishSummary(engine, std::chrono::duration<double>(std::chrono::steady_clock::now() - windowStarted).count(),
                      windowExit);
        return _summary.exitCode;
    }

    StageWatch stage;
    StrictStop strict(_options.strict);
    const auto started = std::chrono::steady_clock::now();
    // The clock is already running, so the wall time in the summary includes loading the first
    // scene.
    engine.LoadScene(_options.scene.value_or(0));
    // A strict stop leaves the loop as --frames does, so the run ends and saves as any finished run.
    while (!engine.QuitRequested() && !stage.StageOver(engine) && !strict.ShouldStop()) {
        // Both limits are tested before a step, so a limit already reached adds no further frame.
        if (_options.frames && engine.GetTime().FrameCount() >= *_options.frames) {
            break;
        }
        // The slack accepts a sum that rounding left just under the limit. For a limit of 2, a
        // time of 1.9999999995 becomes 2.0000000005 and stops the loop instead of costing one more
        // frame.
        if (_options.seconds && engine.GetTime().UnscaledTimeSinceStart() + 1e-9 >= *_options.seconds) {
            break;
        }
        engine.Step(HeadlessFrameSeconds);
        // Follows the step so that the loop condition and the final report see what this frame
        // changed.
        stage.AfterFrame(engine);
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    _summary.stageResult = stage.Result();
    _summary.stage = stage.Report();
    reportAutopilot();
    // A fatal error keeps code 1 even in a strict run; the strict code replaces only a 0.
    int runExit = engine.HasFatalError() ? 1 : 0;
    // Also an error of the frame that ended the run for another reason.
    if (runExit == 0 && strict.ShouldStop()) {
        runExit = StrictStop::ExitCode;
    }
    FinishSummary(engine, wall, runExit);
    return _summary.exitCode;
}

// Callers set the stage fields and details beforehand, since the text and the JSON are both
// written from _summary here. The log counts are read at this point and so include what was logged
// while the run was ending.
void GameApp::FinishSummary(const Engine& engine, double wallSeconds, int exitCode) {
    _summary.scenesVisited = engine.ScenesVisited();
    _summary.frames = engine.GetTime().FrameCount();
    _summary.gameSeconds = engine.GetTime().TimeSinceStart();
    _summary.wallSeconds = wallSeconds;
    _summary.exitCode = exitCode;
    const LogCounts logged = Log::Counts();
    _summary.errors = logged.errors;
    _summary.warnings = logged.warnings;
    _summary.firstError = logged.firstError;
    std::cout << _summary.ToText();
    if (!_options.summaryJson.empty()) {
        std::ofstream out(_options.summaryJson);
        out << _summary.ToJson().dump(2) << '\n';
        // A file that could not be opened is caught here too, because writing to it leaves the
        // stream failed. The exit code stays that of the run.
        if (!out) {
            std::cerr << "holdout: could not write the summary to " << _options.summaryJson << '\n';
        }
    }
}

} // namespace holdout
