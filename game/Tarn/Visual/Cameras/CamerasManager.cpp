/*
 * Looks up camera units by id or type with a linear search; the first live match in registration
 * order wins, and no match gives nullptr.
 */
#include "Tarn/Visual/Cameras/CamerasManager.h"

namespace Tarn::Visual::Cameras {

CameraUnit* CamerasManager::GetCameraById(int32_t id) const {
    for (auto& c : _cameras)
        if (auto* unit = c.Get(); unit && unit->UnitId() == id) return unit;
    return nullptr;
}

CameraUnit* CamerasManager::GetCameraByType(CameraTypes type) const {
    for (auto& c : _cameras)
        if (auto* unit = c.Get(); unit && unit->CameraType() == type) return unit;
    return nullptr;
}

} // namespace Tarn::Visual::Cameras
