#pragma once

#include "engine/content/TypeBuilderFwd.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/base/signals/OwnedSignals.h"
#include "game/combat/Handler.h"

namespace holdout {

class AttackHandler;
class Joystick;
class RigidBody;
struct Pause;
struct UpgradePlayerStats;
struct UpgradePlayerStatsByClothes;

// Turns the joystick into the hero's velocity and facing. While running the hero faces where it runs,
// unless the weapons have a target (then they turn it); standing, it stops. Speed bonuses from skins,
// clothes and upgrades add up to at most MaxMoveSpeed. Once the stage is over the hero stands still
// for good.
class MovementHandler : public Handler {
    HOLDOUT_INJECTED(MovementHandler, Handler)

public:
    // The design caps the hero's speed at 220 whatever the bonuses, and counts each joystick axis below
    // 0.1 as centred.
    static constexpr float MaxMoveSpeed = 220.0f;
    static constexpr float DeadZone = 0.1f;

    static void DescribeInjection(InjectionTable<MovementHandler>& t);
    static void Describe(TypeBuilder<MovementHandler>& t);

    // Sets the body's velocity to the normalised flat `direction` times step length times the move
    // speed (so the hero covers MoveSpeed x step units per second), replacing what it had; with
    // `lookAt` the hero turns at once to face along it. Nothing once the stage is over.
    void Move(Vec3 direction, bool lookAt);
    float MoveSpeed() const { return _moveSpeed; }
    // Editor value, for a hero built in code; capped like every bonus.
    void SetMoveSpeed(float speed);
    bool IsPaused() const { return _paused; }
    bool HasFinished() const { return _died; }

    void OnUpdate(State state) override;

private:
    void OnPause(const Pause& signal);
    void OnClothes(const UpgradePlayerStatsByClothes& signal);
    void OnUpgrade(const UpgradePlayerStats& signal);
    void OnFinish(const records::FinishLevelHandler::FinishSignal& signal);
    void AddSpeed(float bonus);
    void Stop();
    bool HasTarget() const;

    float _moveSpeed = 200.0f;
    Ref<Joystick> _joystick;
    Ref<AttackHandler> _attackHandler;
    Ref<RigidBody> _rigidbody;
    bool _died = false;
    bool _paused = false;
};

} // namespace holdout
