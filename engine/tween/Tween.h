#pragma once

#include <functional>
#include <memory>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

namespace holdout {

// What a looping tween does at the end of each cycle: start over, or play back the way it came.
enum class LoopType { Restart, Yoyo };

// One running animation: a timeline of `duration` seconds after `delay`, pushed through an ease into an
// apply function. Owned by the TweenManager, which advances it once per frame; game code holds a
// TweenHandle. A tween bound to a target dies silently (no completion) once the target is destroyed.
class Tween {
public:
    using ApplyFn = std::function<void(float easedProgress)>;
    using CompleteFn = std::function<void()>;

    // `target` may be null for a tween that belongs to nothing in particular.
    Tween(float duration, ApplyFn apply, const Object* target, Ease ease);

    // Adds `deltaTime` of game time: waits out the delay, applies the eased progress, and on the step that
    // reaches the end applies progress 1 then calls the completion callback.
    void Advance(float deltaTime);
    // Stops the tween for good; with `complete` it first jumps to its end value and calls the callback.
    void Kill(bool complete);

    bool IsActive() const { return !_done && TargetAlive(); }
    bool IsPlaying() const { return IsActive() && !_paused; }
    bool IsCompleted() const { return _completed; }
    bool IsBoundTo(const Object& target) const;

    void SetPaused(bool paused) { _paused = paused; }
    void SetEase(Ease ease) { _ease = ease; }
    void SetDelay(float seconds) { _delay = seconds > 0.0f ? seconds : 0.0f; }
    void SetOnComplete(CompleteFn callback) { _onComplete = std::move(callback); }
    // `count` plays in all; -1 (or any negative count) loops until killed; 0 plays once.
    void SetLoops(int count, LoopType type) {
        _loops = count < 0 ? -1 : (count == 0 ? 1 : count);
        _loopType = type;
    }

    float Duration() const { return _duration; }
    float Delay() const { return _delay; }
    Ease GetEase() const { return _ease; }
    int Loops() const { return _loops; }
    // Seconds of this tween's own clock so far, delay included (paused time does not count).
    double Elapsed() const { return _elapsed; }

private:
    bool TargetAlive() const { return !_target || _target->alive; }
    bool Apply(float rawProgress);
    void Finish();
    // Raw progress the tween rests at once every loop has played.
    float EndProgress() const;
    // Whole cycles behind the tween on its active clock (its elapsed time after the delay).
    long long CycleAt(double active) const;

    float _duration;
    float _delay = 0.0f;
    Ease _ease;
    ApplyFn _apply;
    CompleteFn _onComplete;
    std::shared_ptr<const Lifetime> _target;
    int _loops = 1;
    LoopType _loopType = LoopType::Restart;
    double _elapsed = 0.0;
    bool _paused = false;
    bool _done = false;
    bool _completed = false;
};

// Game code's grip on a tween. Checked: once the tween completed, was killed, lost its target or its
// manager went away, the handle reads inactive and every call on it does nothing. The chaining setters
// return a copy, so `Tweens::Move(...).SetEase(Ease::Linear).OnComplete(...)` can be kept or dropped.
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::weak_ptr<Tween> tween) : _tween(std::move(tween)) {}

    bool IsActive() const;
    bool IsPlaying() const;
    void Pause() const;
    void Resume() const;
    // Stops the tween; with `complete` it jumps to the end value and fires the completion callback first.
    void Kill(bool complete = false) const;

    TweenHandle SetEase(Ease ease) const;
    TweenHandle SetDelay(float seconds) const;
    TweenHandle OnComplete(Tween::CompleteFn callback) const;
    TweenHandle SetLoops(int count, LoopType type = LoopType::Restart) const;

private:
    std::shared_ptr<Tween> Live() const;
    std::weak_ptr<Tween> _tween;
};

} // namespace holdout
