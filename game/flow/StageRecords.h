#pragma once

namespace holdout {

class Component;

// What the preferences keep of each stage the player has played: its number of waves, and the best
// wave (in extreme mode the best survival time) reached in it. Stages are numbered from the first
// stage scene, by the build index of the owner's scene.
class StageRecords {
public:
    // The first stage scene: stage number 0.
    static constexpr int FirstStageBuildIndex = 2;

    explicit StageRecords(const Component& owner);

    int StageNumber() const;
    // The waves of every earlier stage, as stored when each was played.
    int WavesInPreviousStages() const;
    void StoreWavesCount(int totalWavesCount);
    // Kept only when higher than the stored one; a scene before the stages keeps nothing.
    void KeepBest(bool extremeMode, int value);
    void StoreMaxWave(int totalWavesCount);

private:
    const Component& _owner;
};

} // namespace holdout
