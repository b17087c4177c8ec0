#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Engine.h"

namespace holdout {
namespace {

// Counts a loop over the tween list for its whole duration, however it is left.
class IterationScope {
public:
    explicit IterationScope(int& depth) : _depth(&depth) { ++*_depth; }
    ~IterationScope() { --*_depth; }
    IterationScope(const IterationScope&) = delete;
    IterationScope& operator=(const IterationScope&) = delete;

private:
    int* _depth;
};

} // namespace

TweenManager::~TweenManager() = default;

TweenManager& TweenManager::Of(Engine& engine) {
    auto* manager = engine.GetSystem<TweenManager>();
    if (manager == nullptr) {
        throw std::logic_error("no TweenManager was added to the engine");
    }
    return *manager;
}

TweenHandle TweenManager::Add(float duration, Tween::ApplyFn apply, const Object* target) {
    auto tween = std::make_shared<Tween>(duration, std::move(apply), target, _defaultEase);
    TweenHandle handle(tween);
    _tweens.push_back(std::move(tween));
    return handle;
}

void TweenManager::Step(FramePhase /*phase*/, float deltaTime) {
    {
        IterationScope scope(_iterating);
        // Only the tweens that existed when the step began; ones added by callbacks wait for the next.
        // Indexing (not iterators) because callbacks may append and reallocate the list; the tweens
        // themselves stay put, and nothing is erased until the loop is over.
        const size_t count = _tweens.size();
        for (size_t i = 0; i < count; ++i) {
            _tweens[i]->Advance(deltaTime);
        }
    }
    DropFinished();
}

void TweenManager::KillAll(bool complete) {
    {
        IterationScope scope(_iterating);
        const size_t count = _tweens.size();
        for (size_t i = 0; i < count; ++i) {
            _tweens[i]->Kill(complete);
        }
    }
    DropFinished();
}

int TweenManager::KillTweensOf(const Object& target, bool complete) {
    int killed = 0;
    {
        IterationScope scope(_iterating);
        const size_t count = _tweens.size();
        for (size_t i = 0; i < count; ++i) {
            Tween& tween = *_tweens[i];
            if (tween.IsActive() && tween.IsBoundTo(target)) {
                tween.Kill(complete);
                ++killed;
            }
        }
    }
    DropFinished();
    return killed;
}

void TweenManager::PauseAll() {
    for (const auto& tween : _tweens) {
        tween->SetPaused(true);
    }
}

void TweenManager::ResumeAll() {
    for (const auto& tween : _tweens) {
        tween->SetPaused(false);
    }
}

int TweenManager::ActiveCount() const {
    return static_cast<int>(
        std::count_if(_tweens.begin(), _tweens.end(), [](const auto& tween) { return tween->IsActive(); }));
}

void TweenManager::OnSceneUnloading(Scene& /*scene*/) {
    KillAll(false);
}

void TweenManager::DropFinished() {
    if (_iterating > 0) {
        return;
    }
    std::erase_if(_tweens, [](const auto& tween) { return !tween->IsActive(); });
}

} // namespace holdout
