#pragma once

#include <string>
#include <vector>

#include "engine/content/AssetRef.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

namespace holdout {

class Behaviour;
class GameController;
class SpawnersHandler;
struct ExtremeSpawnUnit;
struct QuestStageInfo;

// The quest script: one timed phase per catalogue entry, each spawning from its weighted table and
// raising the weights at every difficulty step, then running the entry's end-of-phase wiring. A
// phase's spawn loop outlives the phase and keeps spawning until the stage ends. Everything runs as
// routines of the owner, which stops them with the stage.
//
// A quest stage has no waves and leaves the level timer alone, so the results screen reads its figures
// here: the phase reached out of the phases, and the seconds played since the script began.
class QuestScript {
public:
    explicit QuestScript(Behaviour& owner);

    // The number of phases the results count against, known from the catalogue before the start.
    void SetPhaseCount(int count) { _phaseCount = count; }
    Routine Run(Ref<GameController> gameController, Ref<SpawnersHandler> spawnersHandler);

    // "reached/phases": the phase being played counts as reached, and after the last one all of them.
    std::string PhasesText() const;
    // Whole seconds of game time since the script began; it goes on after the last phase, while the
    // phases' spawning does, until the stage ends.
    int SecondsPlayed() const { return _secondsPlayed; }
    int PhasesReached() const { return _phasesReached; }

private:
    Routine PlayClock();
    // Forever: every `delay` seconds one enemy drawn from `units` by weight.
    Routine InstantiateEnemiesFromList(std::vector<ExtremeSpawnUnit> units, float delay);

    Behaviour& _owner;
    Ref<SpawnersHandler> _spawnersHandler;
    // The phase being played.
    AssetRef<QuestStageInfo> _questStageInfo;
    int _phaseCount = 0;
    int _phasesReached = 0;
    int _secondsPlayed = 0;
};

} // namespace holdout
