#pragma once

#include "app/CommandLine.h"

namespace holdout {

class Engine;

// Plays a composed engine in a window until it is closed: SDL events become the game's input, frames are
// paced at 60 per second (vsync where the display offers it) and fed their real length, F11 toggles full
// screen, F12 saves a screenshot, and losing the focus pauses the application. With --screenshot the
// frames are a fixed 1/60 s, so the picture of frame N is the same on every machine; --speed max also
// feeds fixed frames, without vsync or pacing, as fast as they can be drawn.
class WindowedGame {
public:
    WindowedGame(Engine& engine, const CommandLine& options) : _engine(engine), _options(options) {}
    // The program's exit code: 0, 1 for a scene that could not be built, 2 without a window.
    int Run();

private:
    Engine& _engine;
    const CommandLine& _options;
};

} // namespace holdout
