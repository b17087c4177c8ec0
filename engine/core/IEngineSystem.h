#pragma once

#include <string>

#include "engine/core/FrameOrder.h"

namespace holdout {

class Scene;

// An engine service stepped at fixed places of the frame (physics, navigation, animation, tweens, UI
// routing, rendering). It is told about scene changes so it can drop what belonged to the old scene.
class IEngineSystem {
public:
    virtual ~IEngineSystem() = default;
    virtual void Step(FramePhase phase, float deltaTime) = 0;
    virtual void OnSceneLoaded(Scene& /*scene*/) {}
    virtual void OnSceneUnloading(Scene& /*scene*/) {}
};

// Where scenes come from: content files in the game, code in tests.
class ISceneSource {
public:
    virtual ~ISceneSource() = default;
    virtual int SceneCount() const = 0;
    virtual std::string SceneName(int buildIndex) const = 0;
    // Fills the empty scene; returns false (after logging why) if the scene cannot be built.
    virtual bool Build(Scene& scene, int buildIndex) = 0;
};

} // namespace holdout
