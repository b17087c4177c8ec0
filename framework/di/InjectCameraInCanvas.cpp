#include "framework/di/InjectCameraInCanvas.h"

namespace holdout {

void InjectCameraInCanvas::OnSyncStart() {
    // A canvas without a camera handler in the scene is a content error; the checked handles say so.
    _canvas->SetWorldCamera(_cameraHandler->Camera);
}

} // namespace holdout
