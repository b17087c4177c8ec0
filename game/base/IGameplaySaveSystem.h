#pragma once

namespace holdout {

// The mid-stage snapshot of a classic stage, as the wave director sees it: one call at the start of every
// sub-wave. The service lives on the director's own object; a stage without it simply keeps no snapshot.
class IGameplaySaveSystem {
public:
    virtual ~IGameplaySaveSystem() = default;

    // `levelID` is the stage scene's build index minus 1 (so 0 never names a stage and can mean "none").
    virtual void SaveCurrentLevelProgress(int levelID, int waveID, int subWaveID, int totalWavesCount, int softResource,
                                          int hardResource) = 0;
};

} // namespace holdout
