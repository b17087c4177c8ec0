/*
 * Steps through the controller's stages as timed phases, counting whole seconds while one spawn
 * loop runs beside the count. Run owns the weights: at a difficulty step it stops the loop, raises
 * them and starts another with the new list, because a running loop works on its own copy. The
 * play clock is a separate routine, so it is not tied to the length of any phase.
 */
#include "game/flow/QuestScript.h"

#include <cstddef>
#include <utility>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/RandomService.h"
#include "engine/routine/Wait.h"
#include "game/flow/ExtremeSpawnUnit.h"
#include "game/flow/GameController.h"
#include "game/flow/QuestStageInfo.h"
#include "game/flow/SpawnersHandler.h"
#include "game/flow/StageInfo.h"

namespace holdout {

QuestScript::QuestScript(Behaviour& owner) : _owner(owner) {}

Routine QuestScript::Run(Ref<GameController> gameController, Ref<SpawnersHandler> spawnersHandler) {
    _spawnersHandler = std::move(spawnersHandler);
    co_await Wait::NextFrame();
    if (!gameController) {
        co_return;
    }
    _phaseCount = static_cast<int>(gameController->ReturnStages().size());
    _owner.StartRoutine(PlayClock());
    for (std::size_t phase = 0; phase < gameController->ReturnStages().size(); ++phase) {
        _phasesReached = static_cast<int>(phase) + 1;
        // `phase` only counts the passes; the entry comes from the controller's stage ID, which
        // the end of each pass moves on by one.
        const StageInfo info = gameController->ReturnCurrentStageInfo();
        _questStageInfo = info.QuestStageInfo;
        const QuestStageInfo* quest = _questStageInfo.Get();
        if (quest == nullptr) {
            Log::Warning("WavesHandler: quest phase {} has no QuestStageInfo; it ends at once", phase);
        } else {
            // A copy, so the raised weights last for this phase only and the asset keeps its
            // configured ones.
            std::vector<ExtremeSpawnUnit> units = quest->enemyInfo;
            int time = 0;
            int stepTime = 0;
            int stepsDone = 1;
            RoutineHandle spawning;
            while (time < quest->stageTimeInSeconds) {
                if (!_owner.IsRoutineRunning(spawning)) {
                    spawning = _owner.StartRoutine(InstantiateEnemiesFromList(units, quest->spawnDelay));
                }
                co_await Wait::Seconds(1.0);
                ++time;
                ++stepTime;
                // With a delay of 10 the steps fall due at seconds 10, 20 and 30, as stepsDone
                // goes 1, 2, 3. A delay of 0 never matches, because stepTime is at least 1 here,
                // so the weights stay as configured.
                if (stepTime == quest->delayBetweenIncreaseDifficulty * stepsDone &&
                    _owner.IsRoutineRunning(spawning)) {
                    _owner.StopRoutine(spawning);
                    spawning = {};
                    for (ExtremeSpawnUnit& unit : units) {
                        unit.currentPriority += unit.onLevelUpValueChange;
                    }
                    ++stepsDone;
                }
            }
            // The phase's spawn loop is left running: it keeps spawning from its list until the stage ends.
        }
        info.ActionOnFinishState.Invoke();
        gameController->SetStageID(gameController->StageID() + 1);
    }
}

std::string QuestScript::PhasesText() const {
    return std::to_string(_phasesReached) + "/" + std::to_string(_phaseCount);
}

Routine QuestScript::PlayClock() {
    for (;;) {
        co_await Wait::Seconds(1.0);
        ++_secondsPlayed;
    }
}

// Each index enters `draws` once per point of priority: priorities 3 and 1 give {0, 0, 0, 1}, so
// the first unit is drawn three times in four. A zero or negative priority adds nothing.
Routine QuestScript::InstantiateEnemiesFromList(std::vector<ExtremeSpawnUnit> units, float delay) {
    std::vector<std::size_t> draws;
    for (std::size_t k = 0; k < units.size(); ++k) {
        for (int n = 0; n < units[k].currentPriority; ++n) {
            draws.push_back(k);
        }
    }
    if (draws.empty()) {
        Log::Warning("WavesHandler: a quest spawn table has no positive priority; it spawns nothing");
    }
    RandomService& random = _owner.GetEngine().GetRandom();
    for (;;) {
        co_await Wait::Seconds(delay);
        // Idling instead of returning keeps the routine running; if it ended, Run would start it
        // again, and log the warning again, every second.
        if (draws.empty() || !_spawnersHandler) {
            continue;
        }
        const std::size_t pick = draws[static_cast<std::size_t>(random.Range(0, static_cast<int>(draws.size())))];
        _spawnersHandler->InstantiateByType(units[pick].type, 1.0f);
    }
}

} // namespace holdout
