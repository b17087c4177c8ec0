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
    std::string dataDir;     // empty: the user's data folder
    std::string contentDir;  // empty: the content shipped with the build
    std::optional<int> scene;
    std::uint64_t seed = 1;
    std::optional<long long> frames;
    std::optional<double> seconds;
    std::string inputFile;
    std::string summaryJson;
};

struct CommandLineResult {
    std::optional<CommandLine> options; // empty when the program should exit with `exitCode`
    int exitCode = 0;
};

// Parses argv; prints help or the error itself.
CommandLineResult ParseCommandLine(int argc, char** argv);

} // namespace holdout
