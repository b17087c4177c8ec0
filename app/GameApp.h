#pragma once

#include "app/CommandLine.h"
#include "app/RunSummary.h"

namespace holdout {

// The composition root: builds the engine and its systems, the registries and the content, opens the
// save store, and runs the frame loop for as long as the command line asks.
class GameApp {
public:
    explicit GameApp(CommandLine options) : _options(std::move(options)) {}
    int Run();

private:
    int CheckContent();
    int DumpPrefs();
    int RunGame();

    CommandLine _options;
    RunSummary _summary;
};

} // namespace holdout
