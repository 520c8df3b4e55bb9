#pragma once
#include <cstdint>

#include "engine/tween/Ease.h"

namespace Tarn::Visual::Cameras {

// How a camera unit glides: the times and eases of its position and (optionally) rotation.
struct CameraAnimSettings {
    float moveTime = 0;
    float rotationTime = 0;
    engine::Ease moveEase = engine::Ease::Unset;
    engine::Ease rotationEase = engine::Ease::Unset;
    bool hasRotationData = false;

    CameraAnimSettings() = default;
    CameraAnimSettings(float moveTimeValue, engine::Ease moveEaseValue)
        : moveTime(moveTimeValue), moveEase(moveEaseValue) {}
    CameraAnimSettings(float moveTimeValue, engine::Ease moveEaseValue, float rotationTimeValue,
                       engine::Ease rotationEaseValue)
        : moveTime(moveTimeValue), rotationTime(rotationTimeValue), moveEase(moveEaseValue),
          rotationEase(rotationEaseValue), hasRotationData(true) {}
};

} // namespace Tarn::Visual::Cameras
