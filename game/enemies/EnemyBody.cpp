/*
 * Holds what zombies and bosses do alike: stand still in a pause, pick targets and walk to them,
 * slow down when frozen, lose health and die. Update runs OnLiveFrame and the run animation only
 * while InPlay holds and no pause is on. A routine repeats the choice of target until FallDead
 * stops it, and both kinds pass through FallDead to die. The subclass decides when to wake, what
 * follows death and where to go when idle.
 */
#include "game/enemies/EnemyBody.h"
#include "engine/content/TypeBuilder.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/RandomService.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/routine/Wait.h"
#include "framework/waits/WaitSystem.h"
#include "game/allies/ConstructableObjectsHandler.h"
#include "game/base/IGameController.h"
#include "game/combat/HealthBar.h"
#include "game/economy/Jeton.h"
#include "game/enemies/EnemyRules.h"

namespace holdout {
namespace {

// Frozen, a walker keeps half its speed.
constexpr float FrozenSpeedFactor = 0.5f;
constexpr float JetonHeight = 1.0f;

} // namespace

EnemyBody::EnemyBody(const Defaults& defaults)
    : _damageRange(defaults.damageRange), _health(defaults.health), _type(defaults.type),
      _resourcesOnDeath(defaults.resourcesOnDeath), _isDead(defaults.dead) {}

void EnemyBody::DescribeInjection(InjectionTable<EnemyBody>& t) {
    t.Find(&EnemyBody::_constructableObjectsHandler)
        .In(&EnemyBody::_waitSystem)
        .InInterface(&EnemyBody::_gameController)
        .Get(&EnemyBody::_agent)
        .Get(&EnemyBody::_collider)
        .Get(&EnemyBody::_animator)
        .Get(&EnemyBody::_rigidbody)
        .GetChild(&EnemyBody::_healthBar);
}

void EnemyBody::Describe(TypeBuilder<EnemyBody>& t) {
    t.Field("_damageRange", &EnemyBody::_damageRange).Range(0.0, 100.0);
    t.Field("_checkTargetsRange", &EnemyBody::_checkTargetsRange).Range(0.0, 500.0);
    t.Field("_resourcesOnDeath", &EnemyBody::_resourcesOnDeath).Range(0.0, 1000.0);
    t.Field("_healthDropProcent", &EnemyBody::_healthDropProcent).Range(0.0, 100.0);
    t.Field("_jetonsOnDeath", &EnemyBody::_jetonsOnDeath).Range(0.0, 1000.0);
    t.Field("_jetonDropProcent", &EnemyBody::_jetonDropProcent).Range(0.0, 100.0);
}

NavAgent* EnemyBody::Agent() const {
    return _agent.Get();
}
Animator* EnemyBody::GetAnimator() const {
    return _animator.Get();
}
RigidBody* EnemyBody::Body() const {
    return _rigidbody.Get();
}
CapsuleCollider* EnemyBody::Capsule() const {
    return _collider.Get();
}
HealthBar* EnemyBody::GetHealthBar() const {
    return _healthBar.Get();
}
WaitSystem* EnemyBody::Waits() const {
    return _waitSystem.Get();
}
IGameController* EnemyBody::Controller() const {
    return _gameController.Get();
}
Transform& EnemyBody::EnemyTransform() {
    return GetTransform();
}

void EnemyBody::Update() {
    if (!InPlay() || HoldForPause()) {
        return;
    }
    OnLiveFrame();
    UpdateRunParameter();
}

// A dead enemy's agent stays off and its body kinematic even when the pause ends, so the signal
// cannot set a corpse walking.
void EnemyBody::OnPause(Pause signal) {
    _paused = signal.value;
    const bool alive = !_isDead;
    if (NavAgent* agent = Agent()) {
        agent->SetEnabled(!_paused && alive);
    }
    if (Animator* animator = GetAnimator()) {
        animator->SetSpeed(_paused ? 0.0f : 1.0f);
    }
    if (RigidBody* body = Body()) {
        body->SetKinematic(_paused || !alive);
    }
}

// Catches a pause whose signal was missed, such as one already running when a boss woke. It can
// only start a pause; the end comes by signal through OnPause.
bool EnemyBody::HoldForPause() {
    if (IGameController* controller = Controller(); controller != nullptr && controller->IsOnPause() && !_paused) {
        OnPause(Pause{.value = true});
    }
    return _paused;
}

void EnemyBody::UpdateRunParameter() {
    EnemyRules::FollowRunSpeed(GetAnimator(), Agent(), GetEngine().GetTime().DeltaTime());
}

void EnemyBody::ReadWalkingSpeeds() {
    NavAgent* agent = Agent();
    if (agent == nullptr) {
        return;
    }
    // The agent must be at full speed here. Read while slowed from 4 to 2, it would take 2 as
    // normal and 1 as slow.
    _normalSpeed = agent->MaxSpeed();
    _slowSpeed = _normalSpeed * FrozenSpeedFactor;
    if (_isFrozen) {
        agent->SetMaxSpeed(_slowSpeed);
    }
}

void EnemyBody::SetIsFrozen(bool frozen) {
    _isFrozen = frozen;
    // Until a speed has been read only the flag is kept, and ReadWalkingSpeeds applies it later.
    if (NavAgent* agent = Agent(); agent != nullptr && _normalSpeed > 0.0f) {
        agent->SetMaxSpeed(frozen ? _slowSpeed : _normalSpeed);
    }
}

void EnemyBody::ShowFullHealth() {
    if (HealthBar* bar = GetHealthBar()) {
        // At least 1, so the bar does not get a range of zero, and set before the value that is
        // measured against it.
        bar->SetMaxValue(static_cast<float>(std::max(_health, 1)));
        bar->Show();
        bar->UpdateValue(static_cast<float>(_health));
    }
}

void EnemyBody::CountAlive() {
    if (IGameController* controller = Controller()) {
        controller->SetEnemiesCount(controller->EnemiesCount() + 1);
    }
}

// Returns the shared _hits, which the next call empties, so use the result before querying again.
// It is empty without a physics world.
const std::vector<Collider*>& EnemyBody::QueryAround(Vec3 point, float radius) {
    _hits.clear();
    if (auto* world = GetEngine().GetSystem<PhysicsWorld>()) {
        world->OverlapVerticalCylinder(point, radius, _hits, MaxSearchHits, EnemyRules::SearchLayers(*world));
    }
    return _hits;
}

// The query is passed as a function, so it runs only if the rules call it. IdleTarget, by
// contrast, is worked out on every call, even when a target is found, and should stay cheap.
Vec3 EnemyBody::ChooseTarget() {
    const Vec3 position = GetTransform().Position();
    return EnemyRules::ChooseTarget(
               _constructableObjectsHandler.Get(), position,
               [&]() -> const std::vector<Collider*>& { return QueryAround(position, _checkTargetsRange); })
        .value_or(IdleTarget());
}

void EnemyBody::SetDestination(Vec3 position) {
    if (_paused) {
        return;
    }
    if (NavAgent* agent = Agent(); agent != nullptr && agent->Enabled()) {
        // Keeps the walker's own height, so only x and z of the target count.
        agent->SetDestination(Vec3(position.x, GetTransform().Position().y, position.z));
    }
}

// Has no end of its own: FallDead stops it, so each life must start it once.
Routine EnemyBody::CheckForTargetByPriority() {
    for (;;) {
        SetDestination(ChooseTarget());
        co_await Wait::Seconds(TargetPassSeconds);
    }
}

// Takes the damage and reports whether this blow killed; the caller must then bring on the death
// itself. 30 health less 40 leaves -10 and returns true, and the next hit returns false at the
// first test.
bool EnemyBody::LoseHealth(int damage) {
    if (_health < 1 || _isDead) {
        return false;
    }
    _health -= damage;
    if (HealthBar* bar = GetHealthBar()) {
        bar->UpdateValue(static_cast<float>(_health));
    }
    return _health <= 0;
}

bool EnemyBody::FallDead() {
    if (_isDead) {
        return false;
    }
    // Set before the other steps, so a second cause of death in the same frame stops at the test
    // above and the counts change once.
    _isDead = true;
    StopAllRoutines();
    if (HealthBar* bar = GetHealthBar()) {
        bar->Hide();
    }
    if (IGameController* controller = Controller()) {
        controller->SetEnemiesCount(controller->EnemiesCount() - 1);
        controller->SetEnemiesKilled(controller->EnemiesKilled() + 1);
    }
    EnemyRules::SwitchOffForDeath(Capsule(), Body(), Agent(), GetAnimator());
    // An attack stopped during its delay did not reach the line that allows the next one; without
    // this the next life could not strike.
    _canAttack = true;
    return true;
}

// Succeeds on one value out of 101 - percent: 100 always drops, 90 one time in 11, 50 one time in
// 51, and 0 not at all. The floor of 1 keeps the range from being empty above 100.
bool EnemyBody::RollsDrop(int percent) {
    return percent != 0 && Controller() != nullptr && GetEngine().GetRandom().Range(0, std::max(101 - percent, 1)) == 0;
}

void EnemyBody::ThrowJeton() {
    IGameController* controller = Controller();
    Jeton* jeton = controller != nullptr ? controller->ReturnJeton() : nullptr;
    // Nothing is thrown when there is no controller or it has no jeton to give.
    if (jeton == nullptr) {
        return;
    }
    jeton->EnableResource();
    jeton->GetTransform().SetPosition(GetTransform().Position() + Vec3(0.0f, JetonHeight, 0.0f));
    jeton->Force(EnemyRules::PickupPush(GetEngine().GetRandom()));
}

void EnemyBody::RollInGameBonus() {
    EnemyRules::RollInGameBonus(GetEngine().GetRandom(), _signalBus.Get(), GetTransform().Position());
}

} // namespace holdout
