#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace holdout {

// What the player or a script asked for on the command line.
struct CommandLine {
    bool headless = false;
    bool checkContent = false;
    bool dumpPrefs = false;
    std::string dataDir;    // empty: the user's data folder
    std::string contentDir; // empty: the content shipped with the build
    std::optional<int> scene;
    std::uint64_t seed = 1;
    std::optional<long long> frames;
    std::optional<double> seconds;
    std::string inputFile;
    std::string summaryJson;
    // Windowed runs only: a PNG of the last frame (the --frames'th), after which the program exits.
    std::string screenshot;
    bool fullscreen = false;
    // The scripted player plays instead of the person at the keyboard.
    bool autopilot = false;
    // Steps as fast as the machine allows: headless runs always do; a window stops waiting for vsync and
    // the 60 Hz pacing (frames are still fed their fixed 1/60 s, so the game plays the same).
    bool speedMax = false;
    // The first logged error ends the run (cleanly, as a quit would) with StrictStop::ExitCode.
    bool strict = false;
};

struct CommandLineResult {
    std::optional<CommandLine> options; // empty when the program should exit with `exitCode`
    int exitCode = 0;
};

// Parses argv; prints help or the error itself.
CommandLineResult ParseCommandLine(int argc, char** argv);

} // namespace holdout
