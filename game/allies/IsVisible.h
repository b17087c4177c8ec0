#pragma once

#include <functional>

#include "engine/camera/Camera.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "framework/di/InjectedMono.h"
#include "framework/utils/BoundsProvider.h"

namespace holdout {

template <typename T> class TypeBuilder;

// Watches whether the house (or the helipad) is on screen and keeps the off-screen indicators in step,
// checking once a second. The watched box is the object's BoundsProvider; the camera is the first one in
// the scene. Missing either, the object counts as off screen.
class IsVisible : public InjectedMono {
    HOLDOUT_INJECTED(IsVisible, InjectedMono)
    static void DescribeInjection(InjectionTable<IsVisible>& t) {
        t.Get(&IsVisible::_collider).Find(&IsVisible::_camera);
    }

public:
    static void Describe(TypeBuilder<IsVisible>& t);

    bool IsHelipad() const { return _isHelipad; }
    void SetIsHelipad(bool isHelipad) { _isHelipad = isHelipad; }

    // The watched box meets the camera's view volume.
    bool ReturnIsVisible() const;
    // Runs `action` when the watched object is off screen.
    void CheckIfIsVisible(const std::function<void()>& action) const;

protected:
    void OnSyncStart() override;

private:
    // The helipad's indicator is shown while the helipad is off screen. The house raises its own warning
    // when it is hit off screen; this only takes the warning down once the house is back in view.
    Routine CheckEverySecond();

    bool _isHelipad = false;
    Ref<BoundsProvider> _collider;
    Ref<Camera> _camera;
};

} // namespace holdout
