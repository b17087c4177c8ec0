/*
 * Picks an attack by the agent's remaining distance, plays it as a routine and turns the
 * animation's events into signals. The routine sets the attack's centre and radius, ShowArea turns
 * them into a list of points, and ThrowObjects sends stones to that list, so the events depend on
 * this order. Two timers run for an attack: the animation length blocks all new attacks, and the
 * cooldown blocks just the one that was played. The event handlers do nothing once the boss is
 * dead.
 */
#include "game/enemies/FirstBoss.h"
#include "engine/content/TypeBuilder.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavAgent.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/routine/Wait.h"
#include "framework/waits/WaitSystem.h"
#include "game/base/signals/EnemySignals.h"
#include "game/enemies/BossDamageArea.h"

namespace holdout {
namespace {

constexpr int SlamOne = 1;
constexpr int SlamTwo = 2;
constexpr int VolleyNumber = 1;
constexpr int SummonNumber = 1;

} // namespace

// Animation events reach the methods by these names, so renaming one here breaks the clips that
// call it.
void FirstBoss::Describe(TypeBuilder<FirstBoss>& t) {
    t.Inherit<BossBase>();
    t.Operation("ShowArea", &FirstBoss::ShowArea);
    t.Operation("AOEAttack1", &FirstBoss::AOEAttack1);
    t.Operation("AOEAttack2", &FirstBoss::AOEAttack2);
    t.Operation("ThrowObjects", &FirstBoss::ThrowObjects);
    t.Operation("CastEnemies", &FirstBoss::CastEnemies);
}

void FirstBoss::Activate() {
    BeginActivation();
}

// Runs while the boss is in play and not paused, so no attack begins during a pause.
void FirstBoss::OnLiveFrame() {
    CheckIfCanAttack();
}

// MinDistanceToActivate works as an upper limit, and the comparison is strict: with 5, a distance
// of 4.9 qualifies and 5 does not. Table order decides between ready attacks, so an entry with a
// wide reach hides those listed after it. The caller gets a copy.
std::optional<BossAttack> FirstBoss::CheckAttacksByDestination(float distance) {
    for (const BossAttack& attack : _attacks) {
        if (attack.CanAttack && attack.MinDistanceToActivate > distance) {
            return attack;
        }
    }
    return std::nullopt;
}

void FirstBoss::CheckIfCanAttack() {
    if (!_canAttack) {
        return;
    }
    NavAgent* agent = Agent();
    if (agent == nullptr) {
        return;
    }
    const std::optional<BossAttack> attack = CheckAttacksByDestination(agent->RemainingDistance());
    if (!attack) {
        return;
    }
    agent->SetIsStopped(true);
    // Cleared in the same frame the attack is chosen, or the next frame would start a second one
    // over it.
    _canAttack = false;
    StartRoutine(AttackRoutine(*attack, attack->Name()));
    // Type and number are copied out because the callback runs long after the local attack is
    // gone. Together they name the table entry to switch off now and on again later.
    const BossAttackType type = attack->AttackType;
    const int number = attack->AttackCount;
    SwitchAttackAvailability(type, number, false);
    if (WaitSystem* waits = Waits()) {
        // The cooldown counts from the start of the attack, not its end. With a 2 s animation and
        // a 10 s cooldown, other attacks may start after 2 s and this one after 10 s.
        waits->WaitRoutine(attack->Cooldown, Ref<Object>(this),
                           [this, type, number] { SwitchAttackAvailability(type, number, true); });
    }
    Log::Info("{}", EnumNames<BossAttackType>::Names[static_cast<std::size_t>(type)]);
}

Routine FirstBoss::AttackRoutine(BossAttack attack, std::string name) {
    if (Animator* animator = GetAnimator()) {
        animator->SetTrigger(name);
    }
    const Vec3 position = GetTransform().Position();
    const Vec3 hero = HeroPosition();
    const Vec3 facing{hero.x, position.y, hero.z};
    // Taking the boss's own height keeps the turn level. With the hero exactly above or below
    // there is no direction to look in, so the turn is skipped.
    if (facing != position) {
        GetTransform().LookAt(facing);
    }
    switch (attack.AttackType) {
    case BossAttackType::RangeAttack:
        _attackPosition = hero;
        break;
    case BossAttackType::MeleeAttack:
        _attackPosition = position;
        break;
    case BossAttackType::BonusAttack:
        // CastEnemies centres on the boss itself and does not read this value.
        _attackPosition = Vec3(0.0f);
        break;
    }
    _attackRadius = attack.Range;
    // The agent stands still and no other attack may start until this wait ends.
    co_await Wait::Seconds(attack.AnimationDuration);
    _canAttack = true;
    if (NavAgent* agent = Agent()) {
        agent->SetIsStopped(false);
    }
}

void FirstBoss::ShowArea(int count) {
    if (_isDead) {
        return;
    }
    // This changes the stored centre itself. From a height of 0 the first call draws at 0.1 and a
    // second in the same attack at 0.2, and the next attack sets the centre anew.
    _attackPosition.y += AreaRaise;
    // The ring has only so many points; an event asking for more gets them all.
    const int shown = std::clamp(count, 0, OffsetCount);
    _attackPositions.clear();
    for (int i = 0; i < shown; ++i) {
        _attackPositions.push_back(_attackPosition + _instantiatePositions[static_cast<std::size_t>(i)]);
    }
    // The points are stored before this test, so a volley has its targets even when there is no
    // circle to draw.
    if (!_bossDamageAreaPrefab) {
        return;
    }
    const Quat flat = math::FromEuler(Vec3(90.0f, 0.0f, 0.0f));
    // The radius becomes a width: a range of 3 scales the circle to 6. The circle is tilted by 90
    // degrees to lie flat, so its own x and y carry the size.
    const float across = 2.0f * _attackRadius;
    for (const Vec3& point : _attackPositions) {
        GameObject& circle = _bossDamageAreaPrefab.Instantiate(GetScene(), point, flat);
        circle.GetTransform().SetLocalScale(Vec3(across, across, 1.0f));
        if (auto* area = circle.GetComponent<BossDamageArea>()) {
            area->FillImage();
        }
    }
}

// Looks up the slam by its number, whether or not it is cooling down, because by now the attack is
// already switched off. No such entry means no signal.
void FirstBoss::Slam(int number) {
    if (_isDead || !_signalBus) {
        return;
    }
    const std::optional<BossAttack> attack = ReturnAttackByType(BossAttackType::MeleeAttack, number);
    if (!attack) {
        return;
    }
    _signalBus->Fire(TriggerAOEAttack{
        .Damage = attack->Damage, .Range = attack->Range, .Particle = attack->Partile, .ParticleCount = SlamParticles});
}

void FirstBoss::AOEAttack1() {
    Slam(SlamOne);
}

void FirstBoss::AOEAttack2() {
    Slam(SlamTwo);
}

void FirstBoss::ThrowObjects() {
    if (_isDead || !_signalBus) {
        return;
    }
    // The entry supplies just the particle here. Without it the stones still fly, but with an
    // empty effect, unlike a slam, which needs its entry for damage and range.
    const std::optional<BossAttack> attack = ReturnAttackByType(BossAttackType::RangeAttack, VolleyNumber);
    const Vec3 from = _throwPosition ? _throwPosition->Position() : GetTransform().Position();
    _signalBus->Fire(ThrowObject{.Count = StonesPerVolley,
                                 .InstantiatePosition = from,
                                 .TargetPositions = _attackPositions,
                                 .Particle = attack ? attack->Partile : Ref<ParticleEmitter>{}});
}

void FirstBoss::CastEnemies() {
    if (_isDead || !_signalBus) {
        return;
    }
    const std::optional<BossAttack> attack = ReturnAttackByType(BossAttackType::BonusAttack, SummonNumber);
    _signalBus->Fire(CastEnemiesAround{.InstantiateCenter = GetTransform().Position(),
                                       .ParticleOnInstantiate = attack ? attack->Partile : Ref<ParticleEmitter>{}});
}

void FirstBoss::TakeDamage(int value) {
    // Waiting hidden for its turn it cannot be hurt, and once its health is gone it cannot die again.
    if (!_activated || !LoseHealth(value)) {
        return;
    }
    // Reached once per life, because LoseHealth returns true just for the hit that empties the
    // health.
    Die();
    StartJetonDrop();
    RollInGameBonus();
}

} // namespace holdout
