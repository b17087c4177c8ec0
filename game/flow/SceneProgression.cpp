#include "game/flow/SceneProgression.h"

#include "engine/content/TypeBuilder.h"
#include "engine/core/Engine.h"
#include "engine/prefs/IPreferenceStore.h"
#include "game/base/PrefsKeys.h"

namespace holdout {

int SceneProgression::CurrentScene() const {
    return PrefsKeys::GetInt(GetEngine().GetPreferences(), PrefsKeys::CurrentScene);
}

void SceneProgression::SetCurrentScene(int buildIndex) {
    PrefsKeys::SetInt(GetEngine().GetPreferences(), PrefsKeys::CurrentScene, buildIndex);
}

int SceneProgression::TotalFinishedScenes() const {
    return PrefsKeys::GetInt(GetEngine().GetPreferences(), PrefsKeys::TotalFinishedScenes);
}

void SceneProgression::SetTotalFinishedScenes(int count) {
    PrefsKeys::SetInt(GetEngine().GetPreferences(), PrefsKeys::TotalFinishedScenes, count);
}

int SceneProgression::LastLoadedScene() const {
    return PrefsKeys::GetInt(GetEngine().GetPreferences(), PrefsKeys::LastLoadedRandom);
}

void SceneProgression::SetLastLoadedScene(int buildIndex) {
    PrefsKeys::SetInt(GetEngine().GetPreferences(), PrefsKeys::LastLoadedRandom, buildIndex);
}

void SceneProgression::LoadNextScene(bool isFinalRandom) {
    Engine& engine = GetEngine();
    SetTotalFinishedScenes(TotalFinishedScenes() + 1);
    const int active = GetScene().BuildIndex();
    if (CurrentScene() < active + 1) {
        SetCurrentScene(active + 1);
    }
    const int next = ChooseNextScene(isFinalRandom, active, engine.SceneCount());
    // Last: outside a frame the load replaces this scene, and this behaviour with it, at once.
    engine.LoadScene(next);
}

int SceneProgression::ChooseNextScene(bool isFinalRandom, int active, int sceneCount) const {
    const int current = CurrentScene();
    if (current < sceneCount) {
        return current;
    }
    if (!isFinalRandom) {
        return sceneCount - 1;
    }
    if (sceneCount == 3) {
        return active == 1 ? 2 : 1;
    }
    if (sceneCount > 3) {
        // The furthest-reached counter is left alone, so every later press picks at random again.
        RandomService& random = GetEngine().GetRandom();
        int pick = random.Range(1, sceneCount);
        while (pick == active) {
            pick = random.Range(1, sceneCount);
        }
        return pick;
    }
    // A build with at most one scene after the start-up scene has nowhere else to go; the engine
    // refuses an index past its end.
    return 2;
}

void SceneProgression::ReloadScene() {
    Engine& engine = GetEngine();
    const int sceneCount = engine.SceneCount();
    if (CurrentScene() >= sceneCount) {
        const int fallback = LastLoadedScene();
        SetCurrentScene(fallback >= 1 ? fallback : sceneCount - 1);
    }
    engine.LoadScene(CurrentScene());
}

} // namespace holdout
