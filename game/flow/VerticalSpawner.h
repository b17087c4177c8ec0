#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/TemplateRef.h"
#include "engine/content/TypeBuilderFwd.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/input/Key.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "framework/di/InjectedMono.h"
#include "game/base/signals/OwnedSignals.h"

namespace holdout {

class Enemy;
class House;
class WaitSystem;
struct Pause;

// A point on a wall of the house from which climbing zombies keep coming once the stage starts: each
// appears at the wall's foot, rises to ground height at the wall, steps off towards `_target` and joins
// the attack. Pausing the game pauses every climb and the wait between climbers.
class VerticalSpawner : public InjectedMono {
    HOLDOUT_INJECTED(VerticalSpawner, InjectedMono)

public:
    // The design fixes the climb: up from the spawner to 0.1 below ground level in 5 s; the climb
    // animation 4 s after creation, counted in 0.5 s steps of unpaused time (looked at every 0.25 s while
    // paused); then a step of 0.1 off the wall towards `_target`.
    static constexpr float GroundHeight = -0.1f;
    static constexpr float ClimbSeconds = 5.0f;
    static constexpr float ClimbUpAfterSeconds = 4.0f;
    static constexpr float ClimbUpStepSeconds = 0.5f;
    static constexpr float PausePollSeconds = 0.25f;
    static constexpr float StepOffDistance = 0.1f;
    static constexpr std::string_view ClimbUpTrigger = "ClimbUp";
    // The design sets the interval to 1..2 s on the developer shortcut.
    static constexpr float ShortcutT1 = 1.0f;
    static constexpr float ShortcutT2 = 2.0f;

    static void DescribeInjection(InjectionTable<VerticalSpawner>& t);
    static void Describe(TypeBuilder<VerticalSpawner>& t);

    // Sends one climber now. While the game is paused its climb waits, paused, for the pause to end.
    Enemy* SendClimber();

    bool IsPaused() const { return _pause; }
    bool IsSpawning() const;
    float T1() const { return _t1; }
    float T2() const { return _t2; }
    // Climbs under way.
    const std::vector<TweenHandle>& ClimbTweens() const { return _tweens; }

    void Update() override;

private:
    void OnStartLevel(records::StartMenu::OnStartLevel signal);
    void OnFinish(records::FinishLevelHandler::FinishSignal signal);
    void OnPause(Pause signal);
    Routine RandomSpawn();
    Routine ClimbUpWhenReady(Ref<Enemy> climber);
    void FinishClimb(const Ref<Enemy>& climber, Vec3 wall, Vec3 foot);
    void ForgetFinishedTweens();

    Ref<Transform> _target;
    float _t1 = 0.0f;
    float _t2 = 0.0f;
    TemplateRef _zombie;
    // Developer shortcut (a key name as input scripts write it; empty for none).
    std::string _shortcutKey = "Q";
    std::optional<Key> _shortcut;

    Ref<House> _house;
    Ref<WaitSystem> _waitSystem;
    RoutineHandle _randomSpawn;
    bool _spawning = false;
    bool _pause = false;
    std::vector<TweenHandle> _tweens;
};

} // namespace holdout
