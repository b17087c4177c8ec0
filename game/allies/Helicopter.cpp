/*
 * Runs the rescue flight as a one-way sequence kept in flags: dispatched, arrived, boarded, flying
 * off, win reported. Dispatch starts a tween along the path, whose end lands the helicopter and
 * later switches its collider on; contact with that collider crushes enemies or takes the hero
 * aboard. Boarding calls the allies, and take-off follows when all have arrived or when the wait
 * runs out, whichever is first. Take-off then starts a delayed routine that fires the winning
 * finish signal.
 */
#include "game/allies/Helicopter.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/content/BuildContext.h"
#include "engine/content/TypeBuilder.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/physics/Collider.h"
#include "engine/routine/Wait.h"
#include "engine/tween/Tweens.h"
#include "game/allies/FlightPath.h"
#include "game/allies/Mercenary.h"
#include "game/base/IEnemy.h"
#include "game/base/IWavesHandler.h"
#include "game/base/signals/AllySignals.h"
#include "game/base/signals/OwnedSignals.h"
#include "game/combat/PlayerController.h"

namespace holdout {

void Helicopter::DescribeInjection(InjectionTable<Helicopter>& t) {
    t.InInterface(&Helicopter::_wavesHandler).Sub(&Helicopter::OnCheckIfArrivedAllPartners);
}

void Helicopter::Describe(TypeBuilder<Helicopter>& t) {
    t.Field("_pathPoints", &Helicopter::_pathPoints).Required();
    t.Field("_finishPosition", &Helicopter::_finishPosition).Required();
    t.Field("_topRotor", &Helicopter::_topRotor);
    t.Field("_backRotor", &Helicopter::_backRotor);
    t.Field("_dust", &Helicopter::_dust);
    t.Field("_collider", &Helicopter::_collider).Required();
    t.Check([](Helicopter& helicopter, BuildContext& context) {
        if (helicopter._pathPoints.empty()) {
            context.Error("_pathPoints", "the flight in needs at least one point (the last one is where it lands)");
            return false;
        }
        return true;
    });
}

void Helicopter::OnSyncStart() {
    // Sent later by the helipad; a helicopter already sent (built inactive and woken by the dispatch)
    // stays out.
    if (!_dispatched) {
        GetGameObject().SetActive(false);
    }
}

void Helicopter::EnableHeli() {
    StartMovement();
}

void Helicopter::StartMovement() {
    if (_dispatched) {
        return;
    }
    // Set before the object is activated, because OnSyncStart may run as a result and would hide
    // the helicopter again if it still found the flag false.
    _dispatched = true;
    // Off before it shows, so nothing is boarded or crushed on the way in.
    SetColliderOn(false);
    GetGameObject().SetActive(true);

    std::vector<Vec3> points = FlightPath::Positions(_pathPoints);
    // Content must list a point, but points whose objects are gone drop out, so the list can still
    // be empty here. Landing on the spot keeps the stage possible to finish.
    if (points.empty()) {
        Log::Error("Helicopter '{}' has no path points left; it lands where it stands", GetGameObject().Name());
        OnLanded();
        return;
    }
    _flightIn = Tweens::Path(GetEngine(), GetTransform(), std::move(points), FlightInSeconds, true)
                    .SetEase(Ease::Linear)
                    .OnComplete([self = Ref<Helicopter>(this)] {
                        // The tween holds a handle instead of a bare pointer, so finishing after
                        // the helicopter is gone does nothing.
                        if (Helicopter* h = self.Get()) {
                            h->OnLanded();
                        }
                    });
}

void Helicopter::OnLanded() {
    // Recorded before the collider comes back on, so the hero's first contact with it can already
    // lead to boarding.
    _arrived = true;
    _landedFrames = 0;
    StartRoutine(SwitchColliderOnLater());
}

Routine Helicopter::SwitchColliderOnLater() {
    co_await Wait::Seconds(ColliderOnAfterLandingSeconds);
    SetColliderOn(true);
}

void Helicopter::SetColliderOn(bool on) {
    if (Collider* collider = _collider.Get()) {
        collider->SetEnabled(on);
    }
}

void Helicopter::Update() {
    if (!_dispatched) {
        return;
    }
    SpinRotors();
    if (_arrived && !_startFlying) {
        // Counted up before the test, so the first puff comes DustEveryFrames frames after
        // landing, not at once.
        ++_landedFrames;
        if (_landedFrames % DustEveryFrames == 0) {
            if (ParticleEmitter* dust = _dust.Get()) {
                dust->Emit(DustPerEmit);
            }
        }
    }
}

void Helicopter::SpinRotors() {
    const float step = glm::radians(RotorDegreesPerFrame);
    if (Transform* top = _topRotor.Get()) {
        // Multiplying on the right turns the rotor about its own axis, however it is mounted. The
        // step is per frame, not per second, so the spin follows the frame rate.
        top->SetLocalRotation(top->LocalRotation() * glm::angleAxis(step, math::Up));
    }
    if (Transform* back = _backRotor.Get()) {
        back->SetLocalRotation(back->LocalRotation() * glm::angleAxis(step, Vec3(1.0f, 0.0f, 0.0f)));
    }
}

void Helicopter::OnTriggerEnter(Collider& other) {
    // Only bodies count: zombies' reach and search volumes are triggers, and so are pickups.
    if (other.IsTrigger()) {
        return;
    }
    GameObject& object = other.GetGameObject();
    // Searched through the parents, so a collider on a child of the enemy counts as well; the hero
    // below must carry the controller on the very object that was touched. Enemies are handled
    // before the arrival test and are hurt whether or not it has landed.
    if (auto* enemy = object.GetComponentInParent<IEnemy>()) {
        enemy->TakeDamage(CrushDamage);
        return;
    }
    if (_arrived && !_boarded && object.GetComponent<PlayerController>() != nullptr) {
        Board(object);
    }
}

void Helicopter::Board(GameObject& hero) {
    // Must be set before the signal is fired: an ally may answer during the call, and
    // CheckIfArrivedAllPartners ignores reports until the hero is aboard.
    _boarded = true;
    hero.SetActive(false);
    if (SignalBus* bus = _signalBus.Get()) {
        bus->Fire(WaitForPartners{.HeliPosition = GetTransform().Position()});
    }
    if (_startFlying) {
        return; // an ally answering the call at once may already have sent it off
    }
    // The timed wait is only an upper limit, since allies that all arrive sooner send the
    // helicopter off themselves. Without allies nobody would report, so it leaves at once.
    if (AnyAllyInScene()) {
        StartRoutine(TakeOffAfterWaiting());
    } else {
        TakeOff();
    }
}

Routine Helicopter::TakeOffAfterWaiting() {
    co_await Wait::Seconds(WaitForAlliesSeconds);
    // The allies may have completed the boarding while this routine slept.
    if (!_startFlying) {
        TakeOff();
    }
}

void Helicopter::OnCheckIfArrivedAllPartners(holdout::CheckIfArrivedAllPartners /*signal*/) {
    CheckIfArrivedAllPartners();
}

void Helicopter::CheckIfArrivedAllPartners() {
    // Allies only run here once the hero has boarded; an early report must not leave the hero behind.
    if (_startFlying || !_boarded) {
        return;
    }
    if (!AllSoldiersAboard()) {
        return;
    }
    TakeOff();
}

bool Helicopter::AnyAllyInScene() const {
    return !GetScene().FindObjectsOfType<Mercenary>().empty();
}

bool Helicopter::AllSoldiersAboard() const {
    const std::vector<Mercenary*> soldiers = GetScene().FindObjectsOfType<Mercenary>();
    // The first pass only looks, so one soldier still on the way leaves the others active. With no
    // soldiers at all the answer is yes.
    for (const Mercenary* soldier : soldiers) {
        if (!soldier->ArrivedAtHeli()) {
            return false;
        }
    }
    // Aboard, whether or not they have switched themselves off yet.
    for (Mercenary* soldier : soldiers) {
        soldier->GetGameObject().SetActive(false);
    }
    return true;
}

void Helicopter::TakeOff() {
    // Take-off can be reached from boarding, from the wait and from an ally's report; this guard
    // keeps it to one departure and one win report.
    if (_startFlying) {
        return;
    }
    _startFlying = true;
    _flightIn.Kill();
    if (const Transform* finish = _finishPosition.Get()) {
        Transform& self = GetTransform();
        const Vec3 position = self.Position();
        // Time grows with distance, so a finish twice as far takes twice as long and the average
        // speed stays the same.
        const float seconds = glm::length(finish->Position() - position) * TakeOffSecondsPerUnit;
        Tweens::Move(GetEngine(), self, finish->Position(), seconds).SetEase(Ease::InOutQuint);
        // The target is one unit ahead of and one below the starting position, which tips the nose
        // 45 degrees down from its present heading.
        Tweens::LookAt(GetEngine(), self, position + self.Forward() - self.Up(), NoseDownSeconds)
            .SetEase(Ease::InOutQuint);
    } else {
        Log::Error("Helicopter '{}' has no _finishPosition; it reports the stage won without leaving",
                   GetGameObject().Name());
    }
    // Started even without a finish position, so the stage still ends.
    StartRoutine(ReportWinLater());
}

Routine Helicopter::ReportWinLater() {
    co_await Wait::Seconds(WinAfterTakeOffSeconds);
    _winReported = true;
    FinishData data;
    if (const IWavesHandler* waves = _wavesHandler.Get()) {
        // Read at the time of the report, not at take-off, so it includes what happened during the
        // delay. Without a waves handler the default data is sent.
        data = waves->ReturnFinishData();
    }
    if (SignalBus* bus = _signalBus.Get()) {
        bus->Fire(records::FinishLevelHandler::FinishSignal{
            .IsWin = true, .AmountOfPoints = 0, .ShowPoints = false, .Data = std::move(data)});
    }
}

} // namespace holdout
