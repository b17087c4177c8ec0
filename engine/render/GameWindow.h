#pragma once

#include <memory>
#include <string>

#include "engine/core/Math.h"

struct SDL_Window;

namespace holdout {

struct WindowOptions {
    std::string title = "Holdout";
    // Window pixels; portrait like the phones the game is laid out for.
    int width = 540;
    int height = 960;
    bool fullscreen = false;
    bool vsync = true;
};

// The SDL window with its OpenGL 3.3 core context, current on the calling thread for the window's life.
// Under SDL_VIDEODRIVER=offscreen it renders through EGL with no display, which is how screenshots and
// render tests run on a build machine.
class GameWindow {
public:
    // Null (with the reason in `error`) when no window or GL 3.3 context can be had.
    static std::unique_ptr<GameWindow> Open(const WindowOptions& options, std::string* error = nullptr);

    // Only Open can make one: the token type is private.
    struct Token;
    explicit GameWindow(const Token& /*token*/) {}
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    SDL_Window* Handle() const { return _window; }
    void* GlContext() const { return _context; }

    // In window coordinates: what pointer positions and the UI layout use.
    Vec2 Size() const;
    // In framebuffer pixels (larger than Size on a high-density screen).
    Vec2 DrawableSize() const;

    void ToggleFullscreen();
    bool IsFullscreen() const { return _fullscreen; }
    // Whether swaps wait for the display; without it the caller paces frames itself.
    bool HasVsync() const { return _vsync; }
    void Present();

private:
    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    bool _fullscreen = false;
    bool _vsync = false;
    bool _videoStarted = false;
};

} // namespace holdout
