/*
 * Turns the owner's scene into a stage number and keys each preference read or write with it. The
 * figures live in the preference store and are looked up afresh on each call; only the owner is
 * held, by reference, so it must outlive this object.
 */
#include "game/flow/StageRecords.h"

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/prefs/IPreferenceStore.h"
#include "game/base/PrefsKeys.h"

namespace holdout {

StageRecords::StageRecords(const Component& owner) : _owner(owner) {}

// Build index 5 gives stage 3; a scene before the first stage gives a negative number.
int StageRecords::StageNumber() const {
    return _owner.GetScene().BuildIndex() - FirstStageBuildIndex;
}

// For stage 3 this adds up stages 2, 1 and 0; for stage 0 or below the loop does not run and the
// sum is 0.
int StageRecords::WavesInPreviousStages() const {
    const IPreferenceStore& preferences = _owner.GetEngine().GetPreferences();
    int sum = 0;
    for (int stage = StageNumber() - 1; stage >= 0; --stage) {
        sum += PrefsKeys::GetInt(preferences, PrefsKeys::LevelWaves, stage);
    }
    return sum;
}

void StageRecords::StoreWavesCount(int totalWavesCount) {
    _owner.GetEngine().GetPreferences().SetInt(PrefsKeys::Format(PrefsKeys::LevelWaves, StageNumber()),
                                               totalWavesCount);
}

void StageRecords::KeepBest(bool extremeMode, int value) {
    const int stage = StageNumber();
    if (stage < 0) {
        return;
    }
    IPreferenceStore& preferences = _owner.GetEngine().GetPreferences();
    // Higher is better in both modes, so one comparison serves waves and time alike.
    const NumberedPrefKey& key = extremeMode ? PrefsKeys::StageBestTime : PrefsKeys::StageBestWave;
    if (value > PrefsKeys::GetInt(preferences, key, stage)) {
        preferences.SetInt(PrefsKeys::Format(key, stage), value);
    }
}

void StageRecords::StoreMaxWave(int totalWavesCount) {
    const int stage = StageNumber();
    if (stage >= 0) {
        _owner.GetEngine().GetPreferences().SetInt(PrefsKeys::Format(PrefsKeys::StageMaxWave, stage), totalWavesCount);
    }
}

} // namespace holdout
