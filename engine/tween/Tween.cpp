#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace holdout {
namespace {

// Frame times arrive as floats, so sixty frames of 1/60 s add up to a hair under or over one second.
// Anything this close to a boundary counts as having reached it, so a tween ends on the frame it should.
double Slack(double seconds) {
    return 1e-6 * (1.0 + seconds);
}

} // namespace

Tween::Tween(float duration, ApplyFn apply, const Object* target, Ease ease)
    : _duration(std::isfinite(duration) && duration > 0.0f ? duration : 0.0f), _ease(ease), _apply(std::move(apply)),
      _target(target ? target->GetLifetime() : nullptr) {}

bool Tween::IsBoundTo(const Object& target) const {
    return _target != nullptr && _target == target.GetLifetime();
}

long long Tween::CycleAt(double active) const {
    if (_duration <= 0.0f) {
        return 0;
    }
    return static_cast<long long>(std::floor((active + Slack(active)) / _duration));
}

float Tween::EndProgress() const {
    if (_loopType != LoopType::Yoyo) {
        return 1.0f;
    }
    if (_loops > 0) {
        return _loops % 2 == 0 ? 0.0f : 1.0f;
    }
    // An endless yoyo told to complete stops at the far end of the leg it is on.
    const long long cycle = CycleAt(std::max(0.0, _elapsed - _delay));
    return cycle % 2 == 0 ? 1.0f : 0.0f;
}

void Tween::Advance(float deltaTime) {
    if (_done) {
        return;
    }
    if (!TargetAlive()) {
        _done = true;
        return;
    }
    if (_paused) {
        return;
    }
    if (deltaTime > 0.0f) {
        _elapsed += deltaTime;
    }
    const double delay = _delay;
    if (_elapsed + Slack(delay) < delay) {
        return;
    }
    const double active = std::max(0.0, _elapsed - delay);
    if (_loops > 0) {
        const double total = static_cast<double>(_duration) * _loops;
        if (active + Slack(total) >= total) {
            Finish();
            return;
        }
    } else if (_duration <= 0.0f) {
        Apply(EndProgress());
        return;
    }
    const long long cycle = CycleAt(active);
    const double into = std::max(0.0, active - static_cast<double>(cycle) * _duration);
    float fraction = std::clamp(static_cast<float>(into / _duration), 0.0f, 1.0f);
    if (_loopType == LoopType::Yoyo && cycle % 2 == 1) {
        fraction = 1.0f - fraction;
    }
    Apply(fraction);
}

void Tween::Kill(bool complete) {
    if (_done) {
        return;
    }
    if (complete) {
        Finish();
    } else {
        _done = true;
    }
}

bool Tween::Apply(float rawProgress) {
    if (!_apply) {
        return true;
    }
    try {
        _apply(Evaluate(_ease, rawProgress));
        return true;
    } catch (...) {
        // A tween whose setter fails would fail every frame; it goes, and says why once.
        Log::Exception("tween update", std::current_exception());
        _done = true;
        return false;
    }
}

void Tween::Finish() {
    // Marked done before anything runs, so the last apply and the callback see the tween as over and
    // cannot complete it a second time (a callback that kills everything includes this tween).
    _done = true;
    if (!TargetAlive() || !Apply(EndProgress()) || !TargetAlive()) {
        return;
    }
    _completed = true;
    CompleteFn callback = std::move(_onComplete);
    _onComplete = nullptr;
    if (!callback) {
        return;
    }
    try {
        callback();
    } catch (...) {
        Log::Exception("tween completion callback", std::current_exception());
    }
}

std::shared_ptr<Tween> TweenHandle::Live() const {
    std::shared_ptr<Tween> tween = _tween.lock();
    return (tween && tween->IsActive()) ? tween : nullptr;
}

bool TweenHandle::IsActive() const {
    return Live() != nullptr;
}

bool TweenHandle::IsPlaying() const {
    auto tween = Live();
    return tween && tween->IsPlaying();
}

void TweenHandle::Pause() const {
    if (auto tween = Live()) {
        tween->SetPaused(true);
    }
}

void TweenHandle::Resume() const {
    if (auto tween = Live()) {
        tween->SetPaused(false);
    }
}

void TweenHandle::Kill(bool complete) const {
    if (auto tween = Live()) {
        tween->Kill(complete);
    }
}

TweenHandle TweenHandle::SetEase(Ease ease) const {
    if (auto tween = Live()) {
        tween->SetEase(ease);
    }
    return *this;
}

TweenHandle TweenHandle::SetDelay(float seconds) const {
    if (auto tween = Live()) {
        tween->SetDelay(seconds);
    }
    return *this;
}

TweenHandle TweenHandle::OnComplete(Tween::CompleteFn callback) const {
    if (auto tween = Live()) {
        tween->SetOnComplete(std::move(callback));
    }
    return *this;
}

TweenHandle TweenHandle::SetLoops(int count, LoopType type) const {
    if (auto tween = Live()) {
        tween->SetLoops(count, type);
    }
    return *this;
}

} // namespace holdout
