/*
 * Keeps the list of animators and advances the active ones in sign-up order. Animators register
 * themselves when enabled, and a scene load picks up those already active; the id set beside the
 * list keeps both routes from adding one twice.
 */
#include "engine/animation/AnimationSystem.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace holdout {

void AnimationSystem::Register(Animator& animator) {
    if (_known.insert(animator.GetInstanceID()).second) {
        _animators.emplace_back(&animator);
    }
}

int AnimationSystem::Count() const {
    return static_cast<int>(std::count_if(_animators.begin(), _animators.end(),
                                          [](const Ref<Animator>& a) { return static_cast<bool>(a); }));
}

void AnimationSystem::Step(FramePhase /*phase*/, float deltaTime) {
    // Clip events can enable animators and so grow the list during the loop. The count taken
    // beforehand leaves newcomers for the next step, and indexing survives a reallocation.
    const size_t count = _animators.size();
    bool forgotten = false;
    for (size_t i = 0; i < count; ++i) {
        Animator* animator = _animators[i].Get();
        if (animator == nullptr) {
            forgotten = true;
            continue;
        }
        if (!animator->IsActiveAndEnabled()) {
            continue;
        }
        try {
            animator->Advance(deltaTime);
        } catch (...) {
            // Event handlers are guarded one by one; this is the animator itself failing.
            Log::Exception("animator on '" + animator->GetGameObject().Name() + "'", std::current_exception());
        }
    }
    // Removal waits until the loop is over so that no index shifts. A destroyed animator can't be
    // asked for its id, so the set is rebuilt from the survivors.
    if (forgotten) {
        std::erase_if(_animators, [](const Ref<Animator>& a) { return !a; });
        _known.clear();
        for (const Ref<Animator>& a : _animators) {
            _known.insert(a->GetInstanceID());
        }
    }
}

void AnimationSystem::OnSceneLoaded(Scene& scene) {
    for (Animator* animator : scene.FindObjectsOfType<Animator>()) {
        if (animator->IsActiveAndEnabled()) {
            Register(*animator);
        }
    }
}

void AnimationSystem::OnSceneUnloading(Scene& /*scene*/) {
    _animators.clear();
    _known.clear();
}

} // namespace holdout
