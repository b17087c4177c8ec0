#pragma once

#include <cstdint>
#include <unordered_set>
#include <vector>

#include "engine/core/IEngineSystem.h"
#include "engine/core/Object.h"

namespace holdout {

class Animator;

// Steps every Animator of the scene once per frame with game time, in the order they were first
// enabled. Added by the composition root:
//
//     engine.AddSystem(std::make_unique<AnimationSystem>(), {FramePhase::Animation});
//
// Animators sign up when enabled (and, when the system is added to an engine that already has a scene,
// the scene's active ones are picked up then). Disabled and inactive ones are skipped, destroyed ones
// forgotten; one enabled during a step (by a clip event, say) first moves on the next step.
class AnimationSystem final : public IEngineSystem {
public:
    void Register(Animator& animator);
    // Animators signed up and not destroyed, inactive ones included.
    int Count() const;

    void Step(FramePhase phase, float deltaTime) override;
    void OnSceneLoaded(Scene& scene) override;
    void OnSceneUnloading(Scene& scene) override;

private:
    std::vector<Ref<Animator>> _animators;
    std::unordered_set<std::uint64_t> _known;
};

} // namespace holdout
