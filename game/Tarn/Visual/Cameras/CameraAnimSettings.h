#pragma once
#include <cstdint>

namespace Tarn::Visual::Cameras {

// How a camera unit glides: the times and eases of its position and (optionally) rotation.
// Eases are the tween module's ease kinds by value; 0 is the unset value.
struct CameraAnimSettings {
    float moveTime = 0;
    float rotationTime = 0;
    int32_t moveEase = 0;
    int32_t rotationEase = 0;
    bool hasRotationData = false;

    CameraAnimSettings() = default;
    CameraAnimSettings(float moveTimeValue, int32_t moveEaseValue)
        : moveTime(moveTimeValue), moveEase(moveEaseValue) {}
    CameraAnimSettings(float moveTimeValue, int32_t moveEaseValue, float rotationTimeValue, int32_t rotationEaseValue)
        : moveTime(moveTimeValue), rotationTime(rotationTimeValue), moveEase(moveEaseValue),
          rotationEase(rotationEaseValue), hasRotationData(true) {}
};

} // namespace Tarn::Visual::Cameras
