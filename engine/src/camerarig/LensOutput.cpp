#include "camerarig/LensOutput.h"

#include "engine/core/SceneObject.h"

// The engine camera comes with the renderer; until its header is part of the engine the lens stays
// readable through CameraBrain::CurrentCameraState() only, and this is the one place that writes it.
#if __has_include("engine/render/Camera.h")
#include "engine/render/Camera.h"
#define BW_CAMERARIG_HAS_CAMERA 1
#endif

namespace engine::camerarig {

void ApplyLensToCamera(SceneObject& object, const LensSettings& lens) {
#ifdef BW_CAMERARIG_HAS_CAMERA
    if (Camera* camera = object.GetComponent<Camera>()) {
        camera->fieldOfView = lens.fieldOfView;
        camera->nearClipPlane = lens.nearClipPlane;
        camera->farClipPlane = lens.farClipPlane;
    }
#else
    (void)object;
    (void)lens;
#endif
}

float OutputAspect(const SceneObject& object) {
#ifdef BW_CAMERARIG_HAS_CAMERA
    if (const Camera* camera = object.GetComponent<Camera>()) return camera->Aspect();
#else
    (void)object;
#endif
    return 0;
}

} // namespace engine::camerarig
