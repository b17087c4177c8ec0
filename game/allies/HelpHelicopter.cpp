/*
 * Runs a flight that can be repeated: a call shows the body and starts a path tween, its
 * completion starts the departure, and the end of the departure hides the body and makes the next
 * call possible. The active flag spans that whole cycle and gates both new calls and the rotors,
 * while the finished flag marks just the departure. The handles of the body's tweens are kept in
 * one list so they can be stopped together.
 */
#include "game/allies/HelpHelicopter.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/content/BuildContext.h"
#include "engine/content/TypeBuilder.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/tween/Tweens.h"
#include "game/allies/FlightPath.h"
#include "game/base/DeveloperKey.h"
#include "game/base/signals/AllySignals.h"

namespace holdout {

void HelpHelicopter::DescribeInjection(InjectionTable<HelpHelicopter>& t) {
    t.Sub(&HelpHelicopter::OnCallHelpHelicopter);
}

void HelpHelicopter::Describe(TypeBuilder<HelpHelicopter>& t) {
    t.Field("_heli", &HelpHelicopter::_heli).Required();
    t.Field("_topRotor", &HelpHelicopter::_topRotor);
    t.Field("_backRotor", &HelpHelicopter::_backRotor);
    t.Field("_pathPoints", &HelpHelicopter::_pathPoints).Required();
    t.Field("_duration", &HelpHelicopter::_duration).Required().Min(0.1);
    t.Field("_callKey", &HelpHelicopter::_callKey);
    t.Check([](HelpHelicopter& heli, BuildContext& context) {
        bool ok = developerkey::CheckName(heli._callKey, "_callKey", context);
        if (heli._pathPoints.empty()) {
            context.Error("_pathPoints", "the flight over the stage needs at least one point");
            ok = false;
        }
        return ok;
    });
}

void HelpHelicopter::OnSyncStart() {
    _callKeyResolved = developerkey::Resolve(_callKey);
    if (Transform* body = _heli.Get()) {
        // Read once, before any flight moves the body; each call puts the body back here.
        _initialPos = body->Position();
        // Out of sight, and its gun silent, until it is bought.
        body->GetGameObject().SetActive(false);
    }
}

void HelpHelicopter::Update() {
    if (developerkey::WentDown(GetInput(), _callKeyResolved)) {
        CallHelicopter();
    }
}

void HelpHelicopter::FixedUpdate() {
    if (!_heliIsActive) {
        return;
    }
    const float step = glm::radians(RotorDegreesPerTick);
    if (Transform* top = _topRotor.Get()) {
        // The step is added to the current rotation, so the rotor keeps turning across ticks: at
        // 15 degrees a tick a full turn takes 24. The back rotor turns about its own X axis in the
        // opposite sense.
        top->SetLocalRotation(top->LocalRotation() * glm::angleAxis(step, math::Up));
    }
    if (Transform* back = _backRotor.Get()) {
        back->SetLocalRotation(back->LocalRotation() * glm::angleAxis(-step, Vec3(1.0f, 0.0f, 0.0f)));
    }
}

void HelpHelicopter::OnCallHelpHelicopter(CallHelpHelicopter /*signal*/) {
    CallHelicopter();
}

void HelpHelicopter::CallHelicopter() {
    Transform* body = _heli.Get();
    if (body == nullptr) {
        Log::Error("HelpHelicopter '{}' has no _heli body to fly", GetGameObject().Name());
        return;
    }
    // Two flights at once would fight over the same body.
    if (_heliIsActive) {
        Log::Warning("HelpHelicopter '{}' is still out; the call is ignored", GetGameObject().Name());
        return;
    }
    // The content check sees the list at load, so the positions are tested again here. This comes
    // before any state changes: a refused call leaves the helicopter inactive and able to answer
    // the next one.
    std::vector<Vec3> points = FlightPath::Positions(_pathPoints);
    if (points.empty()) {
        Log::Error("HelpHelicopter '{}' has no path points left to fly", GetGameObject().Name());
        return;
    }

    _heliIsActive = true;
    _finished = false;
    // The last departure left the body far off and nose down. Its pose is reset before it is
    // shown, so it does not appear there first.
    body->SetPosition(_initialPos);
    body->SetLocalRotation(Quat(1.0f, 0.0f, 0.0f, 0.0f));
    body->GetGameObject().SetActive(true);

    KillOwnTweens();
    _tweens.push_back(Tweens::Path(GetEngine(), *body, std::move(points), _duration, true)
                          .SetEase(Ease::Linear)
                          .OnComplete([self = Ref<HelpHelicopter>(this)] {
                              if (HelpHelicopter* h = self.Get()) {
                                  h->Leave();
                              }
                          }));
}

void HelpHelicopter::Leave() {
    Transform* body = _heli.Get();
    if (body == nullptr) {
        // Without a body there is nothing to fly away, but the flags still have to be cleared or
        // HeliIsActive would stay true.
        Hide();
        return;
    }
    _finished = true;
    const Vec3 position = body->Position();
    // For a level body facing +Z this is 15 units ahead and 7.5 up, since the climb of 0.5 is
    // scaled by the distance too.
    const Vec3 away = position + (body->Forward() + LeaveClimb * body->Up()) * LeaveDistance;
    // The look target is one unit ahead and one below, which tips the nose down 45 degrees while
    // the body climbs. The turn ends two seconds before the move, so hiding hangs on the move's
    // completion.
    _tweens.push_back(Tweens::LookAt(GetEngine(), *body, position + body->Forward() - body->Up(), LeaveTurnSeconds));
    _tweens.push_back(
        Tweens::Move(GetEngine(), *body, away, LeaveSeconds).OnComplete([self = Ref<HelpHelicopter>(this)] {
            if (HelpHelicopter* h = self.Get()) {
                h->Hide();
            }
        }));
}

void HelpHelicopter::Hide() {
    _finished = false;
    _heliIsActive = false;
    if (Transform* body = _heli.Get()) {
        body->GetGameObject().SetActive(false);
    }
    // Only this helicopter's own movement: payout arcs, pads and screens elsewhere keep animating.
    KillOwnTweens();
}

void HelpHelicopter::KillOwnTweens() {
    for (const TweenHandle& tween : _tweens) {
        tween.Kill();
    }
    // Dropping the handles keeps the list from growing with each flight.
    _tweens.clear();
}

} // namespace holdout
