#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/RunSummary.h"
#include "engine/core/Object.h"

namespace holdout {

class Engine;
class GameController;
class House;
class MonoDI;
class SpawnersHandler;
class WavesHandler;

// Follows the stage scenes of a headless run from the outside: it reads the counters the game keeps
// (waves from the wave director, spawns from the spawn handlers, kills from the game controller) and
// listens for the end of the stage on the scene's signal bus.
//
// The stage is over when the finish signal arrives (won or lost); in a stage without a revive offer, when
// the house or the hero falls. The run goes on while the results screen is up, until the player leaves it.
class StageWatch {
public:
    StageWatch();
    ~StageWatch();
    StageWatch(const StageWatch&) = delete;
    StageWatch& operator=(const StageWatch&) = delete;

    // After every frame: finds the services of a newly loaded stage scene and samples the counters.
    void AfterFrame(Engine& engine);
    // The stage has ended and the player left its results screen (or nobody did for a while): the run
    // has nothing more to show.
    bool StageOver(const Engine& engine) const;
    // What the run summary reports: the last stage scene seen, or nothing when no stage was played.
    std::optional<RunSummary::Stage> Report() const { return _report; }
    std::string Result() const;

private:
    struct Ending;

    void Attach(Engine& engine);
    void Sample(const Engine& engine);

    Ref<MonoDI> _container;
    Ref<WavesHandler> _waves;
    Ref<GameController> _controller;
    Ref<House> _house;
    std::vector<Ref<SpawnersHandler>> _spawners;
    std::shared_ptr<Ending> _ending;
    std::optional<RunSummary::Stage> _report;
};

} // namespace holdout
