#pragma once

#include "engine/content/TypeBuilderFwd.h"
#include "engine/core/Object.h"
#include "framework/di/InjectedMono.h"
#include "game/base/signals/OwnedSignals.h"

namespace holdout {

class FinishView;
class IGameController;
class MoneySystem;
class WaitSystem;

// Ends the stage on screen: on the first finish signal it waits a moment, credits the signal's points and
// opens the results screen. It also keeps the unlock bookkeeping that runs when the player leaves the
// results screen (bound to the screen's buttons in content, through FinishView's call lists).
//
// The same results screen opens for a win and for a loss; whether the stage was won is read from the
// game controller when the bookkeeping runs.
class FinishLevelHandler : public InjectedMono {
    HOLDOUT_INJECTED(FinishLevelHandler, InjectedMono)

public:
    using FinishSignal = records::FinishLevelHandler::FinishSignal;

    // The design's default for `_delayOnWin`, used when content leaves it out.
    static constexpr float DefaultDelayOnWin = 2.0f;
    // The second stage scene: winning it opens extreme mode.
    static constexpr int ExtremeModeBuildIndex = 3;
    static constexpr int MainMenuBuildIndex = 1;

    static void DescribeInjection(InjectionTable<FinishLevelHandler>& t);
    static void Describe(TypeBuilder<FinishLevelHandler>& t);

    // Acts on the first signal of the scene only; later ones are logged and dropped.
    void OnFinishLevel(FinishSignal s);
    // The unlock bookkeeping, then the main menu.
    void CompletedLevel();
    // The unlock bookkeeping, then this stage again.
    void Restart();
    // The furthest scene reached, clamped to the build.
    void OnPressReplay();
    // The next scene, at random once the build is played through.
    void OnPressNext();

    bool WasCalled() const { return _wasCalled; }

private:
    void OpenResults();
    // Drops the saved mid-stage progress and, after a win, records the unlocks.
    void RecordCompletion();

    Ref<IGameController> _gameController;
    Ref<MoneySystem> _money;
    Ref<WaitSystem> _wait;

    Ref<FinishView> _success;
    // Kept for content that names it; the results screen is `_success` for both outcomes.
    Ref<FinishView> _fail;
    float _delayOnWin = DefaultDelayOnWin;

    bool _wasCalled = false;
    FinishSignal _finish{};
};

} // namespace holdout
