/*
 * Turns argv into a CommandLine, or into an exit code when the program should not go on. CLI11
 * writes plain options straight into the fields of one CommandLine as it parses. Values that need
 * a test for being given, or a translation, wait in locals and are copied over once parsing has
 * succeeded. Limits on values and combinations are declared beforehand, so a bad one surfaces as a
 * parse error and no partly filled options are returned.
 */
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

namespace holdout {

CommandLineResult ParseCommandLine(int argc, char** argv) {
    CLI::App cli{"Holdout: defend the house against waves of zombies."};
    CommandLine options;
    cli.add_flag("--headless", options.headless, "Run without a window, at a fixed 60 frames per second");
    cli.add_flag("--check-content", options.checkContent, "Validate every scene, template and asset, then exit");
    cli.add_flag("--dump-prefs", options.dumpPrefs, "Print the saved preferences as one JSON object, then exit");
    cli.add_option("--data-dir", options.dataDir, "Folder for saves (default: $XDG_DATA_HOME/holdout)");
    cli.add_option("--content-dir", options.contentDir, "Folder of the game's content (default: the shipped one)");
    // A local stands in because the field is an optional. The -1 never gets out, since the value
    // is copied only when the option was given.
    int scene = -1;
    auto* sceneOption =
        cli.add_option("--scene", scene, "Start at this build index instead of 0")->check(CLI::NonNegativeNumber);
    cli.add_option("--seed", options.seed, "Seed of the random generator (default 1)");
    long long frames = 0;
    auto* framesOption = cli.add_option("--frames", frames, "Stop after this many frames")->check(CLI::PositiveNumber);
    double seconds = 0.0;
    auto* secondsOption =
        cli.add_option("--seconds", seconds, "Stop after this many seconds of play")->check(CLI::PositiveNumber);
    cli.add_option("--input", options.inputFile, "Play the timed input actions of this JSON file")
        ->check(CLI::ExistingFile);
    cli.add_option("--summary-json", options.summaryJson, "Write the end-of-run summary to this JSON file");
    auto* screenshotOption = cli.add_option("--screenshot", options.screenshot,
                                            "Write a PNG of the last frame (with --frames N: frame N), then exit");
    cli.add_flag("--fullscreen", options.fullscreen, "Start the window full screen (F11 toggles it)");
    cli.add_flag("--autopilot", options.autopilot, "Let the scripted player play (consent, start, the stage)");
    cli.add_flag("--strict", options.strict,
                 "Stop at the first logged error and exit with code 3 (a run otherwise logs it and plays on)");
    std::string speed = "normal";
    cli.add_option("--speed", speed, "normal, or max: step frames as fast as possible (no vsync in a window)")
        ->check(CLI::IsMember({"normal", "max"}));
    // The lookup by name needs --headless to be registered already. Giving both options then fails
    // in parse.
    screenshotOption->excludes(cli.get_option("--headless"));
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // A request for help also arrives here as an exception. exit prints the help or the
        // message and returns 0 for help, nonzero for an error.
        return {std::nullopt, cli.exit(e)};
    }
    options.speedMax = speed == "max";
    // Counting occurrences keeps --scene 0 apart from no --scene: the first stores 0, the second
    // leaves the optional empty.
    if (sceneOption->count() > 0) {
        options.scene = scene;
    }
    if (framesOption->count() > 0) {
        options.frames = frames;
    }
    if (secondsOption->count() > 0) {
        options.seconds = seconds;
    }
    return {options, 0};
}

} // namespace holdout
