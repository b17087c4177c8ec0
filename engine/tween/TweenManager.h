#pragma once

#include <memory>
#include <vector>

#include "engine/core/IEngineSystem.h"
#include "engine/tween/Tween.h"

namespace holdout {

class Engine;

// Runs every tween of the engine. Added once by the composition root:
//     engine.AddSystem(std::make_unique<TweenManager>(), {FramePhase::Tweens});
// and stepped with the frame's game time, so the time scale slows or freezes tweens with everything else.
// Tweens made during a step (from a completion callback, say) first move on the next step, and any call
// here is safe from inside a tween's own apply or completion callback.
class TweenManager final : public IEngineSystem {
public:
    TweenManager() = default;
    ~TweenManager() override;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // The engine's tween manager; throws std::logic_error if none was added.
    static TweenManager& Of(Engine& engine);

    // A tween of `duration` seconds calling `apply` with eased progress each step. With a target, the
    // tween lives no longer than the target does.
    TweenHandle Add(float duration, Tween::ApplyFn apply, const Object* target = nullptr);

    // Kills every tween alive at the time of the call; with `complete` each first jumps to its end and
    // fires its callback (tweens those callbacks start are left running).
    void KillAll(bool complete = false);
    // Kills the tweens bound to `target`; returns how many.
    int KillTweensOf(const Object& target, bool complete = false);
    void PauseAll();
    void ResumeAll();
    // Tweens not yet completed or killed, paused and delayed ones included.
    int ActiveCount() const;

    // The ease new tweens start with (OutQuad unless changed, as in most tweening libraries).
    void SetDefaultEase(Ease ease) { _defaultEase = ease; }
    Ease DefaultEase() const { return _defaultEase; }

    void Step(FramePhase phase, float deltaTime) override;
    // Whatever was animating belonged to the old scene.
    void OnSceneUnloading(Scene& scene) override;

private:
    void DropFinished();

    std::vector<std::shared_ptr<Tween>> _tweens;
    Ease _defaultEase = Ease::OutQuad;
    int _iterating = 0; // > 0 while a loop over _tweens is running; nothing is erased then
};

} // namespace holdout
