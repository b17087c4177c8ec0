#pragma once

#include "engine/content/TypeBuilderFwd.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "framework/di/InjectedMono.h"

namespace holdout {

class Collider;
class PlayerController;

// The health pickup a zombie may drop. It lies where it fell until the hero walks into it; then it
// flies to him, heals him by its fraction of his maximum health once, just short of arriving, and is
// gone a frame later. It flies under its own control: its body turns kinematic and its colliders off,
// so neither gravity nor the hero's body can push it off course or catch it twice.
class AdditionalHealth : public InjectedMono {
    HOLDOUT_INJECTED(AdditionalHealth, InjectedMono)

public:
    // The design heals the hero at 0.97 of the flight, which gains two physics steps a frame.
    static constexpr float HealAt = 0.97f;
    static constexpr float StepsPerFrame = 2.0f;

    static void Describe(TypeBuilder<AdditionalHealth>& t);

    // Only the hero's own solid body catches it, and only the first time.
    void OnTriggerEnter(Collider& other) override;

    bool Catched() const { return _catched; }
    // Fraction of the hero's maximum health it restores.
    float HealthFraction() const { return _health; }
    // Editor value, for a pickup built in code; set before it is touched.
    void SetHealthFraction(float fraction) { _health = fraction; }

private:
    Routine FlyTo(Ref<PlayerController> hero);

    float _health = 0.25f;
    bool _catched = false;
};

} // namespace holdout
