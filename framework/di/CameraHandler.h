#pragma once

#include "engine/camera/Camera.h"
#include "engine/core/Object.h"
#include "framework/di/SingleMono.h"

namespace holdout {

// Sits on the object with the scene camera and hands that camera to whoever injects it.
class CameraHandler : public SingleMono {
    HOLDOUT_INJECTED(CameraHandler, SingleMono)
    static void DescribeInjection(InjectionTable<CameraHandler>& table) { table.Get(&CameraHandler::Camera); }

public:
    Ref<holdout::Camera> Camera;
};

} // namespace holdout
