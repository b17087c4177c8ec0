#pragma once

#include <string_view>

#include "engine/content/TypeBuilderFwd.h"
#include "engine/core/Object.h"
#include "game/base/signals/OwnedSignals.h"
#include "game/combat/Handler.h"

namespace holdout {

class Animator;
class AttackHandler;
class Joystick;
class RigidBody;
struct Pause;

// Drives the hero's locomotion animation from the stage start on: with a target the weapons turn the
// hero, so the run is split into its forward and sideways parts relative to the hero's facing; without
// one "Forward" is simply the speed. A lost stage plays the death once. While paused the animation
// holds still.
class AnimatorHandler : public Handler {
    HOLDOUT_INJECTED(AnimatorHandler, Handler)

public:
    static constexpr std::string_view ForwardFloat = "Forward";
    static constexpr std::string_view RightFloat = "Right";
    static constexpr std::string_view DieTrigger = "Die";

    static void DescribeInjection(InjectionTable<AnimatorHandler>& t);
    static void Describe(TypeBuilder<AnimatorHandler>& t);

    bool GameStarted() const { return _gameStarted; }
    bool IsPaused() const { return _pause; }
    bool Died() const { return _died; }

    void OnUpdate(State state) override;

private:
    void OnStartLevel(const records::StartMenu::OnStartLevel& signal);
    void OnFinish(const records::FinishLevelHandler::FinishSignal& signal);
    void OnPause(const Pause& signal);
    bool HasTarget() const;

    Ref<Joystick> _joystick;
    Ref<RigidBody> _rigidbody;
    Ref<Animator> _animator;
    Ref<AttackHandler> _attackHandler;
    bool _died = false;
    bool _pause = false;
    bool _gameStarted = false;
};

} // namespace holdout
