#pragma once

#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "framework/di/CameraHandler.h"
#include "framework/di/InjectedMono.h"

namespace holdout {

// Gives a canvas the scene camera, so canvases in templates need no reference to a scene object.
class InjectCameraInCanvas : public InjectedMono {
    HOLDOUT_INJECTED(InjectCameraInCanvas, InjectedMono)
    static void DescribeInjection(InjectionTable<InjectCameraInCanvas>& table) {
        table.In(&InjectCameraInCanvas::_cameraHandler).Get(&InjectCameraInCanvas::_canvas);
    }

protected:
    void OnSyncStart() override;

private:
    Ref<CameraHandler> _cameraHandler;
    Ref<Canvas> _canvas;
};

} // namespace holdout
