#include "app/WindowedGame.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <iostream>
#include <thread>

#include "app/DataFolder.h"
#include "app/FrameRateMeter.h"
#include "app/StrictStop.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/FrameCapture.h"
#include "engine/render/GameWindow.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlInputSource.h"

namespace holdout {
namespace {

using Clock = std::chrono::steady_clock;

constexpr double TargetFrameSeconds = 1.0 / 60.0;
// A longer frame (a stall, a dragged window) is fed as this much, so the game does not leap ahead.
constexpr float MaxFrameSeconds = 0.1f;
// How often a playing window logs the frame rate it kept.
constexpr double FrameRateLogSeconds = 5.0;

void LogFrameRate(const char* what, const FrameRateMeter::Report& r) {
    Log::Info("Frame rate {}: {:.1f} fps, {} frames in {:.1f} s, worst {:.1f} ms, 99% under {:.1f} ms, {} long", what,
              r.fps, r.frames, r.seconds, r.worstMs, r.slowPercentileMs, r.longFrames);
}

std::filesystem::path ScreenshotFile(const CommandLine& options, long long frame) {
    const std::time_t now = std::time(nullptr);
    char stamp[32] = {};
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
    return ResolveDataFolder(options.dataDir) / "screenshots" /
           ("holdout-" + std::string(stamp) + "-" + std::to_string(frame) + ".png");
}

bool Save(const RenderSystem& render, const std::filesystem::path& file) {
    std::error_code ec;
    if (file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path(), ec);
    }
    const Vec2 pixels = render.Window().DrawableSize();
    const FrameCapture capture = FrameCapture::ReadBackBuffer(static_cast<int>(pixels.x), static_cast<int>(pixels.y));
    if (!capture.WritePng(file)) {
        Log::Error("Could not write the screenshot {}", file.string());
        return false;
    }
    Log::Info("Screenshot {} ({}x{})", file.string(), capture.width, capture.height);
    return true;
}

} // namespace

int WindowedGame::Run() {
    const bool capture = !_options.screenshot.empty();
    // Fixed frames, unpaced: a screenshot is the same on every machine, and --speed max plays as fast
    // as the machine draws while the game itself still sees 60 frames a second.
    const bool fixedFrames = capture || _options.speedMax;
    WindowOptions windowOptions;
    windowOptions.fullscreen = _options.fullscreen;
    windowOptions.vsync = !fixedFrames;
    std::string error;
    auto window = GameWindow::Open(windowOptions, &error);
    if (!window) {
        std::cerr << "holdout: no window (" << error
                  << "). Run with --headless, or with SDL_VIDEODRIVER=offscreen to render without a display.\n";
        return 2;
    }
    SdlInputSource input;
    input.SetScreenSize(window->Size());
    auto& render = _engine.AddSystem(std::make_unique<RenderSystem>(_engine, std::move(window)), {FramePhase::Render});
    GameWindow& win = render.Window();
    _engine.AddInputSource(input);

    // A screenshot run without a frame count pictures the first frame.
    const std::optional<long long> frames =
        capture ? std::optional<long long>(_options.frames.value_or(1)) : _options.frames;
    _engine.LoadScene(_options.scene.value_or(0));
    bool paused = false;
    bool captured = false;
    FrameRateMeter meter(TargetFrameSeconds, FrameRateLogSeconds);
    StrictStop strict(_options.strict);
    auto last = Clock::now();
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(TargetFrameSeconds));
    auto nextFrame = last;
    while (!_engine.QuitRequested()) {
        const auto frameStart = Clock::now();
        bool screenshotAsked = false;
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
            const WindowAction action = input.Push(event);
            switch (action) {
            case WindowAction::Quit:
                _engine.RequestQuit();
                break;
            case WindowAction::ToggleFullscreen:
                win.ToggleFullscreen();
                break;
            case WindowAction::Screenshot:
                screenshotAsked = true;
                break;
            case WindowAction::Pause:
            case WindowAction::Resume:
                // Only changes are passed on: a window also gains the focus when it first opens.
                if (const bool pause = action == WindowAction::Pause; pause != paused) {
                    paused = pause;
                    _engine.SetApplicationPaused(paused);
                }
                break;
            case WindowAction::Resized:
            case WindowAction::None:
                break;
            }
        }
        if (_engine.QuitRequested()) {
            break;
        }
        input.SetScreenSize(win.Size());

        const float real = std::chrono::duration<float>(frameStart - last).count();
        last = frameStart;
        // The first frame measures the window opening and the scene load, not the game's pace.
        if (_engine.GetTime().FrameCount() > 0) {
            meter.AddFrame(real);
            if (const auto recent = meter.TakeWindow()) {
                LogFrameRate("recent", *recent);
            }
        }
        _engine.Step(fixedFrames ? static_cast<float>(TargetFrameSeconds) : std::clamp(real, 0.0f, MaxFrameSeconds));

        const bool framesDone = frames && _engine.GetTime().FrameCount() >= *frames;
        const bool secondsDone =
            _options.seconds && _engine.GetTime().UnscaledTimeSinceStart() + 1e-9 >= *_options.seconds;
        if (capture && (framesDone || secondsDone)) {
            captured = Save(render, _options.screenshot);
        }
        if (screenshotAsked) {
            Save(render, ScreenshotFile(_options, _engine.GetTime().FrameCount()));
        }
        win.Present();
        if (framesDone || secondsDone || strict.ShouldStop()) {
            break;
        }
        if (!fixedFrames) {
            // Frames are due on a fixed beat, so the oversleep of one wake-up is taken from the next
            // wait instead of adding up to a rate below 60; after a stall the beat starts again from now.
            nextFrame += period;
            const auto now = Clock::now();
            if (nextFrame < now - period) {
                nextFrame = now;
            }
            std::this_thread::sleep_until(nextFrame);
        }
    }
    _engine.RemoveInputSource(input);
    LogFrameRate("overall", meter.Total());
    if (_engine.HasFatalError()) {
        return 1;
    }
    if (strict.ShouldStop()) {
        return StrictStop::ExitCode;
    }
    return capture && !captured ? 1 : 0;
}

} // namespace holdout
