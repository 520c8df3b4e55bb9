/*
 * Marks a camera unit as the main one or another.
 */
#pragma once
#include <cstdint>

namespace Tarn::Visual::Cameras {

enum class CameraTypes : int32_t { mainCamera = 0, other = 1 };

} // namespace Tarn::Visual::Cameras
