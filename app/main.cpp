/*
 * Parses the command line, then runs the game or exits with the parser's code.
 */
#include "app/CommandLine.h"
#include "app/GameApp.h"

int main(int argc, char** argv) {
    const holdout::CommandLineResult parsed = holdout::ParseCommandLine(argc, argv);
    if (!parsed.options) {
        return parsed.exitCode;
    }
    return holdout::GameApp(*parsed.options).Run();
}
