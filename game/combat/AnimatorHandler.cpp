#include "game/combat/AnimatorHandler.h"

#include "engine/animation/Animator.h"
#include "engine/content/TypeBuilder.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/Joystick.h"
#include "game/base/signals/FlowSignals.h"
#include "game/combat/AttackHandler.h"

namespace holdout {

void AnimatorHandler::DescribeInjection(InjectionTable<AnimatorHandler>& t) {
    t.Find(&AnimatorHandler::_joystick)
        .Get(&AnimatorHandler::_rigidbody)
        .Get(&AnimatorHandler::_animator)
        .Get(&AnimatorHandler::_attackHandler)
        .Sub(&AnimatorHandler::OnStartLevel)
        .Sub(&AnimatorHandler::OnFinish)
        .Sub(&AnimatorHandler::OnPause);
}

void AnimatorHandler::Describe(TypeBuilder<AnimatorHandler>& /*t*/) {}

void AnimatorHandler::OnUpdate(State /*state*/) {
    Animator* animator = _animator.Get();
    // A fallen hero only plays its death.
    if (_pause || !_gameStarted || _died || animator == nullptr) {
        return;
    }
    if (HasTarget()) {
        // The weapons turn the hero toward its targets, so the run shows as its forward and sideways
        // parts relative to where the hero faces.
        const Joystick* joystick = _joystick.Get();
        const Vec2 axes = joystick != nullptr ? joystick->Direction() : Vec2(0.0f);
        const Vec3 run = math::Forward * axes.y + math::Right * axes.x;
        const float length = glm::length(run);
        const Vec3 d = length > 0.0f ? run / length : Vec3(0.0f);
        animator->SetFloat(ForwardFloat, glm::dot(d, GetTransform().Forward()));
        animator->SetFloat(RightFloat, glm::dot(d, GetTransform().Right()));
    } else {
        // Ground speed: what gravity does to the body while it stands is no run.
        const RigidBody* body = _rigidbody.Get();
        const Vec3 velocity = body != nullptr ? body->Velocity() : Vec3(0.0f);
        animator->SetFloat(ForwardFloat, glm::length(Vec2(velocity.x, velocity.z)));
        animator->SetFloat(RightFloat, 0.0f);
    }
}

bool AnimatorHandler::HasTarget() const {
    const AttackHandler* attack = _attackHandler.Get();
    return attack != nullptr && attack->AtLeastOneTarget();
}

void AnimatorHandler::OnStartLevel(const records::StartMenu::OnStartLevel& /*signal*/) {
    _gameStarted = true;
}

void AnimatorHandler::OnFinish(const records::FinishLevelHandler::FinishSignal& signal) {
    if (signal.IsWin || _died) {
        return;
    }
    _died = true;
    if (Animator* animator = _animator.Get()) {
        animator->SetTrigger(DieTrigger);
    }
}

void AnimatorHandler::OnPause(const Pause& signal) {
    _pause = signal.value;
    if (Animator* animator = _animator.Get()) {
        animator->SetEnabled(!_pause);
    }
}

} // namespace holdout
