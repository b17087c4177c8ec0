#pragma once

#include <cstdint>
#include <vector>

#include "engine/content/TypeBuilderFwd.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "framework/di/InjectedMono.h"

namespace holdout {

class Collider;
class GameObject;
class ParticleEmitter;
class Transform;
class IWavesHandler;
struct CheckIfArrivedAllPartners;

// The escape helicopter that ends a won stage. Hidden until the helipad sends it; it then flies in
// along its path and lands with its boarding trigger off, so nothing can board or be crushed mid-air.
// Once it is down, zombies that touch it are crushed and the hero boards by walking into it. Boarding
// calls every ally to it; it leaves when the soldiers are all aboard or after a fixed wait, whichever
// comes first (an ally that never arrives cannot hold the escape), and reports the stage won a few
// seconds after lifting off.
class Helicopter : public InjectedMono {
    HOLDOUT_INJECTED(Helicopter, InjectedMono)

public:
    // Fixed rules of the escape, not tuning.
    static constexpr float RotorDegreesPerFrame = 15.0f;
    static constexpr float FlightInSeconds = 15.0f;
    static constexpr float ColliderOnAfterLandingSeconds = 0.3f;
    static constexpr int DustEveryFrames = 2;
    static constexpr int DustPerEmit = 1;
    static constexpr int CrushDamage = 100000;
    static constexpr float WaitForAlliesSeconds = 5.0f;
    static constexpr float TakeOffSecondsPerUnit = 0.25f;
    static constexpr float NoseDownSeconds = 6.0f;
    static constexpr float WinAfterTakeOffSeconds = 3.0f;

    static void DescribeInjection(InjectionTable<Helicopter>& t);
    static void Describe(TypeBuilder<Helicopter>& t);

    // Shows the helicopter and starts the flight in. Later calls do nothing: it comes once a stage.
    void StartMovement();
    // The same as StartMovement.
    void EnableHeli();
    bool Arrived() const { return _arrived; }
    bool StartFlying() const { return _startFlying; }
    // An ally reports it reached the helicopter: leave once every soldier still on its way is aboard.
    void CheckIfArrivedAllPartners();

    bool Dispatched() const { return _dispatched; }
    bool Boarded() const { return _boarded; }
    bool WinReported() const { return _winReported; }

    void Update() override;
    void OnTriggerEnter(Collider& other) override;

    // Editor values, for a helicopter built in code; set before it wakes.
    void SetPathPoints(std::vector<Ref<Transform>> points) { _pathPoints = std::move(points); }
    void SetFinishPosition(Ref<Transform> finish) { _finishPosition = finish; }
    void SetRotors(Ref<Transform> top, Ref<Transform> back) {
        _topRotor = top;
        _backRotor = back;
    }
    void SetDust(Ref<ParticleEmitter> dust) { _dust = dust; }
    void SetBoardingCollider(Ref<Collider> collider) { _collider = collider; }

protected:
    void OnSyncStart() override;

private:
    void OnCheckIfArrivedAllPartners(holdout::CheckIfArrivedAllPartners signal);
    void OnLanded();
    void Board(GameObject& hero);
    // True when no soldier is still on its way; the arrived ones have switched themselves off already.
    bool AllSoldiersAboard() const;
    bool AnyAllyInScene() const;
    void TakeOff();
    Routine SwitchColliderOnLater();
    Routine TakeOffAfterWaiting();
    Routine ReportWinLater();
    void SpinRotors();
    void SetColliderOn(bool on);

    std::vector<Ref<Transform>> _pathPoints;
    Ref<Transform> _finishPosition;
    Ref<Transform> _topRotor;
    Ref<Transform> _backRotor;
    Ref<ParticleEmitter> _dust;
    Ref<Collider> _collider;
    Ref<IWavesHandler> _wavesHandler;

    bool _dispatched = false;
    bool _arrived = false;
    bool _boarded = false;
    bool _startFlying = false;
    bool _winReported = false;
    std::uint64_t _landedFrames = 0;
    TweenHandle _flightIn;
};

} // namespace holdout
