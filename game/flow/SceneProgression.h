#pragma once

#include "engine/content/TypeBuilderFwd.h"
#include "framework/di/InjectedMono.h"

namespace holdout {

// Which scene comes next. A service on the system object that every behaviour receives as
// `_sceneProgression`; the finish screen's next and replay buttons go through it.
//
// Build order: 0 start-up, 1 main menu, 2 and up the stages. The counters live in the preference store
// and are written the moment they change.
class SceneProgression : public InjectedMono {
    HOLDOUT_INJECTED(SceneProgression, InjectedMono)

public:
    static void Describe(TypeBuilder<SceneProgression>& /*t*/) {}

    // Build index of the furthest scene reached through the next button (1 before any).
    int CurrentScene() const;
    void SetCurrentScene(int buildIndex);
    // Finishes through the next button, counting from 1; the HUD shows it as the level number.
    int TotalFinishedScenes() const;
    void SetTotalFinishedScenes(int count);
    // A fallback for the replay button once the last scene is passed (-1 when absent).
    int LastLoadedScene() const;
    void SetLastLoadedScene(int buildIndex);

    // The next button: the furthest scene reached, else the last one, else (`isFinalRandom`, once the
    // build is played through) a random scene other than this one.
    void LoadNextScene(bool isFinalRandom);
    // The replay button: the furthest scene reached, clamped to the build.
    void ReloadScene();

private:
    int ChooseNextScene(bool isFinalRandom, int active, int sceneCount) const;
};

} // namespace holdout
