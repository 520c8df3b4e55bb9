#include "camerarig/LensOutput.h"

#include "engine/core/SceneObject.h"

namespace engine::camerarig {

// The engine camera component is not part of the engine yet; until it is, the lens stays readable
// through CameraBrain::CurrentCameraState() and this seam is the one place that will write it.
void ApplyLensToCamera(SceneObject& /*object*/, const LensSettings& /*lens*/) {}

} // namespace engine::camerarig
