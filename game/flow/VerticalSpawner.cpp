/*
 * Sends climbers at random intervals between the start and finish signals. RandomSpawn waits and
 * calls SendClimber, which creates the enemy and starts two things side by side: a tween that
 * raises it, ending in FinishClimb, and a routine that triggers the climb animation shortly before
 * the top. The pause flag is shared by all of them: tweens are paused and resumed through the
 * _tweens list, while the routines poll the flag.
 */
#include "game/flow/VerticalSpawner.h"

#include <glm/geometric.hpp>

#include "engine/animation/Animator.h"
#include "engine/content/BuildContext.h"
#include "engine/content/TypeBuilder.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RandomService.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/RigidBody.h"
#include "engine/routine/Wait.h"
#include "engine/tween/Tweens.h"
#include "framework/waits/WaitSystem.h"
#include "game/allies/House.h"
#include "game/base/signals/FlowSignals.h"
#include "game/enemies/Enemy.h"
#include "game/flow/EnemySpawner.h"

namespace holdout {

void VerticalSpawner::DescribeInjection(InjectionTable<VerticalSpawner>& t) {
    t.Find(&VerticalSpawner::_house)
        .In(&VerticalSpawner::_waitSystem)
        .Sub(&VerticalSpawner::OnStartLevel)
        .Sub(&VerticalSpawner::OnFinish)
        .Sub(&VerticalSpawner::OnPause);
}

void VerticalSpawner::Describe(TypeBuilder<VerticalSpawner>& t) {
    t.Field("_target", &VerticalSpawner::_target).Required();
    t.Field("t1", &VerticalSpawner::_t1).Min(0.0);
    t.Field("t2", &VerticalSpawner::_t2).Min(0.0);
    t.Field("_zombie", &VerticalSpawner::_zombie).Required();
    t.Field("_shortcutKey", &VerticalSpawner::_shortcutKey);
    // Equal bounds pass and both faults are reported in one go, since the first does not return
    // early. An empty shortcut name is allowed and means no shortcut.
    t.Check([](VerticalSpawner& spawner, BuildContext& context) {
        bool ok = true;
        if (spawner._t1 > spawner._t2) {
            context.Error("t2", "the interval between climbers runs from t1 to t2, so t2 cannot be below t1");
            ok = false;
        }
        if (!spawner._shortcutKey.empty() && !KeyFromName(spawner._shortcutKey)) {
            context.Error("_shortcutKey", "'" + spawner._shortcutKey + R"(' is not a key name ("A".."Z", ...))");
            ok = false;
        }
        return ok;
    });
}

bool VerticalSpawner::IsSpawning() const {
    return _spawning;
}

void VerticalSpawner::Update() {
    // The key name is resolved on the first Update and kept from then on.
    if (!_shortcutKey.empty() && !_shortcut) {
        _shortcut = KeyFromName(_shortcutKey);
    }
    if (_shortcut && GetInput().GetKeyDown(*_shortcut)) {
        // The new bounds count from the next draw in RandomSpawn; an interval already running
        // keeps its length.
        _t1 = ShortcutT1;
        _t2 = ShortcutT2;
    }
}

void VerticalSpawner::OnStartLevel(records::StartMenu::OnStartLevel /*signal*/) {
    // A second start signal would otherwise run a second spawning loop and overwrite the handle of
    // the first, which OnFinish could then no longer stop.
    if (_spawning) {
        return;
    }
    _spawning = true;
    _randomSpawn = StartRoutine(RandomSpawn());
}

void VerticalSpawner::OnFinish(records::FinishLevelHandler::FinishSignal /*signal*/) {
    // Only the spawning loop stops; climbs under way keep their tweens and finish as usual.
    StopRoutine(_randomSpawn);
    _randomSpawn = {};
    _spawning = false;
}

void VerticalSpawner::OnPause(Pause signal) {
    _pause = signal.value;
    ForgetFinishedTweens();
    for (const TweenHandle& tween : _tweens) {
        if (_pause) {
            tween.Pause();
        } else {
            tween.Resume();
        }
    }
}

Routine VerticalSpawner::RandomSpawn() {
    for (;;) {
        // Each climber gets a freshly drawn interval. The pause is looked at only once that
        // interval has run out, and then holds the climber back until a poll finds the pause over.
        co_await Wait::Seconds(GetEngine().GetRandom().Range(_t1, _t2));
        while (_pause) {
            co_await Wait::Seconds(PausePollSeconds);
        }
        SendClimber();
    }
}

// Returns null when a reference is unset or the template has no Enemy at its root; RandomSpawn
// ignores the result and simply tries again after the next interval.
Enemy* VerticalSpawner::SendClimber() {
    if (!_zombie || !_target) {
        Log::Error("VerticalSpawner '{}' has no _zombie or no _target; no climber sent", GetGameObject().Name());
        return nullptr;
    }
    const Vec3 self = GetTransform().Position();
    const Vec3 target = _target->Position();
    // Both points lie at ground height: foot below or above the target, wall below or above the
    // spawner. With the spawner at (3, -4, 0) and the target at (5, 0, 0), wall is (3, -0.1, 0)
    // and foot is (5, -0.1, 0).
    const Vec3 foot(target.x, GroundHeight, target.z);
    const Vec3 wall(self.x, GroundHeight, self.z);

    GameObject& created = _zombie.Instantiate(GetScene(), foot, Quat(1.0f, 0.0f, 0.0f, 0.0f));
    auto* climber = created.GetComponent<Enemy>();
    if (climber == nullptr) {
        Log::Error("VerticalSpawner '{}': template '{}' has no Enemy at its root; destroyed", GetGameObject().Name(),
                   _zombie.Name());
        GetScene().Destroy(created);
        return nullptr;
    }
    Transform& body = created.GetTransform();
    body.SetRotation(math::LookRotation(GetTransform().Forward()));
    if (auto* rigidBody = created.GetComponent<RigidBody>()) {
        // Gravity would pull against the tween that raises the body; FinishClimb turns it on
        // again.
        rigidBody->SetUseGravity(false);
    }
    body.SetPosition(self);

    const Ref<Enemy> ref(climber);
    StartRoutine(ClimbUpWhenReady(ref));
    const TweenHandle climb = Tweens::Move(GetEngine(), body, wall, ClimbSeconds).SetEase(Ease::Linear);
    climb.OnComplete([spawner = Ref<VerticalSpawner>(this), ref, wall, foot] {
        if (VerticalSpawner* s = spawner.Get()) {
            s->FinishClimb(ref, wall, foot);
        }
    });
    // A climber sent while the game is paused waits for the pause to end like the others.
    if (_pause) {
        climb.Pause();
    }
    ForgetFinishedTweens();
    _tweens.push_back(climb);
    return climber;
}

// Counts eight steps of 0.5 s to reach 4 s, so in an unpaused climb of 5 s the trigger comes about
// 1 s before the end. The pause is tested between steps, so a step already begun counts in full.
Routine VerticalSpawner::ClimbUpWhenReady(Ref<Enemy> climber) {
    float counted = 0.0f;
    while (counted < ClimbUpAfterSeconds) {
        while (_pause) {
            co_await Wait::Seconds(PausePollSeconds);
        }
        co_await Wait::Seconds(ClimbUpStepSeconds);
        counted += ClimbUpStepSeconds;
    }
    if (Enemy* enemy = climber.Get()) {
        if (auto* animator = enemy->GetGameObject().GetComponent<Animator>()) {
            animator->SetTrigger(ClimbUpTrigger);
        }
    }
}

void VerticalSpawner::FinishClimb(const Ref<Enemy>& climber, Vec3 wall, Vec3 foot) {
    ForgetFinishedTweens();
    // The enemy may be gone before its climb ends, hence the Ref and this test.
    Enemy* enemy = climber.Get();
    if (enemy == nullptr) {
        return;
    }
    Vec3 away = foot - wall;
    away.y = 0.0f;
    // With the spawner straight above or below the target there is no direction to normalise, and
    // the enemy stays practically at the wall. In the example of SendClimber the direction is (1,
    // 0, 0) and the enemy ends at (3.1, -0.1, 0).
    if (glm::length(away) > 1e-6f) {
        away = glm::normalize(away);
    }
    enemy->GetTransform().SetPosition(wall + away * StepOffDistance);
    enemy->SetupTargetPos(EnemySpawner::TargetPosition(_house, *this));
    enemy->ReEnable(1.0f);
    if (auto* rigidBody = enemy->GetGameObject().GetComponent<RigidBody>()) {
        rigidBody->SetUseGravity(true);
    }
}

// A paused tween has to count as active here, because OnPause prunes the list before it resumes
// what is left.
void VerticalSpawner::ForgetFinishedTweens() {
    std::erase_if(_tweens, [](const TweenHandle& tween) { return !tween.IsActive(); });
}

} // namespace holdout
