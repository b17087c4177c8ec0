/*
 * Reports once a second whether the watched box is in the camera's view, firing the helicopter
 * icon signal for a helipad and the end of the danger warning for a house.
 */
#include "game/allies/IsVisible.h"

#include "engine/content/TypeBuilder.h"
#include "engine/routine/Wait.h"
#include "game/base/signals/CombatSignals.h"

namespace holdout {

void IsVisible::Describe(TypeBuilder<IsVisible>& t) {
    t.Field("_isHelipad", &IsVisible::_isHelipad);
}

bool IsVisible::ReturnIsVisible() const {
    const BoundsProvider* box = _collider.Get();
    const Camera* camera = _camera.Get();
    return box != nullptr && camera != nullptr && camera->IsVisible(box->WorldBounds());
}

void IsVisible::CheckIfIsVisible(const std::function<void()>& action) const {
    if (!ReturnIsVisible() && action) {
        action();
    }
}

void IsVisible::OnSyncStart() {
    StartRoutine(CheckEverySecond());
}

Routine IsVisible::CheckEverySecond() {
    for (;;) {
        co_await Wait::Seconds(1.0);
        SignalBus* bus = _signalBus.Get();
        if (bus == nullptr) {
            // A missing bus skips this round and is looked up again a second later, so the loop
            // goes on.
            continue;
        }
        const bool visible = ReturnIsVisible();
        if (_isHelipad) {
            // Fired on each check, changed or not, so listeners must accept repeats.
            bus->Fire(ShowHelicopterIcon{.show = !visible});
        } else if (visible) {
            bus->Fire(WarningAboutHouseDanger{.show = false, .healthProcent = 0.0f});
        }
    }
}

} // namespace holdout
