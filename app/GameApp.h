#pragma once

#include <memory>

#include "app/CommandLine.h"
#include "app/RunSummary.h"

namespace holdout {

class Engine;
class IPreferenceStore;

// Runs the program as the command line asks: validate content, dump the saves, or play.
class GameApp {
public:
    explicit GameApp(CommandLine options);
    int Run();

private:
    int CheckContent();
    int DumpPrefs();
    int RunGame();
    std::unique_ptr<IPreferenceStore> OpenPreferences(bool createIfMissing, int& exitCode);
    void FinishSummary(const Engine& engine, double wallSeconds, int exitCode);

    CommandLine _options;
    RunSummary _summary;
};

} // namespace holdout
