#pragma once

#include "framework/signals/ISignal.h"
#include "game/base/FinishData.h"

// Records that belong to the class owning their event: the stage's start tap (StartMenu) and its end
// (FinishLevelHandler). They live here, in a namespace named after the owner, so that the many senders
// and listeners can name them without pulling in the owner's class; each owner re-exports its record, so
// inside the owner it reads `FinishLevelHandler::FinishSignal` as it always did. Signal names in logs drop
// the `records::` scope and keep the owner.
namespace holdout::records {

namespace FinishLevelHandler {
struct FinishSignal {
    using Signal = ISignal;
    bool IsWin = false;
    // Money added to the purse when the results screen opens.
    int AmountOfPoints = 0;
    bool ShowPoints = false;
    FinishData Data{};
};
} // namespace FinishLevelHandler

namespace StartMenu {
// The player tapped the start overlay.
struct OnStartLevel {
    using Signal = ISignal;
};
} // namespace StartMenu

} // namespace holdout::records
