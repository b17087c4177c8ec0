#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/content/TypeBuilderFwd.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/input/Key.h"
#include "engine/tween/Tween.h"
#include "framework/di/InjectedMono.h"

namespace holdout {

class Transform;
struct CallHelpHelicopter;

// The helicopter a rewarded ad buys: it flies a fixed path over the stage for a set time while its gun
// (a HeliWeapon on the body) shoots the nearest zombie, then climbs away and hides until the next call.
// Only its own movement is stopped when it hides; whatever else is animating in the stage goes on.
class HelpHelicopter : public InjectedMono {
    HOLDOUT_INJECTED(HelpHelicopter, InjectedMono)

public:
    // Fixed rules of the flight, not tuning.
    static constexpr float RotorDegreesPerTick = 15.0f;
    static constexpr float LeaveSeconds = 5.0f;
    static constexpr float LeaveTurnSeconds = 3.0f;
    static constexpr float LeaveDistance = 15.0f;
    static constexpr float LeaveClimb = 0.5f;

    static void DescribeInjection(InjectionTable<HelpHelicopter>& t);
    static void Describe(TypeBuilder<HelpHelicopter>& t);

    // Shows the body at its start and flies the path. A call while it is still out is ignored: one
    // flight at a time.
    void CallHelicopter();
    // From the call until it hides again.
    bool HeliIsActive() const { return _heliIsActive; }
    // Flying away at the end of the path.
    bool Leaving() const { return _finished; }
    float Duration() const { return _duration; }

    void FixedUpdate() override;
    void Update() override;

    // Editor values, for a helicopter built in code; set before it wakes.
    void SetBody(Ref<Transform> body) { _heli = body; }
    void SetRotors(Ref<Transform> top, Ref<Transform> back) {
        _topRotor = top;
        _backRotor = back;
    }
    void SetPathPoints(std::vector<Ref<Transform>> points) { _pathPoints = std::move(points); }
    void SetDuration(float seconds) { _duration = seconds; }
    void SetCallKey(std::string key) { _callKey = std::move(key); }

protected:
    void OnSyncStart() override;

private:
    void OnCallHelpHelicopter(CallHelpHelicopter signal);
    void Leave();
    void Hide();
    void KillOwnTweens();

    Ref<Transform> _heli;
    Ref<Transform> _topRotor;
    Ref<Transform> _backRotor;
    std::vector<Ref<Transform>> _pathPoints;
    float _duration = 20.0f;
    // Developer shortcut (a key name as input scripts write it; empty for none).
    std::string _callKey = "Y";
    std::optional<Key> _callKeyResolved;

    Vec3 _initialPos{0.0f};
    bool _heliIsActive = false;
    bool _finished = false;
    std::vector<TweenHandle> _tweens;
};

} // namespace holdout
