#pragma once

#include <cstdint>
#include <functional>
#include <unordered_set>
#include <vector>

#include "engine/core/IEngineSystem.h"
#include "engine/core/Object.h"

namespace holdout {

class ParticleEmitter;

// Simulates every particle emitter of the scene once per frame with game time. Added by the
// composition root after the AnimationSystem, in the same phase, so effects started by clip events move
// in the frame they start:
//
//     engine.AddSystem(std::make_unique<ParticleSystem>(), {FramePhase::Animation});
//
// Emitters sign up when enabled (and the scene's active ones when the system is added to an engine
// that already has a scene); disabled and inactive ones are skipped, destroyed ones forgotten.
class ParticleSystem final : public IEngineSystem {
public:
    void Register(ParticleEmitter& emitter);
    // Every active, enabled emitter that has particles, in sign-up order: what the renderer draws.
    void Walk(const std::function<void(const ParticleEmitter&)>& visit) const;
    // Particles alive in every emitter signed up.
    int ParticleCount() const;

    void Step(FramePhase phase, float deltaTime) override;
    void OnSceneLoaded(Scene& scene) override;
    void OnSceneUnloading(Scene& scene) override;

private:
    std::vector<Ref<ParticleEmitter>> _emitters;
    std::unordered_set<std::uint64_t> _known;
};

} // namespace holdout
