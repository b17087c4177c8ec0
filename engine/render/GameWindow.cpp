/*
 * Starts SDL video, makes a window with an OpenGL 3.3 core context, and takes them down again in
 * reverse. Open fills in a GameWindow step by step and returns null at the first step that fails.
 * The members set so far tell the destructor what there is to undo, so failed and finished windows
 * share one cleanup path.
 */
#include "engine/render/GameWindow.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include "engine/core/Log.h"
#include "engine/render/DriverSetUp.h"

namespace holdout {
namespace {

void Fail(std::string* error, const std::string& what) {
    // The SDL error is read at once, before the cleanup that follows a failure can replace it.
    const std::string message = what + ": " + SDL_GetError();
    if (error != nullptr) {
        *error = message;
    }
}

} // namespace

struct GameWindow::Token {};

std::unique_ptr<GameWindow> GameWindow::Open(const WindowOptions& options, std::string* error) {
    // Made before anything can fail, so that each early return below releases what was already
    // created.
    auto window = std::make_unique<GameWindow>(Token{});
    // Let a touch screen be a touch screen: no synthetic mouse from fingers and no fingers from the mouse,
    // so each press reaches the input layer once.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Keeps a fullscreen window up when the focus moves to another one.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    const DriverSetUp driverSetUp;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Fail(error, "SDL video could not start");
        return nullptr;
    }
    window->_videoStarted = true;
    // These have to be set before the window is created, because SDL chooses its pixel format from
    // them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    window->_window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       options.width, options.height, flags);
    if (window->_window == nullptr) {
        Fail(error, "the window could not be created");
        return nullptr;
    }
    window->_fullscreen = options.fullscreen;
    window->_context = SDL_GL_CreateContext(window->_window);
    if (window->_context == nullptr) {
        Fail(error, "no OpenGL 3.3 core context");
        return nullptr;
    }
    SDL_GL_MakeCurrent(window->_window, window->_context);
    // epoxy packs the version as major * 10 + minor and asks the current context for it, so this
    // comes after SDL_GL_MakeCurrent. A driver with 2.1 gives 21 and is refused with "2.1" in the
    // message.
    if (epoxy_gl_version() < 33) {
        if (error != nullptr) {
            *error = "OpenGL 3.3 is needed, the driver offers " + std::to_string(epoxy_gl_version() / 10) + "." +
                     std::to_string(epoxy_gl_version() % 10);
        }
        return nullptr;
    }
    // True only when vsync was asked for and the driver accepted it; a refusal is not an error,
    // and HasVsync then reports false.
    window->_vsync = options.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!options.vsync) {
        SDL_GL_SetSwapInterval(0);
    }
    Log::Info("Window {}x{} on '{}', {} ({}), vsync {}", options.width, options.height, SDL_GetCurrentVideoDriver(),
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
              reinterpret_cast<const char*>(glGetString(GL_VERSION)), window->_vsync ? "on" : "off");
    return window;
}

// The context goes before its window, and the video system last. A window that failed partway has
// null or false members for the steps it never reached.
GameWindow::~GameWindow() {
    if (_context != nullptr) {
        SDL_GL_DeleteContext(_context);
    }
    if (_window != nullptr) {
        SDL_DestroyWindow(_window);
    }
    if (_videoStarted) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

Vec2 GameWindow::Size() const {
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(_window, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

Vec2 GameWindow::DrawableSize() const {
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(_window, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

void GameWindow::ToggleFullscreen() {
    _fullscreen = !_fullscreen;
    // Desktop fullscreen keeps the display's current mode and stretches the window over it; 0 goes
    // back to a normal window.
    SDL_SetWindowFullscreen(_window, _fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void GameWindow::Present() {
    // The back buffer's contents are undefined after the swap, so a FrameCapture has to be taken
    // before this.
    SDL_GL_SwapWindow(_window);
}

} // namespace holdout
