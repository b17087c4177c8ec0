#include "app/GameApp.h"

#include <iostream>

#include "engine/core/Log.h"

namespace holdout {

int GameApp::Run() {
    if (_options.checkContent) {
        return CheckContent();
    }
    if (_options.dumpPrefs) {
        return DumpPrefs();
    }
    return RunGame();
}

int GameApp::CheckContent() { return 0; }
int GameApp::DumpPrefs() { return 0; }
int GameApp::RunGame() { return 0; }

} // namespace holdout
