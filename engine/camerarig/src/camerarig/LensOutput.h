#pragma once
// Where the camera rig hands its lens to the engine camera. Internal to the camera rig.
#include "engine/camerarig/LensSettings.h"

namespace engine {
class SceneObject;
namespace camerarig {
// Writes the lens to a camera component on the object, when it has one.
void ApplyLensToCamera(SceneObject& object, const LensSettings& lens);
// Width over height of the camera on the object; 0 when there is none.
float OutputAspect(const SceneObject& object);
} // namespace camerarig
} // namespace engine
