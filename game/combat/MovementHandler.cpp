/*
 * Converts the joystick reading into a body velocity and a facing on each handler tick. OnUpdate
 * chooses between running and standing, and Move does the filtering, scaling and turning. Signals
 * change the conditions: clothes and upgrades raise the capped speed, a pause suspends the ticks,
 * and the finish signal locks Move.
 */
#include "game/combat/MovementHandler.h"

#include <algorithm>
#include <cmath>

#include "engine/content/TypeBuilder.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/Joystick.h"
#include "game/base/signals/CombatSignals.h"
#include "game/base/signals/FlowSignals.h"
#include "game/combat/AttackHandler.h"

namespace holdout {

void MovementHandler::DescribeInjection(InjectionTable<MovementHandler>& t) {
    t.Find(&MovementHandler::_joystick)
        .Get(&MovementHandler::_attackHandler)
        .Get(&MovementHandler::_rigidbody)
        .Sub(&MovementHandler::OnPause)
        .Sub(&MovementHandler::OnClothes)
        .Sub(&MovementHandler::OnUpgrade)
        .Sub(&MovementHandler::OnFinish);
}

void MovementHandler::Describe(TypeBuilder<MovementHandler>& t) {
    t.Field("_moveSpeed", &MovementHandler::_moveSpeed).Range(0.0, MaxMoveSpeed);
}

void MovementHandler::SetMoveSpeed(float speed) {
    _moveSpeed = std::min(MaxMoveSpeed, speed);
}

// Ignores its parameter and goes by _state, the copy that Handler holds.
void MovementHandler::OnUpdate(State /*state*/) {
    if (_paused) {
        return;
    }
    const Joystick* joystick = _joystick.Get();
    if (_state == State::Run && joystick != nullptr) {
        // With a target the attack handler turns the hero; without one it faces where it runs.
        Move(Vec3(joystick->Horizontal(), 0.0f, joystick->Vertical()), !HasTarget());
    } else {
        // A zero direction writes a zero velocity, vertical part included.
        Move(Vec3(0.0f), false);
    }
}

void MovementHandler::Move(Vec3 direction, bool lookAt) {
    if (_died) {
        return;
    }
    Vec3 flat(direction.x, 0.0f, direction.z);
    // Each axis is tested alone, so (0.05, 0.8) runs straight along z. The rest is normalised, so
    // a slight tilt beyond the dead zone runs as fast as a full one.
    if (std::abs(flat.x) < DeadZone) {
        flat.x = 0.0f;
    }
    if (std::abs(flat.z) < DeadZone) {
        flat.z = 0.0f;
    }
    const float length = glm::length(flat);
    // At speed 200 and a step of 0.02 seconds the velocity is 4 units per second. The length test
    // prevents a division by zero when both axes are centred.
    const Vec3 velocity = length > 0.0f ? flat / length * (GetTime().DeltaTime() * _moveSpeed) : Vec3(0.0f);
    if (RigidBody* body = _rigidbody.Get()) {
        body->SetVelocity(velocity);
    }
    if (lookAt && length > 0.0f) {
        GetTransform().SetRotation(math::LookRotation(flat / length));
    }
}

bool MovementHandler::HasTarget() const {
    const AttackHandler* attack = _attackHandler.Get();
    return attack != nullptr && attack->AtLeastOneTarget();
}

void MovementHandler::AddSpeed(float bonus) {
    _moveSpeed = std::min(MaxMoveSpeed, _moveSpeed + bonus);
}

void MovementHandler::Stop() {
    if (RigidBody* body = _rigidbody.Get()) {
        const Vec3 velocity = body->Velocity();
        // Keeps the vertical velocity, so a fall in progress continues, unlike a Move with zero
        // direction.
        body->SetVelocity(Vec3(0.0f, velocity.y, 0.0f));
    }
}

void MovementHandler::OnPause(const Pause& signal) {
    _paused = signal.value;
    // Paused, the hero would otherwise keep the last velocity it was given and slide on.
    if (_paused) {
        Stop();
    }
}

void MovementHandler::OnClothes(const UpgradePlayerStatsByClothes& signal) {
    AddSpeed(static_cast<float>(signal.MoveSpeed));
}

void MovementHandler::OnUpgrade(const UpgradePlayerStats& signal) {
    if (signal.upgradConfig != nullptr) {
        AddSpeed(signal.upgradConfig->MovingSpeed);
    }
}

void MovementHandler::OnFinish(const records::FinishLevelHandler::FinishSignal& /*signal*/) {
    // Move does nothing from now on, so the hero must not keep running with its last velocity.
    Stop();
    // Nothing in this class clears the flag again, so later ticks cannot restart the hero.
    _died = true;
}

} // namespace holdout
