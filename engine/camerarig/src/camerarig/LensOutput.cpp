#include "camerarig/LensOutput.h"

#include "engine/core/SceneObject.h"

#include "engine/render/Camera.h"

// The one place where the rig writes to the engine camera.

namespace engine::camerarig {

void ApplyLensToCamera(SceneObject& object, const LensSettings& lens) {
    if (Camera* camera = object.GetComponent<Camera>()) {
        camera->fieldOfView = lens.fieldOfView;
        camera->nearClipPlane = lens.nearClipPlane;
        camera->farClipPlane = lens.farClipPlane;
    }
}

float OutputAspect(const SceneObject& object) {
    if (const Camera* camera = object.GetComponent<Camera>()) return camera->Aspect();
    return 0;
}

} // namespace engine::camerarig
